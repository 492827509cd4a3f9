/*
 * Replaces files by writing a temporary neighbour and renaming it over the target. The order is
 * what protects the old content: write, sync, close, rename, then sync the folder. An error after
 * the temporary file exists removes it again, except for the simulated crash, which leaves it for
 * removeStaleTemps() to find by its suffix.
 */
#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

namespace {
bool& crashBeforeRename() {
    static bool on = false;
    return on;
}

// Takes the error number as a value because close() and unlink() may overwrite errno before the
// message is built.
bool fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

// One write() may take only part of the bytes, so it goes on from where the last one stopped; a
// signal's interruption is retried.
bool writeAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// The file creation mask, read without changing it (umask() can only be read by setting it).
mode_t processUmask() {
    // Read once and kept, so a later umask change is not seen. The value is octal: with 0022, a
    // new file gets 0666 & ~022 = 0644. The same mask stands in when the line cannot be found.
    static const mode_t mask = [] {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        return static_cast<mode_t>(022);
    }();
    return mask;
}

// Makes the rename itself durable; failure here is not worth reporting.
void syncFolder(const std::filesystem::path& folder) {
    // A target without a folder part lives in the current directory.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

bool AtomicFile::isTempName(const std::string& fileName) {
    const std::string suffix = kTempSuffix;
    // Strictly longer, so a file named just ".vaytmp" does not match, while
    // "a.store.x1Y2z3.vaytmp" does.
    return fileName.size() > suffix.size() &&
           fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::size_t AtomicFile::removeStaleTemps(const std::filesystem::path& folder, std::chrono::seconds age) {
    std::size_t removed = 0;
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // An error code per entry, so one that vanishes or cannot be examined is skipped without
        // ending the scan.
        std::error_code entryError;
        if (!isTempName(it->path().filename().string()) || !it->is_regular_file(entryError)) continue;
        const auto changed = it->last_write_time(entryError);
        if (entryError || now - changed < age) continue;
        if (std::filesystem::remove(it->path(), entryError)) ++removed;
    }
    return removed;
}

void AtomicFile::simulateCrashBeforeRename(bool on) { crashBeforeRename() = on; }

bool AtomicFile::write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, std::string* error) {
    const auto folder = target.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            if (error) *error = "cannot create " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    // A name of its own for every write, in the target's folder so the rename stays on one file system.
    std::string pattern = target.string() + ".XXXXXX" + kTempSuffix;
    // Fills in the X's inside `pattern` itself, so the real name is known only after this call.
    // The suffix length tells it where the X's end.
    int fd = ::mkostemps(pattern.data(), static_cast<int>(std::strlen(kTempSuffix)), O_CLOEXEC);
    if (fd < 0) return fail(error, "cannot create a temporary file for " + target.string(), errno);
    const std::filesystem::path temp = pattern;
    // mkostemps makes the file private; the result gets the mode any new file of the user's would.
    ::fchmod(fd, 0666 & ~processUmask());
    // Synced before the rename; otherwise a power cut could leave the new name on content that
    // never reached the disk.
    if (!writeAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(error, "cannot write " + temp.string(), err);
    }
    // close() can still report a delayed write error, and the old file is untouched at this point.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(error, "cannot write " + temp.string(), err);
    }
    if (crashBeforeRename()) {
        if (error) *error = "stopped before renaming " + temp.string();
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(error, "cannot replace " + target.string(), err);
    }
    syncFolder(folder);
    return true;
}

}  // namespace engine
