#pragma once
// Pictures to PNG bytes and back for the storage backends. Decoding is delivered later, from
// the scheduler, as the platform's loader would, and only when the bytes are a picture.

#include <memory>

#include "engine/core/Value.h"
#include "src/storage/IStorageManager.h"

namespace engine {
class BitmapData;
}

class PictureBytes {
public:
    // A fast zlib level: these pictures are written on the game's one thread.
    static constexpr int COMPRESSION = 1;

    // Empty when the picture cannot be encoded.
    static engine::Bytes encode(const engine::BitmapData& picture);
    static std::shared_ptr<engine::BitmapData> decode(const engine::Bytes& bytes);
    static void decodeLater(engine::Bytes bytes, IStorageManager::PictureReady onReady);
};
