/*
 * Finds the user's folders and puts new files into a folder under a name that is still free. A
 * lookup prefers what the caller gave, then the desktop's user-dirs.dirs, and ends with a plain
 * folder name under home. Writing goes to a temporary file that is flushed and closed before it
 * gets its final name, so that name never shows half-written content. No state is kept between
 * calls.
 */
#include "engine/device/UserFolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

// Carriage return counts as blank too, so a file with CRLF line ends parses like one with plain
// newlines.
std::string trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r')) --e;
    return std::string(text.substr(b, e - b));
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// write() may take fewer bytes than asked, so the loop moves on by what was taken and retries
// after a signal. On false, errno still holds the reason, which writeNewFile() puts in its
// message.
bool writeAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Moves temp to target only when target does not exist. Some file systems lack
// the no-replace rename; a hard link gives the same promise there.
int renameNoReplace(const std::filesystem::path& temp, const std::filesystem::path& target) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These three errors lead on to the hard link, as the no-replace rename may be unsupported
    // here. Any other one, EEXIST included, is the final answer for this target.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // link() fails when the target name exists. Once it succeeds both names mean the same file, so
    // removing temp leaves just the target.
    if (::link(temp.c_str(), target.c_str()) == 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    // Neither is supported (some removable media): check, then rename. The window
    // between the two is the best such a file system allows.
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) return EEXIST;
    return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::filesystem::path UserFolders::home(const UserFolderPlaces& places) {
    if (!places.home.empty()) return places.home;
    // An empty HOME counts as unset and falls through to the password entry.
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::temp_directory_path();
}

std::optional<std::filesystem::path> UserFolders::parseUserDirs(std::string_view text, std::string_view key,
                                                                const std::filesystem::path& home) {
    const std::string wanted = "XDG_" + std::string(key) + "_DIR";
    std::optional<std::filesystem::path> found;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = trim(text.substr(start, end - start));
        // Without a final newline, end is text.size(), so start becomes one more than that and the
        // loop ends after this line.
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos || trim(std::string_view(line).substr(0, eq)) != wanted) continue;
        std::string value = trim(std::string_view(line).substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        std::string expanded;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // A backslash takes the next character literally: \$HOME gives the text $HOME, because
            // the dollar sign is consumed here and the rest no longer matches below.
            if (value[i] == '\\' && i + 1 < value.size()) {
                expanded += value[++i];
            } else if (value.compare(i, 5, "$HOME") == 0) {
                expanded += home.string();
                // Four here and one from the loop's own step skip the five characters of $HOME.
                i += 4;
            } else {
                expanded += value[i];
            }
        }
        std::filesystem::path path(expanded);
        // Skipping a relative value leaves an earlier valid line for the same key in force.
        if (!path.is_absolute()) continue;
        // Later lines win, as when the file is sourced by a shell.
        found = path.lexically_normal();
    }
    if (found) {
        // Normalising keeps a trailing slash, which reads as a path without a file name. Taking
        // the parent then makes "/home/u/" equal "/home/u". An empty result sends userDir() to its
        // fallback name.
        auto h = home.lexically_normal();
        auto f = *found;
        if (f.has_filename() == false) f = f.parent_path();
        if (h.has_filename() == false) h = h.parent_path();
        if (f == h) return std::nullopt;
    }
    return found;
}

std::filesystem::path UserFolders::userDir(std::string_view key, std::string_view fallbackName,
                                           const UserFolderPlaces& places) {
    const auto h = home(places);
    std::filesystem::path config = places.configHome;
    if (config.empty()) {
        const char* c = std::getenv("XDG_CONFIG_HOME");
        // A relative XDG_CONFIG_HOME is invalid and ignored.
        config = (c && *c == '/') ? std::filesystem::path(c) : h / ".config";
    }
    if (auto text = readFile(config / "user-dirs.dirs")) {
        if (auto dir = parseUserDirs(*text, key, h)) return *dir;
    }
    return h / std::string(fallbackName);
}

std::filesystem::path UserFolders::pictures(const UserFolderPlaces& places) {
    if (!places.pictures.empty()) return places.pictures;
    return userDir("PICTURES", "Pictures", places);
}

std::filesystem::path UserFolders::documents(const UserFolderPlaces& places) {
    if (!places.documents.empty()) return places.documents;
    return userDir("DOCUMENTS", "Documents", places);
}

