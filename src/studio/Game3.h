#pragma once
// The decoration screen: stickers taken from the scrolling item panel (four sticker pages and
// a page of custom-colour slots) onto the feet and adjusted with the bar `toolBar`, custom
// colours dragged onto nails, the drawer with a second set of slots. `btNext` leads to the
// result screen, `btBack` back to polish, `loadBtn` opens the slot page in load mode.

#include <array>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/DelayedCall.h"
#include "engine/display/Geometry.h"
#include "src/studio/StudioScreen.h"

namespace engine {
class Event;
class MouseEvent;
class Stage;
class Timer;
}  // namespace engine

class ItemPanel;
class Stuff;
class ToolBar;

class Game3 : public StudioScreen {
public:
    static constexpr const char* CLASS_NAME = "code.Game3";
    static constexpr double SCREEN_X = 645.95, SCREEN_Y = 338.75;
    static constexpr double REST_X = -50, REST_Y = -488.95, REST_SCALE = 1.1;
    static constexpr double FEET_X = -100, FEET_Y = -300, FEET_SCALE = 0.8;
    static constexpr double TOP_BOUND = 0;
    static constexpr double START_BOTTOM = -1600;
    static constexpr double TAP_TICK_MS = 60;
    static constexpr int TAP_TICKS = 4;          // a tap lasts fewer ticks than this
    static constexpr double TAP_TRAVEL = 10;     // and moves less than this, vertically
    static constexpr double GLIDE_CAP = 200;     // the most the panel moves in one frame
    static constexpr double ARROW_SPEED = 75;    // next_bt / prev_bt
    static constexpr double SETTLE_MS = 100;     // the delays after set-up and after a release
    static constexpr double ZOOM_SECONDS = 0.5;  // the feet's zoom, and the sticker's first half second
    static constexpr double STICKER_START_SCALE = 0.8;
    static constexpr double BAR_LOW_LIMIT = 748;  // stage y below which the bar's centre may not go
    static constexpr int LOCK_ENTRIES = 219;
    static constexpr double FREE_MARGIN = 8;  // between a zoomed nail and the panel or the stage's edge

    // One way the feet zoom for a sticker or a custom colour.
    struct Zoom {
        double scale, x, y;
    };
    // The zoom for a sticker of this item id made while the panel shows `page`.
    static Zoom stickerZoom(int itemId, int page);
    static constexpr Zoom NAIL_ZOOM{1.4, -130, -728.95};

    Game3();
    void init() override;
    // The colour machine closes: show the custom-colour slots anew when they are shown.
    void refreshfun();

    // --- state (read by tests and by the colour machine) ---
    double topBound = TOP_BOUND;
    double bottomBound = START_BOTTOM;
    double speed = 0;
    bool dragFlag = false;
    double pressY = 0;      // stage y of the last press on the panel
    double pressPoint = 0;  // the pointer's y in the panel's space at that press
    // 0 where an item id is lockable (id mod 3 = 2), else 1.
    std::array<int, LOCK_ENTRIES> lockTable{};
    bool colourDragging = false;
    int dragColour = 0;
    int dragPattern = 0;

    std::shared_ptr<ItemPanel> itemPanel() const;
    std::shared_ptr<ToolBar> toolBar() const;
    const std::shared_ptr<engine::Timer>& tapTimer() const { return tapTimer_; }
    // Whether id's item is lockable.
    bool lockable(int itemId) const { return itemId >= 0 && itemId < LOCK_ENTRIES && lockTable[itemId] == 0; }
    // The page flag "add1" … "add4" is set.
    static bool pagePaid(int page);

    // The lock marks of the page shown (open looks, then the locks of an unpaid page).
    void openallvideo();
    // Makes the sticker of item id n at the pointer (a tap on an open item).
    std::shared_ptr<Stuff> makeSticker(int itemId);

protected:
    void onDispose() override;

private:
    std::shared_ptr<engine::Timer> tapTimer_;
    std::vector<engine::DelayedCall> pending_;
    std::weak_ptr<Stuff> newSticker_;       // the sticker made last, during its first half second
    std::weak_ptr<engine::Stage> upStage_;  // where the release after a panel press is awaited
    bool followingPanel_ = false;
    int rewardPage_ = 0;
    bool listeningReward_ = false;

    std::shared_ptr<engine::MovieClip> clip(std::string_view name) const { return getChildAs<engine::MovieClip>(name); }
    std::shared_ptr<engine::MovieClip> panelFrame() const { return clip("main_panel"); }
    std::shared_ptr<engine::DisplayObject> panelChild(std::string_view name) const;
    int page() const;

    void frame1();
    // A call `ms` later that dies with the screen and is cancelled by dispose.
    void later(double ms, std::function<void()> fn);

    // Item panel scrolling.
    void onTab(engine::MouseEvent& e);
    void showTab(int tab);
    void onPanelDown(engine::MouseEvent& e);
    void onPanelMove(engine::MouseEvent& e);
    void onPanelUp(engine::MouseEvent& e);
    void onEnterFrame(engine::Event& e);
    void onNextClick(engine::MouseEvent& e);
    void onPrevClick(engine::MouseEvent& e);
    void clampPanel();
    void setArrowAlpha(std::string_view name, double alpha);
    void stopFollowingPanel();
    void stopListeningPanelUp();
    void markTabs();

    // Presses and releases anywhere on the screen.
    void onDown(engine::MouseEvent& e);
    void onUp(engine::MouseEvent& e);
    void onArrow(engine::MouseEvent& e);
    void openMachine(const std::shared_ptr<engine::MovieClip>& slot);
    void nextPage();

    // Items and stickers.
    void tapItem(const std::shared_ptr<engine::MovieClip>& item);
    void rewardedUnlock(int page);
    void onRewardEnd(engine::Event& e);
    void rewardEnd();
    void stopListeningReward();
    void stickerIntoLayer(const std::shared_ptr<Stuff>& sticker);
    void pickUp(const std::shared_ptr<engine::MovieClip>& sticker);
    // Keeps the sticker when it overlaps the skin (and gives it the bar when `withBar`), else
    // throws it away.
    void drop(const std::shared_ptr<engine::MovieClip>& sticker, bool withBar);
    // Moves a sticker left at the screen's top level into the sticker layer where it stands.
    void keepWhereItStands(const std::shared_ptr<engine::MovieClip>& sticker);
    void placeBar(const std::shared_ptr<engine::MovieClip>& sticker);
    // Returns the matrix to the stage of the feet's sticker layer once the zoom ends.
    std::optional<engine::Matrix> zoomFeet(const Zoom& zoom);
    // Where the feet stand for a zoom: its place, moved just enough that every nail stays clear
    // of the item panel and of the adjust bar's band at the foot of the stage.
    engine::Point nailsKeptFree(const Zoom& zoom) const;
    // The zoom the feet were last sent to (their place at entry until the first zoom): opening or
    // closing the drawer sends them there again, kept clear of the drawer while it is open.
    std::optional<Zoom> lastZoom_;

    // Custom colours.
    void startColourDrag(const std::shared_ptr<engine::MovieClip>& chip);
    void onCursorMove(engine::MouseEvent& e);
    // The nail that a custom colour under the cursor's hit area goes to, if any.
    static std::shared_ptr<engine::MovieClip> nailUnder(const engine::DisplayObject& hit);
    void onCursorUp(engine::MouseEvent& e);
    void endColourDrag();
};
