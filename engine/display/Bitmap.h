#pragma once
// Shows a BitmapData at 1 pixel per unit; hits count for the parent. No data: size 0.

#include <memory>

#include "engine/display/BitmapData.h"
#include "engine/display/DisplayObject.h"

namespace engine {

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false);
    ~Bitmap() override;

    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> data);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v);

    Rectangle contentBounds() const override;
    bool hitContent(Point local) const override;

private:
    friend class BitmapData;
    std::shared_ptr<BitmapData> data_;
    bool smoothing_;
};

}  // namespace engine
