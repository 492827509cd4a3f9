#pragma once
// The pause, resume and exit overlay. It follows the application's focus and the hardware keys:
// after a deactivation (unless an ad, a prompt, the preloader or a house ad has the screen) it
// shows the resume panel, which waits for a tap before sound comes back; Back and Menu show the
// exit panel, whose Yes ends the app and No closes the overlay without touching sound. While it
// is on the stage it carries the cross-promotion banner in its panel and hides the ad banner.
//
// The library clip "LeaveUi" holds the two 800 × 480 panels `resume_ui` and `leave_ui`; both are
// scaled to the panel size (95 % of the stage's width by default).
//
// Keys come from the stage's KEY_DOWN at the default priority, so the cross-promotion client's
// handler (priority 100) can stop Back and Menu first while its more-games panel closes. Only
// hardware keys (Back, Menu, Search, volume) are handled; other keyboard input is ignored.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/MovieClip.h"

namespace engine {
class Stage;
}

class main;

class LeaveUi : public engine::MovieClip {
public:
    static constexpr const char* LIBRARY_NAME = "LeaveUi";
    static constexpr const char* EVENT_RESUME_OPEN = "LEAVEUI_RESUME_OPEN";
    static constexpr const char* EVENT_LEAVE_OPEN = "LEAVEUI_LEAVE_OPEN";
    static constexpr const char* EVENT_RESUME_CLOSE = "LEAVEUI_RESUME_CLOSE";
    static constexpr int DESIGN_WIDTH = 800;
    static constexpr int DESIGN_HEIGHT = 480;

    // Where the cross-promotion banner goes, in the overlay's own space.
    struct BannerArea {
        double x, y, width, height;
        double containerX, containerY, containerWidth, containerHeight, thumbnail;
    };

    LeaveUi(const std::shared_ptr<engine::Stage>& stage, const std::shared_ptr<engine::DisplayObject>& root,
            int panelWidth = 0, int panelHeight = 0);
    ~LeaveUi() override;

    bool resumeOn = false;        // the resume panel is open
    bool backgroundMode = false;  // from a deactivation to the next activation

    int panelWidth() const { return panelWidth_; }
    int panelHeight() const { return panelHeight_; }
    double widthRatio() const { return widthRatio_; }
    double heightRatio() const { return heightRatio_; }
    BannerArea bannerArea() const;

    std::shared_ptr<engine::MovieClip> resumePanel() const;
    std::shared_ptr<engine::MovieClip> exitPanel() const;

    // Whether the overlay handles `keyCode` at all (Back, Menu, Search and the volume keys).
    static bool isHardwareKey(std::uint32_t keyCode);

    // The sheet under the panels that covers the stage.
    static constexpr const char* BLOCKER = "blocker";

    // Has the panels' pictures made ahead, so the overlay shows at once when focus goes.
    void prepare();

private:
    void onKeyDown(engine::Event& event);
    void onDeactivate(engine::Event& event);
    void onActivate(engine::Event& event);
    void onExiting(engine::Event& event);
    void onAddedToStage(engine::Event& event);
    void onRemovedFromStage(engine::Event& event);
    void onResumeClick(engine::Event& event);
    void onYes(engine::Event& event);
    void onNo(engine::Event& event);

    void displayResumeUI();
    void displayLeaveUI();
    void addOnTop();
    void closeOverlay();
    // The root as the game's root object, when it is one.
    main* gameRoot() const;
    void sound(bool on);
    void adBanner(bool visible);

    std::weak_ptr<engine::Stage> stage_;
    std::weak_ptr<engine::DisplayObject> root_;
    int panelWidth_ = 0;
    int panelHeight_ = 0;
    double widthRatio_ = 1;
    double heightRatio_ = 1;
    int stageWidth_ = 0;
    int stageHeight_ = 0;
};
