/*
 * Keeps named stores in a registry and moves their data between memory and one file each. The
 * first getLocal() for a name loads the file, and flush() encodes the map again and writes it only
 * if the bytes or the path changed. How loading ends decides what flushing may do: a missing file
 * or one moved aside leaves the path free to write, while a path that could not be read or moved
 * aside turns the store memory-only, so its content is not overwritten.
 */
#include "engine/io/LocalStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"
#include "engine/io/ValueCodec.h"

namespace engine {

namespace {

// File layout: the magic "VLS", a format version, then the encoded data map.
constexpr std::uint8_t kFileMagic[3] = {'V', 'L', 'S'};
constexpr std::uint8_t kFileVersion = 1;
constexpr const char* kSuffix = ".store";

// Built on first use and shared by getLocal() and flushAll(); its pointers keep the stores alive
// when callers let go of theirs.
std::map<std::string, std::shared_ptr<LocalStore>>& registry() {
    static std::map<std::string, std::shared_ptr<LocalStore>> stores;
    return stores;
}

std::optional<Bytes> encodeFile(const ValueMap& data) {
    auto body = ValueCodec::encode(Value(data));
    if (!body) return std::nullopt;
    Bytes out(std::begin(kFileMagic), std::end(kFileMagic));
    out.push_back(kFileVersion);
    out.insert(out.end(), body->begin(), body->end());
    return out;
}

std::optional<ValueMap> decodeFile(const Bytes& bytes) {
    // The size is tested first, since the header takes four bytes: three of magic and one of
    // version.
    if (bytes.size() < 4 || !std::equal(std::begin(kFileMagic), std::end(kFileMagic), bytes.begin()) ||
        bytes[3] != kFileVersion)
        return std::nullopt;
    auto v = ValueCodec::decode(std::span(bytes).subspan(4));
    if (!v || !v->isMap()) return std::nullopt;
    return std::move(v->asMap());
}

// Folders whose stale temporary files were already cleaned up in this run.
std::set<std::filesystem::path>& cleanedFolders() {
    static std::set<std::filesystem::path> folders;
    return folders;
}

// Missing and Unreadable are kept apart because the first lets a later flush create the file and
// the second forbids it.
enum class ReadOutcome { Missing, Read, TooLarge, Unreadable };

// Reads a store file whole. Anything but a plain, readable file is Unreadable (with
// `why`); it is opened without blocking, so even a pipe in its place cannot hold the
// start up. A file over the size limit is not read at all.
ReadOutcome readStoreFile(const std::filesystem::path& path, Bytes& out, std::string& why) {
    struct stat st {};
    // lstat() looks at a link itself, so a dangling link is not taken for a missing file, which a
    // flush would then replace.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return ReadOutcome::Missing;
        why = std::strerror(errno);
        return ReadOutcome::Unreadable;
    }
    // Without O_NONBLOCK, opening a pipe that has no writer would wait. O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = errno == ENOENT ? "a link to nothing" : std::strerror(errno);
        return ReadOutcome::Unreadable;
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Asked again of the opened file: the earlier answer may describe a link, and a link to a
    // plain file is accepted.
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        return ReadOutcome::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "a folder" : "not a plain file";
        return ReadOutcome::Unreadable;
    }
    // Exactly 16,777,216 bytes is still read, matching the limit in flush().
    if (static_cast<std::uintmax_t>(st.st_size) > LocalStore::kMaxFileBytes) {
        why = "larger than " + std::to_string(LocalStore::kMaxFileBytes) + " bytes";
        return ReadOutcome::TooLarge;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            return ReadOutcome::Unreadable;
        }
        if (n == 0) break;  // shorter than it was a moment ago: what is there is decoded
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return ReadOutcome::Read;
}

}  // namespace

LocalStore::LocalStore(std::string name) : name_(std::move(name)) {}

std::shared_ptr<LocalStore> LocalStore::getLocal(const std::string& name) {
    auto& stores = registry();
    if (auto it = stores.find(name); it != stores.end()) return it->second;
    auto store = std::make_shared<LocalStore>(name);
    // Loaded before it is registered, so a store whose load throws is not handed out later.
    store->load();
    stores.emplace(name, store);
    return store;
}

bool LocalStore::flushAll() {
    bool ok = true;
    // flush() stands left of && so that one failed store does not keep the rest from being
    // written.
    for (auto& [name, store] : registry()) ok = store->flush() && ok;
    return ok;
}

// Callers may still hold such a store, but flushAll() no longer reaches it.
void LocalStore::dropAllForTests() { registry().clear(); }

