/*
 * Keeps numbers, number lists and pictures as files under the app storage root. Saves turn the
 * value into text or PNG bytes and hand them to FileRoots; loads fetch the front of the file
 * through readFront, then parse it with StorageText or queue it with PictureBytes. The class holds
 * no state, so nothing is cached between calls.
 */
#include "src/storage/StorageManagerAir.h"

#include <fstream>
#include <string_view>

#include "engine/display/BitmapData.h"
#include "engine/io/FileRoots.h"
#include "engine/io/LengthPrefixedText.h"
#include "src/storage/PictureBytes.h"
#include "src/storage/StorageText.h"

using engine::FileRoot;
using engine::FileRoots;

namespace {

// Reads at most `limit` bytes from the front of a regular file.
std::optional<engine::Bytes> readFront(const std::string& name, std::size_t limit) {
    auto path = FileRoots::resolve(FileRoot::AppStorage, name);
    if (!path) return std::nullopt;
    // The error_code overload reports a failed lookup as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    engine::Bytes bytes(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    // Reaching the end before the limit is normal and sets no bad bit; gcount then gives the true
    // length.
    if (in.bad()) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

std::optional<std::string> StorageManagerAir::readText(const std::string& name) {
    auto bytes = readFront(name, 2 + engine::LengthPrefixedText::kMaxBytes);
    if (!bytes) return std::nullopt;
    return engine::LengthPrefixedText::decode(*bytes);
}

void StorageManagerAir::saveInt(int number, const std::string& name) {
    FileRoots::writeUTF(FileRoot::AppStorage, name, std::to_string(number));
}

int StorageManagerAir::loadInt(int fallback, const std::string& name) {
    auto text = readText(name);
    // Missing or empty text gives the fallback, but text that is no number, such as "abc", gives
    // 0.
    if (!text || text->empty()) return fallback;
    return StorageText::toWhole(std::string_view(*text));
}

void StorageManagerAir::saveArr(const engine::ValueList& list, const std::string& name) {
    // A text over the 2-byte count is refused and the file stays as it was.
    FileRoots::writeUTF(FileRoot::AppStorage, name, StorageText::listText(list));
}

void StorageManagerAir::loadArr(engine::ValueList& list, const std::string& name) {
    auto text = readText(name);
    if (!text) return;
    engine::ValueList numbers;
    std::string_view rest = *text;
    // Each pass converts the piece before the next comma: "5,,7" becomes 5, 0, 7, and an empty
    // text becomes a single 0.
    for (;;) {
        const std::size_t comma = rest.find(',');
        numbers.emplace_back(StorageText::toWhole(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    list = std::move(numbers);
}

std::optional<std::filesystem::path> StorageManagerAir::saveBmd(const engine::BitmapData& picture,
                                                                const std::string& name) {
    const engine::Bytes png = PictureBytes::encode(picture);
    // An empty encoding stops here, so an earlier file is kept.
    if (png.empty()) return std::nullopt;
    if (!FileRoots::writeWhole(FileRoot::AppStorage, name, png)) return std::nullopt;
    return FileRoots::resolve(FileRoot::AppStorage, name);
}

bool StorageManagerAir::loadBmd(const std::string& name, PictureReady onReady) {
    auto size = FileRoots::size(FileRoot::AppStorage, name);
    // The size is checked before readFront allocates a buffer of that length.
    if (!size || *size == 0 || *size > MAX_PICTURE_BYTES) return true;
    auto bytes = readFront(name, static_cast<std::size_t>(*size));
    if (!bytes || bytes->empty()) return true;
    // From here the answer is false even if the bytes prove not to be a PNG; the handler then
    // stays uncalled.
    PictureBytes::decodeLater(std::move(*bytes), std::move(onReady));
    return false;
}

bool StorageManagerAir::fileExist(const std::string& name) {
    auto size = FileRoots::size(FileRoot::AppStorage, name);
    return size && *size > 0;
}
