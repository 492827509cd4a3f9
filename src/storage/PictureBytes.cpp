/*
 * Turns bitmaps into PNG bytes and back, with decodeLater running decode from a zero-delay timer
 * so that its caller has returned before the handler runs.
 */
#include "src/storage/PictureBytes.h"

#include <algorithm>

#include "engine/anim/Timeouts.h"
#include "engine/display/BitmapData.h"
#include "engine/media/PngCodec.h"

engine::Bytes PictureBytes::encode(const engine::BitmapData& picture) {
    if (picture.width() <= 0 || picture.height() <= 0) return {};
    return engine::PngCodec::encode(picture.data(), picture.width(), picture.height(), picture.stride(), COMPRESSION);
}

std::shared_ptr<engine::BitmapData> PictureBytes::decode(const engine::Bytes& bytes) {
    auto image = engine::PngCodec::decode(bytes);
    if (!image || image->width <= 0 || image->height <= 0) return nullptr;
    auto picture = std::make_shared<engine::BitmapData>(image->width, image->height, true, 0);
    // The pixels are copied as one run, so both sides must hold their rows back to back;
    // markChanged then reports the direct write.
    std::copy(image->argb.begin(), image->argb.end(), picture->data());
    picture->markChanged();
    return picture;
}

void PictureBytes::decodeLater(engine::Bytes bytes, IStorageManager::PictureReady onReady) {
    // The lambda owns the bytes and the handler, so neither has to outlive the call.
    engine::setTimeout(
        [bytes = std::move(bytes), onReady = std::move(onReady)] {
            auto picture = decode(bytes);
            if (picture && onReady) onReady(picture);
        },
        0);
}
