/*
 * Keeps named maps of values in memory and mirrors them to one file apiece. getLocal looks in a
 * process-wide registry and loads the file on a miss; flush runs the owner's hook, encodes the map
 * and writes it when the bytes or the path differ from what was last stored. persisted_ and
 * persistedAt_ carry that knowledge between load, flush and clear, so they must change in step
 * with the file.
 */
#include "engine/io/LocalStore.h"

#include <fstream>
#include <iterator>
#include <map>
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

// The size test must come first, since the comparison and bytes[3] read four bytes unchecked. A
// well-formed value that is not a map is refused too.
std::optional<ValueMap> decodeFile(const Bytes& bytes) {
    if (bytes.size() < 4 || !std::equal(std::begin(kFileMagic), std::end(kFileMagic), bytes.begin()) ||
        bytes[3] != kFileVersion)
        return std::nullopt;
    auto v = ValueCodec::decode(std::span(bytes).subspan(4));
    if (!v || !v->isMap()) return std::nullopt;
    return std::move(v->asMap());
}

}  // namespace

LocalStore::LocalStore(std::string name) : name_(std::move(name)) {}

std::shared_ptr<LocalStore> LocalStore::getLocal(const std::string& name) {
    auto& stores = registry();
    if (auto it = stores.find(name); it != stores.end()) return it->second;
    auto store = std::make_shared<LocalStore>(name);
    store->load();
    // The registry keeps its own reference, so later calls find this object, unsaved changes
    // included, even after its callers have let go.
    stores.emplace(name, store);
    return store;
}

bool LocalStore::flushAll() {
    bool ok = true;
    // flush() stands left of && so that it still runs after an earlier store has failed.
    for (auto& [name, store] : registry()) ok = store->flush() && ok;
    return ok;
}

void LocalStore::dropAllForTests() { registry().clear(); }

std::filesystem::path LocalStore::folder() { return DataFolder::root() / "stores"; }

// For example, ".cfg 1" becomes "%2Ecfg%201.store". A literal "%" is itself escaped, as %25, so an
// escape cannot be confused with plain text.
std::string LocalStore::fileNameFor(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size() + 8);
    // An empty name gets a form no other name can produce (a lone "%").
    if (name.empty()) out = "%";
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || (c == '.' && i > 0);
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
    const auto path = filePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        log("[LocalStore] " + name_ + ": no saved data, starting empty");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto data = in.bad() ? std::nullopt : decodeFile(bytes);
    if (!data) {
        log("[LocalStore] " + name_ + ": unreadable store file " + path.string() + ", starting empty");
        // Kept aside for a look, and so the next flush cannot be mistaken for it.
        auto aside = path;
        aside += ".corrupt";
        std::filesystem::rename(path, aside, ec);
        return;
    }
    data_ = std::move(*data);
    persisted_ = std::move(bytes);
    persistedAt_ = path;
}

bool LocalStore::flush() {
    if (beforeFlush_) beforeFlush_(*this);
    auto bytes = encodeFile(data_);
    if (!bytes) {
        log("[LocalStore] " + name_ + ": flush failed: data nested too deeply");
        return false;
    }
    const auto path = filePath();
    // The path is compared as well because filePath() is worked out afresh on each call; the same
    // bytes under a new folder still need writing.
    if (persisted_ && *persisted_ == *bytes && persistedAt_ == path) return true;
    std::string error;
    if (!AtomicFile::write(path, *bytes, &error)) {
        log("[LocalStore] " + name_ + ": flush failed: " + error);
        return false;
    }
    // Updated after a successful write, so a failed one is tried again at the next flush.
    persisted_ = std::move(bytes);
    persistedAt_ = path;
    return true;
}

void LocalStore::clear() {
    data_.clear();
    std::error_code ec;
    std::filesystem::remove(filePath(), ec);
    // Without this, refilling the store with the same content would look unchanged, and flush
    // would not bring the removed file back.
    persisted_.reset();
    persistedAt_.clear();
}

}  // namespace engine
