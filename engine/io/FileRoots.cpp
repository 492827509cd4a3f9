/*
 * Gives access to files by root and relative path. Each file operation first goes through
 * resolve(), which checks the path and joins it to its root, so a refused path becomes an ordinary
 * failure before the file is touched. The text calls are thin layers over the byte calls, and
 * writing ends in AtomicFile. The root overrides are static state shared by all callers.
 */
#include "engine/io/FileRoots.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"
#include "engine/io/LengthPrefixedText.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Indexed by the numeric value of FileRoot, so the array size must keep up with the enumerators.
// An empty path means no override.
std::array<fs::path, 3>& overrides() {
    static std::array<fs::path, 3> paths;
    return paths;
}

const char* defaultFolder(FileRoot root) {
    switch (root) {
        case FileRoot::AppStorage:
            return "storage";
        case FileRoot::Documents:
            return "documents";
        case FileRoot::Home:
            return "home";
    }
    return "storage";
}
}  // namespace

fs::path FileRoots::rootPath(FileRoot root) {
    const auto& set = overrides()[static_cast<std::size_t>(root)];
    if (!set.empty()) return set;
    return DataFolder::root() / defaultFolder(root);
}

void FileRoots::setRootPath(FileRoot root, fs::path path) {
    overrides()[static_cast<std::size_t>(root)] = std::move(path);
}

void FileRoots::resetRootPaths() {
    for (auto& p : overrides()) p.clear();
}

std::optional<fs::path> FileRoots::resolve(FileRoot root, std::string_view relative) {
    // System calls stop at a NUL, so the path opened would be shorter than the path checked here.
    if (relative.find('\0') != std::string_view::npos) return std::nullopt;
    // Without this test the loop would skip the empty first segment and "/a" would quietly mean
    // "a".
    if (!relative.empty() && relative.front() == '/') return std::nullopt;
    fs::path out = rootPath(root);
    std::size_t start = 0;
    // Walks the segments one by one: "a//./b" yields "a", "", "." and "b", and adds only "a" and
    // "b" to the root. The <= allows one last empty segment after a trailing slash, which is
    // skipped in the same way.
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view segment = relative.substr(start, end - start);
        // Any "..", even one that would stay inside, is refused: callers never need it.
        if (segment == "..") return std::nullopt;
        if (!segment.empty() && segment != ".") out /= fs::path(std::string(segment));
        start = end + 1;
    }
    return out;
}

bool FileRoots::exists(FileRoot root, std::string_view relative) {
    auto p = resolve(root, relative);
    // Passing an error_code keeps the filesystem call from throwing; on an error it returns false,
    // which reads as "not there".
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

bool FileRoots::isDirectory(FileRoot root, std::string_view relative) {
    auto p = resolve(root, relative);
    std::error_code ec;
    return p && fs::is_directory(*p, ec);
}

std::optional<std::uint64_t> FileRoots::size(FileRoot root, std::string_view relative) {
    auto p = resolve(root, relative);
    if (!p) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*p, ec)) return std::nullopt;
    auto n = fs::file_size(*p, ec);
    if (ec) return std::nullopt;
    return n;
}

std::optional<Bytes> FileRoots::readBytes(FileRoot root, std::string_view relative) {
    auto p = resolve(root, relative);
    if (!p) return std::nullopt;
    std::error_code ec;
    // On Linux a folder can be opened as a stream and then yields no bytes, so it is turned away
    // here instead of passing for an empty file.
    if (!fs::is_regular_file(*p, ec)) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses keep this from being parsed as a function declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::string> FileRoots::readText(FileRoot root, std::string_view relative) {
    auto bytes = readBytes(root, relative);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool FileRoots::writeWhole(FileRoot root, std::string_view relative, std::span<const std::uint8_t> bytes) {
    auto p = resolve(root, relative);
    // An empty relative path resolves to the root folder, which cannot be replaced by a file.
    if (!p || relative.empty()) return false;
    return AtomicFile::write(*p, bytes);
}

bool FileRoots::writeText(FileRoot root, std::string_view relative, std::string_view text) {
    return writeWhole(root, relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool FileRoots::createDirectories(FileRoot root, std::string_view relative) {
    auto p = resolve(root, relative);
    if (!p) return false;
    std::error_code ec;
    fs::create_directories(*p, ec);
    // create_directories returns false when the folder already exists, so success is judged by
    // whether a folder is there afterwards.
    return !ec && fs::is_directory(*p, ec);
}

bool FileRoots::remove(FileRoot root, std::string_view relative) {
    // Spellings such as "", "." and "./" all resolve to the bare root, so the comparison is made
    // on the resolved path and not on the text.
    auto p = resolve(root, relative);
    // Never the root itself.
    if (!p || *p == rootPath(root)) return false;
    std::error_code ec;
    auto n = fs::remove_all(*p, ec);
    // remove_all gives the number of entries deleted, and 0 without an error when nothing was
    // there.
    return !ec && n > 0;
}

std::optional<std::vector<std::string>> FileRoots::list(FileRoot root, std::string_view relative) {
    auto p = resolve(root, relative);
    if (!p) return std::nullopt;
    std::error_code ec;
    if (!fs::is_directory(*p, ec)) return std::nullopt;
    std::vector<std::string> names;
    // An error while stepping also ends the loop, so ec is checked again afterwards and a partial
    // list is dropped.
    for (fs::directory_iterator it(*p, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec) return std::nullopt;
    // Directory order is unspecified; sorting by bytes makes it repeatable, with "B" before "a".
    std::sort(names.begin(), names.end());
    return names;
}

bool FileRoots::writeUTF(FileRoot root, std::string_view relative, std::string_view text) {
    auto bytes = LengthPrefixedText::encode(text);
    return bytes && writeWhole(root, relative, *bytes);
}

std::optional<std::string> FileRoots::readUTF(FileRoot root, std::string_view relative) {
    auto bytes = readBytes(root, relative);
    if (!bytes) return std::nullopt;
    // Bytes after the announced length are ignored, because the count of used bytes is not asked
    // for.
    return LengthPrefixedText::decode(*bytes);
}

}  // namespace engine
