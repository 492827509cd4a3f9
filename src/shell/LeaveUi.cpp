/*
 * Runs one overlay with two panels: a resume panel when the application loses focus, and a leave
 * question on the Back or Menu key. The listeners on the stage and the application are bound for
 * the object's whole life, so it reacts while it is off the display list. Showing goes through
 * addOnTop; the added-to-stage event then places the overlay, requests its banner and hides the
 * AdMob one, and the removed event brings that one back. Sound and ads are reached through the
 * game root, which is held weakly and may be gone.
 */
#include "src/shell/LeaveUi.h"

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/host/FrameLoop.h"
#include "engine/render/Render.h"
#include "engine/library/Library.h"
#include "src/ads/AdMobAsV3.h"
#include "src/shell/main.h"
#include "src/tallybrook/TallyBrook.h"

namespace {
// The banner's base size within the panel, and its thumbnail area in banner units.
constexpr double kBannerX = 206, kBannerY = 300, kBannerW = 386, kBannerH = 148;
constexpr double kBaseW = 780, kBaseH = 300;
constexpr double kThumbX = 20, kThumbY = 20, kThumbW = 742, kThumbH = 264, kThumbSize = 242;
}  // namespace

// A panel size of 0 means "work it out": both 0 take 95% of the stage width, and a single 0
// follows from the other side by the design proportions. Two given sizes are used as they are, so
// the width and height ratios may differ.
LeaveUi::LeaveUi(const std::shared_ptr<engine::Stage>& stage, const std::shared_ptr<engine::DisplayObject>& root,
                 int panelWidth, int panelHeight)
    : stage_(stage), root_(root) {
    setName("leaveui");
    if (engine::Library* library = engine::Library::shared()) {
        // Without this definition the overlay has no panels; later code therefore checks each
        // panel for null.
        if (auto def = library->definition(LIBRARY_NAME)) {
            setClassName(LIBRARY_NAME);
            setDefinition(def);
        }
    }
    stop();

    // With no stage a size of 1280 by 768 is assumed, which makes the automatic panel width 1216.
    stageWidth_ = stage ? static_cast<int>(stage->stageWidth()) : 1280;
    stageHeight_ = stage ? static_cast<int>(stage->stageHeight()) : 768;
    if (panelWidth == 0 && panelHeight == 0) {
        panelWidth = static_cast<int>(stageWidth_ * 0.95);
        // Multiplied before dividing, as these are whole numbers and dividing first would drop the
        // fraction of the proportion.
        panelHeight = panelWidth * DESIGN_HEIGHT / DESIGN_WIDTH;
    } else if (panelHeight == 0) {
        panelHeight = panelWidth * DESIGN_HEIGHT / DESIGN_WIDTH;
    } else if (panelWidth == 0) {
        panelWidth = DESIGN_WIDTH * panelHeight / DESIGN_HEIGHT;
    }
    panelWidth_ = panelWidth;
    panelHeight_ = panelHeight;
    widthRatio_ = static_cast<double>(panelWidth_) / DESIGN_WIDTH;
    heightRatio_ = static_cast<double>(panelHeight_) / DESIGN_HEIGHT;
    // Scaled by the design size rather than by measured bounds, so a caption that overflows its
    // box cannot change the panel's scale.
    for (const auto& panel : {resumePanel(), exitPanel()}) {
        if (!panel) continue;
        panel->setScaleX(widthRatio_);
        panel->setScaleY(heightRatio_);
    }

    // The panels' rounded corners leave the screen beneath showing; an unseen sheet under them
    // keeps the game's buttons there (the sound toggles, the settings gear) from taking presses
    // while a panel waits for its answer.
    auto blocker = std::make_shared<engine::Sprite>();
    blocker->setName(BLOCKER);
    blocker->graphics().beginFill(0x000000, 0);
    blocker->graphics().drawRect(0, 0, stageWidth_, stageHeight_);
    blocker->graphics().endFill();
    // Index 0 puts the sheet beneath the panels, so it does not cover their own buttons.
    addChildAt(blocker, 0);

    auto& app = engine::Application::instance();
    // Bound to the stage rather than to the overlay, which must hear the keys that open it while
    // it is not shown.
    if (stage) stage->addEventListener(engine::KeyboardEvent::KEY_DOWN, this, &LeaveUi::onKeyDown);
    app.addEventListener(engine::Application::DEACTIVATE, this, &LeaveUi::onDeactivate);
    app.addEventListener(engine::Application::EXITING, this, &LeaveUi::onExiting);
    app.addEventListener(engine::Application::ACTIVATE, this, &LeaveUi::onActivate);

    setVisible(false);
    addEventListener(engine::DisplayEvents::ADDED_TO_STAGE, this, &LeaveUi::onAddedToStage);
    addEventListener(engine::DisplayEvents::REMOVED_FROM_STAGE, this, &LeaveUi::onRemovedFromStage);
}

