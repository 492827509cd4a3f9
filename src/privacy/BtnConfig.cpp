/*
 * Places the settings button in a stage corner and watches the screen that carries it. Set-up
 * needs both the child clips and the stage, so childrenReady() and onAddedToStage() each try it
 * and the later one succeeds, once. It picks the quadrant, places the button, fills the menu with
 * the shared buttons and starts a check on each frame. That check ends by taking the holder off
 * its screen.
 */
#include "src/privacy/BtnConfig.h"

#include <algorithm>
#include <cmath>

#include "engine/display/DisplayEvents.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/Stage.h"
#include "src/privacy/PrivacyPolicy.h"

namespace {
// How far toward its corner the magnet throws the holder; the stage clamp then pulls the
// control back in, so this only has to be beyond any stage.
constexpr double MAGNET_THROW = 5000;
}  // namespace

BtnConfig::BtnConfig() {
    added_ = addEventListener(engine::DisplayEvents::ADDED_TO_STAGE, this, &BtnConfig::onAddedToStage);
}

// The toggle is shared and can outlive this object, while its listener captures this object's
// pointer, so the listener has to go first.
BtnConfig::~BtnConfig() {
    if (btnConfig && press_) btnConfig->removeEventListener(press_);
}

void BtnConfig::childrenReady() {
    if (auto marker = getChildByName("btnConfig")) marker->setVisible(false);
    // Menu and toggle are found by position, so the order of the children matters. A child that is
    // not a movie clip leaves its pointer null, and setUp() then does nothing.
    menu = std::dynamic_pointer_cast<engine::MovieClip>(getChildAt(0));
    btnConfig = std::dynamic_pointer_cast<engine::MovieClip>(getChildAt(1));
    if (stage()) setUp();
}

// The middle is rounded down: on a stage 801 wide it is 400, so x = 400.3 already counts as right.
// On 800 by 600, the point (700, 500) gives 3.
int BtnConfig::quadrantOf(double x, double y, double stageWidth, double stageHeight) {
    const double midX = std::floor(stageWidth / 2), midY = std::floor(stageHeight / 2);
    if (x < midX && y < midY) return 1;
    if (x > midX && y < midY) return 2;
    if (x > midX && y > midY) return 3;
    if (x < midX && y > midY) return 4;
    return 1;
}

// With half 30, margin 10 and extent 800 the range is 40 to 760, so 5000 becomes 760. With extent
// 60 the bounds are 40 and 20, and the result is 20.
double BtnConfig::clampToStage(double v, int half, int margin, double extent) {
    const double low = half + margin, high = extent - (half + margin);
    return std::min(std::max(v, low), high);
}

void BtnConfig::onAddedToStage(engine::Event&) {
    if (!setUp_ && stage()) setUp();
}

void BtnConfig::setUp() {
    if (setUp_ || !menu || !btnConfig) return;
    setUp_ = true;
    removeEventListener(added_);
    added_ = {};

    auto st = stage();
    // The quadrant has to be measured before place() throws the holder away from where the screen
    // put it.
    const engine::Point origin = localToGlobal({0, 0});
    quadrant_ = quadrantOf(origin.x, origin.y, st->stageWidth(), st->stageHeight());

    press_ = btnConfig->addEventListener(engine::MouseEvent::MOUSE_DOWN, [this](engine::Event&) { toggleMenu(); });
    // Each quadrant owns two menu frames: 1, 3, 5 and 7 are the first of each pair, and the frame
    // after it is used when the consent button shows.
    menu->gotoAndStop(1 + 2 * (quadrant_ - 1));
    place();

    auto& privacy = PrivacyPolicy::INS();
    takeSharedButton("btnPrv", privacy.btnMainPrivacy());
    auto consent = privacy.btnMainConsent();
    takeSharedButton("btnCns", consent);

    auto holder = parent();
    auto host = holder ? holder->parent() : nullptr;
    if (host) {
        host_ = host;
        // Moves the holder to the front of its screen, so that later siblings do not cover the
        // button.
        host->setChildIndex(holder, host->numChildren() - 1);
        if (auto clip = std::dynamic_pointer_cast<engine::MovieClip>(host)) hostFrame_ = clip->currentFrame();
        checking_ = true;
        frame_ = addEventListener(engine::DisplayEvents::ENTER_FRAME, this, &BtnConfig::check);
    }

    // Steps from the quadrant's first frame to its second, for example from 5 to 6 in quadrant 3,
    // so it has to follow the gotoAndStop() above.
    if (consent && consent->scaleX() > 0) menu->gotoAndStop(menu->currentFrame() + 1);
}