std::filesystem::path LocalStore::folder() { return DataFolder::root() / "stores"; }

std::string LocalStore::fileNameFor(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size() + 8);
    // An empty name gets a form no other name can produce (a lone "%").
    if (name.empty()) out = "%";
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up give valid indexes into the hex digits.
        auto c = static_cast<unsigned char>(name[i]);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || (c == '.' && i > 0);
        // "%" is itself escaped, which keeps names distinct: "a/b" gives "a%2Fb.store", "%" gives
        // "%25.store" and ".x" gives "%2Ex.store".
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + kSuffix;
}

std::filesystem::path LocalStore::filePath() const { return folder() / fileNameFor(name_); }

void LocalStore::load() {
    const auto folderPath = folder();
    // insert() reports true only the first time a folder is seen, so later stores in it skip the
    // scan.
    if (cleanedFolders().insert(folderPath).second) AtomicFile::removeStaleTemps(folderPath);
    const auto path = filePath();
    Bytes bytes;
    std::string why;
    switch (readStoreFile(path, bytes, why)) {
        case ReadOutcome::Missing:
            log("[LocalStore] " + name_ + ": no saved data, starting empty");
            return;
        case ReadOutcome::Unreadable:
            log("[LocalStore] " + name_ + ": cannot read store file " + path.string() + " (" + why +
                "), running on an empty store in memory");
            inMemoryOnly_ = true;
            return;
        case ReadOutcome::TooLarge:
        case ReadOutcome::Read:
            break;
    }
    // At this point `why` is set only for a file that was too large, whose bytes were never read.
    auto data = why.empty() ? decodeFile(bytes) : std::nullopt;
    if (!data) {
        log("[LocalStore] " + name_ + ": unreadable store file " + path.string() +
            (why.empty() ? "" : " (" + why + ")") + ", starting empty");
        // Kept aside for a look, and so the next flush cannot be mistaken for it.
        auto aside = path;
        aside += ".corrupt";
        std::error_code ec;
        // Replaces an earlier ".corrupt" file of this store, so only the latest is kept. Once it
        // is moved, the next flush can write a new file.
        std::filesystem::rename(path, aside, ec);
        if (ec) {
            // Overwriting it would lose it: the store stays in memory instead.
            log("[LocalStore] " + name_ + ": cannot keep it aside (" + ec.message() + "), running in memory");
            inMemoryOnly_ = true;
        }
        return;
    }
    data_ = std::move(*data);
    // The raw bytes as read, so a first flush with unchanged data can find nothing to do.
    persisted_ = std::move(bytes);
    persistedAt_ = path;
}

bool LocalStore::flush() {
    // Runs before the checks below, so the hook is called even when nothing gets written.
    if (beforeFlush_) beforeFlush_(*this);
    if (inMemoryOnly_) {
        // Logged once per store, though each flush still returns false.
        if (!flushRefusalLogged_)
            log("[LocalStore] " + name_ + ": flush failed: " + filePath().string() +
                " could not be read at start, so this store is kept in memory only");
        flushRefusalLogged_ = true;
        return false;
    }
    auto bytes = encodeFile(data_);
    if (!bytes) {
        log("[LocalStore] " + name_ + ": flush failed: data nested too deeply");
        return false;
    }
    // A file the next start would refuse to read is not written: the last one stays.
    if (bytes->size() > kMaxFileBytes) {
        log("[LocalStore] " + name_ + ": flush failed: " + std::to_string(bytes->size()) + " bytes, more than " +
            std::to_string(kMaxFileBytes));
        return false;
    }
    const auto path = filePath();
    // The path counts too: if the data folder has moved, the same content must still be written in
    // the new place. The comparison is with the remembered bytes, not with the file.
    if (persisted_ && *persisted_ == *bytes && persistedAt_ == path) return true;
    std::string error;
    if (!AtomicFile::write(path, *bytes, &error)) {
        log("[LocalStore] " + name_ + ": flush failed: " + error);
        return false;
    }
    // Remembered only after a successful write, so a failed flush is tried again by the next one.
    persisted_ = std::move(bytes);
    persistedAt_ = path;
    return true;
}

void LocalStore::clear() {
    data_.clear();
    std::error_code ec;
    if (!inMemoryOnly_) std::filesystem::remove(filePath(), ec);
    // With nothing remembered, the next flush writes a file again even if the map is still empty.
    persisted_.reset();
    persistedAt_.clear();
}

}  // namespace engine
