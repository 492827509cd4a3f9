/*
 * Replaces a file through a temporary one, in an order that matters: the data is synced and closed
 * before the rename, since otherwise a power loss could leave the new name on content that never
 * reached the disk. The folder is synced last. A failed write, close or rename deletes the
 * temporary file and leaves the target alone.
 */
#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {

namespace {
bool& crashBeforeRename() {
    static bool on = false;
    return on;
}

// Returns false so that callers can report and return in one statement. The error number is passed
// in because cleanup calls may change errno.
bool fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

// One write may take fewer bytes than asked: if 4 of 10 are accepted, p moves on by 4 and the loop
// goes on with 6. A call interrupted by a signal is simply repeated.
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

// Makes the rename itself durable; failure here is not worth reporting.
void syncFolder(const std::filesystem::path& folder) {
    // A target without a parent part lies in the current folder, hence ".".
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

std::filesystem::path AtomicFile::tempPathFor(const std::filesystem::path& target) {
    auto p = target;
    // The suffix is added to the whole name, so a/b.txt becomes a/b.txt.vaytmp. Staying in the
    // same folder keeps both on one filesystem, which rename needs.
    p += ".vaytmp";
    return p;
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
    const auto temp = tempPathFor(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot create " + temp.string(), errno);
    if (!writeAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(error, "cannot write " + temp.string(), err);
    }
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