void BtnConfig::place() {
    auto holder = parent();
    if (!holder) return;
    const auto& privacy = PrivacyPolicy::INS();
    if (privacy.btnConfigMagnetCorner) {
        // Quadrant 2, top right, gives the signs 1 and -1, so the holder goes to (5000, -5000).
        const double sx = (quadrant_ == 2 || quadrant_ == 3) ? 1 : -1;
        const double sy = (quadrant_ == 3 || quadrant_ == 4) ? 1 : -1;
        holder->setX(sx * MAGNET_THROW);
        holder->setY(sy * MAGNET_THROW);
    }
    // The scale is set before the conversions below, because both go through the holder's
    // transform.
    holder->setScaleX(privacy.btnConfigSize);
    holder->setScaleY(privacy.btnConfigSize);

    const int margin = privacy.btnConfigBorder - 10;
    const int halfW = static_cast<int>(std::floor(btnConfig->width() / 2));
    const int halfH = static_cast<int>(std::floor(btnConfig->height() / 2));
    auto st = stage();
    if (!st) return;
    const engine::Point at = localToGlobal({0, 0});
    const engine::Point clamped{clampToStage(at.x, halfW, margin, st->stageWidth()),
                                clampToStage(at.y, halfH, margin, st->stageHeight())};
    // This clip's position counts in the holder's coordinates, so the clamped stage point is
    // converted back before it is set.
    const engine::Point local = holder->globalToLocal(clamped);
    setX(local.x);
    setY(local.y);
}

// The button inherits the position of the placeholder it replaces; in an empty slot it goes to (0,
// 0).
void BtnConfig::takeSharedButton(const char* slotName, const std::shared_ptr<engine::MovieClip>& button) {
    auto slot = menu->getChildAs<engine::DisplayObjectContainer>(slotName);
    if (!slot || !button) return;
    double x = 0, y = 0;
    if (slot->numChildren() > 0) {
        auto placeholder = slot->getChildAt(0);
        if (placeholder.get() != button.get()) {
            x = placeholder->x();
            y = placeholder->y();
            slot->removeChildAt(0);
        }
    }
    // addChildAt takes the button out of whatever earlier menu held it.
    slot->addChildAt(button, 0);
    button->setX(x);
    button->setY(y);
}

void BtnConfig::toggleMenu() {
    if (!menu) return;
    menu->setVisible(!menu->visible());
    if (btnConfig) btnConfig->gotoAndStop(menu->visible() ? 2 : 1);
}

// The button stays while it is on the stage and its host is alive on the remembered frame. If the
// host was on frame 3 at set-up, reaching frame 4 ends the check and removes the holder. A host
// that is not a movie clip has no frame to compare.
void BtnConfig::check(engine::Event&) {
    auto host = host_.lock();
    auto clip = std::dynamic_pointer_cast<engine::MovieClip>(host);
    const bool moved = clip && clip->currentFrame() != hostFrame_;
    if (stage() && host && !moved) return;
    stopChecking();
    auto holder = parent();
    // The holder may have been moved to another parent since set-up, so it is removed only if the
    // host still holds it.
    if (host && holder && holder->parentRaw() == host.get()) host->removeChild(holder);
}

void BtnConfig::stopChecking() {
    checking_ = false;
    if (frame_) removeEventListener(frame_);
    frame_ = {};
}
