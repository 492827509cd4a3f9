/*
 * Ties a displayed object to shared pixels by entering itself in the data's viewer list, through
 * which later pixel changes reach it.
 */
#include "engine/display/Bitmap.h"

#include <algorithm>

namespace engine {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing) : smoothing_(smoothing) {
    setBitmapData(std::move(data));
}

// The viewer list holds plain pointers, so leaving it here keeps markChanged() from touching a
// destroyed Bitmap.
Bitmap::~Bitmap() { setBitmapData(nullptr); }

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
    // Setting the same data again must not enter this Bitmap twice.
    if (data == data_) return;
    if (data_) {
        auto& v = data_->viewers_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    data_ = std::move(data);
    if (data_) data_->viewers_.push_back(this);
    touch();
}

void Bitmap::setSmoothing(bool v) {
    if (v == smoothing_) return;
    smoothing_ = v;
    touch();
}

Rectangle Bitmap::contentBounds() const { return data_ ? data_->rect() : Rectangle{}; }

bool Bitmap::hitContent(Point local) const { return contentBounds().contains(local.x, local.y); }

}  // namespace engine
