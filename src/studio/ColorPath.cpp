/*
 * Fills drawSp with a left-to-right gradient and answers colour lookups from a cached bitmap of
 * it, redrawn when the sprite's revision changes.
 */
#include "src/studio/ColorPath.h"

#include <cmath>
#include <vector>

#include "engine/display/BitmapData.h"
#include "engine/display/Graphics.h"
#include "engine/display/Sprite.h"

void ColorPath::childrenReady() { drawGradient(); }

void ColorPath::drawGradient() {
    auto sp = getChildAs<engine::Sprite>("drawSp");
    if (!sp) return;
    auto& g = sp->graphics();
    g.clear();
    // Colours, alphas and ratios must stay the same length, one entry per gradient stop.
    g.beginGradientFill(engine::GradientType::Linear, std::vector<std::uint32_t>(COLORS.begin(), COLORS.end()),
                        std::vector<double>(COLORS.size(), 1.0), std::vector<double>(RATIOS.begin(), RATIOS.end()),
                        engine::createGradientBox(WIDTH, HEIGHT, 0, 0, 0));
    g.drawRect(0, 0, WIDTH, HEIGHT);
    g.endFill();
}

std::uint32_t ColorPath::getColor() {
    auto sp = getChildByName("drawSp");
    if (!sp) return 0;
    return colorAt(sp->mouseX(), sp->mouseY());
}

std::uint32_t ColorPath::colorAt(double x, double y) {
    auto sp = getChildByName("drawSp");
    if (!sp) return 0;
    if (!picture_ || pictureRevision_ != sp->revision()) {
        // The picture takes the strip's size in its own units, so a scaled strip still holds
        // the whole gradient.
        engine::Rectangle box = getBounds(this);
        // Rounded up so a partial last column is kept, and at least 1 so an empty strip still gets
        // a bitmap.
        int w = std::max(1, static_cast<int>(std::ceil(box.width)));
        int h = std::max(1, static_cast<int>(std::ceil(box.height)));
        picture_ = std::make_shared<engine::BitmapData>(w, h, true, 0x00000000);
        picture_->draw(*sp);
        pictureRevision_ = sp->revision();
    }
    // floor matters just left of or above the drawing: -0.5 becomes -1, outside the picture, where
    // a plain cast would give 0 and read an edge pixel.
    return picture_->getPixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}