// The stage and the application can outlive the overlay and hold listeners that point at it, so
// these are removed here. A stage that is already gone needs nothing.
LeaveUi::~LeaveUi() {
    if (auto stage = stage_.lock())
        stage->removeEventListener(engine::KeyboardEvent::KEY_DOWN, this, &LeaveUi::onKeyDown);
    auto& app = engine::Application::instance();
    app.removeEventListener(engine::Application::DEACTIVATE, this, &LeaveUi::onDeactivate);
    app.removeEventListener(engine::Application::EXITING, this, &LeaveUi::onExiting);
    app.removeEventListener(engine::Application::ACTIVATE, this, &LeaveUi::onActivate);
}

std::shared_ptr<engine::MovieClip> LeaveUi::resumePanel() const { return getChildAs<engine::MovieClip>("resume_ui"); }

std::shared_ptr<engine::MovieClip> LeaveUi::exitPanel() const { return getChildAs<engine::MovieClip>("leave_ui"); }

// Turns banner sizes into panel pixels. The thumbnail area is first scaled from the 780 by 300
// base to the 386 by 148 banner, then by the panel's ratios: at ratio 1 its width is 742 × 386 /
// 780, about 367. The thumbnail itself follows the width ratio only.
LeaveUi::BannerArea LeaveUi::bannerArea() const {
    const double wr = widthRatio_, hr = heightRatio_;
    const double kw = kBannerW / kBaseW, kh = kBannerH / kBaseH;
    return BannerArea{kBannerX * wr,     kBannerY * hr,     kBannerW * wr,     kBannerH * hr,       kThumbX * kw * wr,
                      kThumbY * kh * hr, kThumbW * kw * wr, kThumbH * kh * hr, kThumbSize * kw * wr};
}

bool LeaveUi::isHardwareKey(std::uint32_t keyCode) {
    namespace k = engine::keys;
    return keyCode == k::BACK || keyCode == k::MENU || keyCode == k::SEARCH || keyCode == k::VOLUME_UP ||
           keyCode == k::VOLUME_DOWN;
}

// Null when the root is gone or is not a `main`; callers check before use.
main* LeaveUi::gameRoot() const {
    auto root = root_.lock();
    return dynamic_cast<main*>(root.get());
}

void LeaveUi::sound(bool on) {
    if (main* root = gameRoot()) root->activateSound(on);
}

void LeaveUi::adBanner(bool visible) {
    main* root = gameRoot();
    if (root && root->adMob && root->adMob->isSupported()) root->adMob->setVisibility(visible);
}

// ---------------------------------------------------------------- the stage

void LeaveUi::onAddedToStage(engine::Event& event) {
    // Only the overlay's own arrival counts; an event with another target must not place it or
    // request the banner again.
    if (event.target() != this) return;
    setVisible(true);
    setX((stageWidth_ - panelWidth_) / 2.0);
    setY((stageHeight_ - panelHeight_) / 2.0);
    if (auto blocker = getChildByName(BLOCKER)) {
        // The sheet was drawn from the overlay's origin, which centring has just moved. A 1216
        // wide panel on a 1280 wide stage sits at x = 32, so the sheet goes to -32 to start at the
        // stage's edge again.
        blocker->setX(-x());
        blocker->setY(-y());
    }
    const BannerArea a = bannerArea();
    TallyBrook::show("horizontal", a.x, a.y, a.width, a.height, self(), a.containerX, a.containerY, a.containerWidth,
                     a.containerHeight, a.thumbnail);
    adBanner(false);
}

void LeaveUi::onRemovedFromStage(engine::Event& event) {
    if (event.target() != this) return;
    // Undoes the added handler, whichever way the overlay was closed.
    setVisible(false);
    adBanner(true);
}