std::string UserFolders::safeFileName(std::string_view suggested, std::string_view fallback) {
    std::string clean;
    for (char ch : suggested) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) continue;
        if (ch == '/' || ch == '\\') {
            clean.clear();  // only the last part counts
            continue;
        }
        if (ch == '.' && !clean.empty() && clean.back() == '.') continue;
        clean += ch;
    }
    std::size_t b = 0, e = clean.size();
    while (b < e && (clean[b] == '.' || clean[b] == ' ')) ++b;
    // ".jpg" is an extension without a name.
    const bool hadLeadingDot = clean.find('.') < b;
    while (e > b && (clean[e - 1] == '.' || clean[e - 1] == ' ')) --e;
    clean = clean.substr(b, e - b);

    constexpr std::size_t kMaxBytes = 200;
    if (clean.size() > kMaxBytes) {
        // The 16 bytes include the dot; a longer tail is treated as part of the stem. A 250-byte
        // name ending in ".jpg" keeps at most 196 bytes of stem plus those 4.
        const auto dot = clean.rfind('.');
        std::string ext = (dot != std::string::npos && clean.size() - dot <= 16) ? clean.substr(dot) : std::string();
        std::string stem = clean.substr(0, kMaxBytes - ext.size());
        // Never cut a UTF-8 sequence in half.
        while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
        // With the continuation bytes gone, a last byte with the high bit set is the lead byte of
        // that character, so it goes as well.
        if (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0x80)) stem.pop_back();
        clean = stem + ext;
    }
    // ".jpg" arrives here as "jpg" with hadLeadingDot set and no dot left, so it gives the
    // fallback. ".a.jpg" has become "a.jpg" and is kept.
    if (clean.empty() || (hadLeadingDot && clean.find('.') == std::string::npos)) return std::string(fallback);
    return clean;
}

std::string UserFolders::numberedName(std::string_view name, int number) {
    if (number <= 1) return std::string(name);
    const auto dot = name.rfind('.');
    const std::string suffix = " (" + std::to_string(number) + ")";
    // A dot in first place doesn't start an extension: ".profile" with 2 gives ".profile (2)".
    // Otherwise the last dot counts, so "a.tar.gz" gives "a.tar (2).gz".
    if (dot == std::string_view::npos || dot == 0) return std::string(name) + suffix;
    return std::string(name.substr(0, dot)) + suffix + std::string(name.substr(dot));
}

// name is joined to folder as given; safeFileName() isn't applied here.
std::optional<std::filesystem::path> UserFolders::writeNewFile(const std::filesystem::path& folder,
                                                               std::string_view name,
                                                               std::span<const std::uint8_t> bytes,
                                                               std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::filesystem::path> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot create " + folder.string() + ": " + ec.message());

    // The temporary file is hidden and beside the target, so the rename stays on one file system.
    std::string pattern = (folder / ".vaysave-XXXXXX").string();
    // mkstemp() creates the file and writes the chosen name over the X's, so pattern must be
    // writable and holds the real path afterwards.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return fail("cannot write in " + folder.string() + ": " + std::strerror(errno));
    const std::filesystem::path temp(pattern);
    if (!writeAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        // Saved first, since close() and unlink() may overwrite errno.
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail("cannot write " + temp.string() + ": " + std::strerror(err));
    }
    ::fchmod(fd, 0644);
    // Some file systems report a failed write only at close, so the result is checked before the
    // file gets its final name.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail("cannot write " + temp.string() + ": " + std::strerror(err));
    }
    constexpr int kMaxNumber = 9999;
    // The rename itself tests whether a name is free, so no gap opens between looking and taking
    // where the file system supports that. With "pic.jpg" taken, the next try is "pic (2).jpg";
    // any error other than a taken name ends the search.
    for (int number = 1; number <= kMaxNumber; ++number) {
        const auto target = folder / numberedName(name, number);
        const int err = renameNoReplace(temp, target);
        if (err == 0) return target;
        if (err != EEXIST) {
            ::unlink(temp.c_str());
            return fail("cannot save " + target.string() + ": " + std::strerror(err));
        }
    }
    ::unlink(temp.c_str());
    return fail("too many files named like " + std::string(name) + " in " + folder.string());
}

}  // namespace engine
