#pragma once
// Picture bytes (PNG or JPEG) to bitmaps and bitmaps to PNG, for the client's caches.

#include <memory>

#include "engine/core/Value.h"

namespace engine {
class BitmapData;
}

class PictureDecode {
public:
    // Nothing when the bytes are not a PNG or JPEG picture.
    static std::shared_ptr<engine::BitmapData> decode(const engine::Bytes& bytes);
    // Empty when it cannot be encoded.
    static engine::Bytes encodePng(const engine::BitmapData& picture);
};