void LeaveUi::prepare() {
    engine::Render::renderer().prefetch(*this);
}

void LeaveUi::addOnTop() {
    if (auto stage = stage_.lock()) stage->addChild(self());
}

// ---------------------------------------------------------------- focus

void LeaveUi::onDeactivate(engine::Event&) {
    backgroundMode = true;
    main* root = gameRoot();
    // The resume panel is skipped while the preloader runs or when a house ad caused the loss of
    // focus. With no game root nothing is spared and the panel is shown.
    const bool spared = root && (root->preloaderActive.toBool() || root->tallybrookInterstitial);
    if (!spared) displayResumeUI();
    // A house ad spares exactly one deactivation.
    if (root && root->tallybrookInterstitial) root->tallybrookInterstitial = false;
}

void LeaveUi::onActivate(engine::Event&) {
    // Coming back does not close the resume panel or restore the sound; both wait for the click on
    // the panel.
    backgroundMode = false;
    engine::log("onActivate");
}

void LeaveUi::onExiting(engine::Event&) { sound(false); }

void LeaveUi::displayResumeUI() {
    engine::log("[LEAVEUI] displayResumeUIonResumeUI");
    sound(false);
    // Joining the stage makes the overlay visible and places it, through onAddedToStage; the lines
    // below only choose which panel shows.
    addOnTop();
    dispatchEvent(engine::Event(EVENT_RESUME_OPEN));
    if (auto panel = exitPanel()) panel->setVisible(false);
    if (auto panel = resumePanel()) {
        panel->setVisible(true);
        // Losing focus again before the click binds the same member listener, which adds nothing,
        // so one click still closes once.
        panel->addEventListener(engine::MouseEvent::CLICK, this, &LeaveUi::onResumeClick);
    }
    resumeOn = true;
}

void LeaveUi::onResumeClick(engine::Event&) {
    dispatchEvent(engine::Event(EVENT_RESUME_CLOSE));
    if (auto panel = resumePanel()) panel->setVisible(false);
    // Leaving the stage triggers onRemovedFromStage, which hides the overlay and shows the AdMob
    // banner again.
    if (auto p = parent()) p->removeChild(self());
    resumeOn = false;
    sound(true);
}

// ---------------------------------------------------------------- keys

void LeaveUi::onKeyDown(engine::Event& event) {
    auto* key = dynamic_cast<engine::KeyboardEvent*>(&event);
    if (!key || !isHardwareKey(key->keyCode)) return;
    switch (key->keyCode) {
        case engine::keys::BACK:
            // Keeps the platform from handling Back itself, which could leave the application
            // before the question is answered.
            event.preventDefault();
            addOnTop();
            displayLeaveUI();
            break;
        case engine::keys::MENU:
            addOnTop();
            displayLeaveUI();
            break;
        case engine::keys::SEARCH:
            // Let through by isHardwareKey, but deliberately without effect.
            break;
        // Only the two volume keys get here, because isHardwareKey has turned away the keys not
        // named in it.
        default:
            sound(false);
            break;
    }
}

// Expects the overlay to be on the stage already, so both key cases call addOnTop first. The two
// panels share the overlay, so opening this one hides the resume panel and clears `resumeOn`.
void LeaveUi::displayLeaveUI() {
    dispatchEvent(engine::Event(EVENT_LEAVE_OPEN));
    if (auto panel = exitPanel()) {
        // Member listeners: binding again on a second Back or Menu adds nothing.
        if (auto yes = panel->getChildByName("leaveui_yes"))
            yes->addEventListener(engine::MouseEvent::MOUSE_DOWN, this, &LeaveUi::onYes);
        if (auto no = panel->getChildByName("leaveui_no"))
            no->addEventListener(engine::MouseEvent::MOUSE_DOWN, this, &LeaveUi::onNo);
        panel->setVisible(true);
    }
    if (auto panel = resumePanel()) panel->setVisible(false);
    resumeOn = false;
}

void LeaveUi::onYes(engine::Event&) { engine::Application::instance().exit(); }

void LeaveUi::onNo(engine::Event&) { closeOverlay(); }

void LeaveUi::closeOverlay() {
    // With no parent there is nothing to remove, and only the flag is cleared. No close event is
    // sent here, unlike in onResumeClick.
    if (auto p = parent()) p->removeChild(self());
    resumeOn = false;
}
