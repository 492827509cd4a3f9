/*
 * Turns the slot's size on the stage into a banner request. Being added to the stage leads to
 * show(), which measures the clip, undoes its scale, computes a Geometry and passes it to the
 * TallyBrook facade; removal leads to hide(). Each slot is also recorded under its parent's name,
 * so that getInstance can find it from that parent.
 */
#include "src/tallybrook/construct/TallybrookSlot.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/display/DisplayEvents.h"
#include "src/tallybrook/TallyBrook.h"

namespace {

// Weak entries do not keep a slot alive. Two parents with the same name share one entry, and the
// later slot replaces the earlier.
std::map<std::string, std::weak_ptr<TallybrookSlot>>& instances() {
    static std::map<std::string, std::weak_ptr<TallybrookSlot>> m;
    return m;
}

}  // namespace

// Scales a 780 × 300 or 300 × 780 design to the slot, rounding down. A 390 × 150 slot is
// horizontal with both ratios 0.5, which gives a container at 10, 10 of 371 × 132 and a thumbnail
// of 121. A square slot counts as vertical.
TallybrookSlot::Geometry TallybrookSlot::geometryFor(double width, double height) {
    Geometry g;
    g.width = width;
    g.height = height;
    const bool horizontal = width > height;
    g.type = horizontal ? "horizontal" : "vertical";
    const double baseW = horizontal ? 780 : 300, baseH = horizontal ? 300 : 780;
    const double cx = horizontal ? 20 : 18, cy = horizontal ? 20 : 28;
    const double cw = horizontal ? 742 : 264, ch = horizontal ? 264 : 742;
    const double rw = width / baseW, rh = height / baseH;
    g.containerX = std::floor(cx * rw);
    g.containerY = std::floor(cy * rh);
    g.containerWidth = std::floor(cw * rw);
    g.containerHeight = std::floor(ch * rh);
    g.thumbnail = std::floor(242 * rh);
    return g;
}

TallybrookSlot::TallybrookSlot() {
    addEventListener(engine::DisplayEvents::ADDED_TO_STAGE, [this](engine::Event& e) { onAdded(e); });
}

void TallybrookSlot::childrenReady() {
    if (stage()) show();
}

void TallybrookSlot::onAdded(engine::Event& event) {
    if (event.target() != this) return;
    // The slot can be added to the stage repeatedly; the flag keeps one removal listener, so
    // hide() runs once per removal.
    if (!watching_) {
        watching_ = true;
        addEventListener(engine::DisplayEvents::REMOVED_FROM_STAGE, [this](engine::Event& e) { onRemoved(e); });
    }
    show();
    if (auto p = parent()) instances()[p->name()] = std::static_pointer_cast<TallybrookSlot>(shared_from_this());
}

void TallybrookSlot::onRemoved(engine::Event& event) {
    if (event.target() != this) return;
    hide();
}

void TallybrookSlot::show() {
    // Measured before the scale is reset, because the size includes the scale that the layout gave
    // the clip.
    const double w = width(), h = height();
    setScaleX(1);
    setScaleY(1);
    auto button = getChildByName("tallybrook_btn");
    if (button) {
        button->setWidth(w);
        button->setHeight(h);
        button->setVisible(false);
    }
    const Geometry g = geometryFor(w, h);
    TallyBrook::show(g.type, 0, 0, w, h, std::static_pointer_cast<TallybrookSlot>(shared_from_this()), g.containerX,
                     g.containerY, g.containerWidth, g.containerHeight, g.thumbnail);
}

void TallybrookSlot::hide() {
    try {
        TallyBrook::hide();
    } catch (const std::exception&) {
        // Before the client has started there is nothing to hide.
    }
}

// Takes the slot's parent, not the slot. The answer is null for a null clip, an unknown name or a
// slot that has since been destroyed.
std::shared_ptr<TallybrookSlot> TallybrookSlot::getInstance(const std::shared_ptr<engine::DisplayObject>& clip) {
    if (!clip) return nullptr;
    auto it = instances().find(clip->name());
    return it == instances().end() ? nullptr : it->second.lock();
}

void TallybrookSlot::resetForTests() { instances().clear(); }
