/*
 * Converts between encoded picture bytes and bitmaps. Decoding tries PNG first and then JPEG,
 * whatever the file was called, while encoding always gives PNG.
 */
#include "src/tallybrook/construct/PictureDecode.h"

#include <algorithm>

#include "engine/display/BitmapData.h"
#include "engine/media/JpegCodec.h"
#include "engine/media/PngCodec.h"

std::shared_ptr<engine::BitmapData> PictureDecode::decode(const engine::Bytes& bytes) {
    if (bytes.empty()) return nullptr;
    auto image = engine::PngCodec::decode(bytes.data(), bytes.size());
    if (!image) image = engine::JpegCodec::decode(bytes.data(), bytes.size());
    if (!image || image->width <= 0 || image->height <= 0) return nullptr;
    // Starts fully transparent, then takes the decoded pixels in one copy.
    auto picture = std::make_shared<engine::BitmapData>(image->width, image->height, true, 0);
    std::copy(image->argb.begin(), image->argb.end(), picture->data());
    // The pixels were written directly through data(), so the bitmap has to be told.
    picture->markChanged();
    return picture;
}

engine::Bytes PictureDecode::encodePng(const engine::BitmapData& picture) {
    if (picture.width() <= 0 || picture.height() <= 0) return {};
    auto png = engine::PngCodec::encode(picture.data(), picture.width(), picture.height(), picture.stride(), 1);
    return engine::Bytes(png.begin(), png.end());
}
