#pragma once
// The foot-spa scene `cleanbg`: a client's two feet get eighteen treatments in a fixed order,
// each with the one tool the tray offers next. Drop tools are let go on their spots; rub tools
// are moved over them until the progress bar `loader` reaches the step's threshold. Steps 7 to
// 10 run twice, first on the left foot, then on the right. The scene keeps no score and stores
// nothing; every visit starts afresh on its first frame.
//
// Its child clips (spots, timers) call the operations below when their animations end.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/display/MovieClip.h"

namespace engine {
class Event;
}

class main;
class SpotClip;
struct RubRule;

class Symbol21_120 : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol21_120";
    static constexpr double PANEL_OUT_X = -400;
    static constexpr double DONE_X = 1171;
    static constexpr double SLIDE_SECONDS = 1;
    static constexpr double PLATE_SHOWN_Y = 700;
    static constexpr double PLATE_GONE_Y = 1800;

    Symbol21_120();
    ~Symbol21_120() override;

    // --- state ---
    int nxtVar = 1;                               // the current step, the one tool that may be picked; 19 when finished
    int str = 1;                                  // the tool in use, from the picked item's name
    int legcount = 0;                             // 0 on the left foot's pass of steps 7 to 10, then 1
    int movecnt = 1;                              // pointer moves of rub steps; never reset between steps
    std::shared_ptr<engine::MovieClip> dummy_mc;  // the tool in use (always `obj`), or none

    // --- operations the child clips call ---
    void autovisiblefun1();
    void autovisiblefun11();
    void visiblefun3();
    void visiblefun4();
    void visiblefun10();
    void visiblefun11();
    void visiblefun17();
    void visiblefun();

    // --- the sequence ---
    void level2();
    void startFun();
    void comFun();
    void finalfun();

    // --- pointer handlers ---
    void itemfun1(engine::Event& event);
    void itemfuns1(engine::Event& event);
    void itemmovefuns(engine::Event& event);
    void donefun(engine::Event& event);
    void backfun(engine::Event& event);

    // Placed children by instance name: of the scene, of the feet layer `leg`, and the zoomed
    // foot of the current pass.
    std::shared_ptr<engine::MovieClip> clip(std::string_view name) const;
    std::shared_ptr<engine::MovieClip> legClip(std::string_view name) const;
    std::shared_ptr<engine::MovieClip> passFoot() const;
    std::shared_ptr<engine::DisplayObject> legChild(std::string_view name) const;
    // The spots a step works, in the order they are tried.
    std::vector<std::shared_ptr<engine::MovieClip>> spotsOf(int step, bool rubbing = false) const;

private:
    void frame1();
    void onRemovedFromStage(engine::Event& event);
    main* rootObject() const;

    void slidePanel(double x, bool armWhenIn);
    void slideInAndArm();
    // The pictures the step about to be offered shows first (its spots' frames, the rub
    // loader) are made while the tray slides in rather than when the child starts.
    void prepareStep();
    void startTimer2();
    void showPickHints();
    void showSpotHints(const std::vector<std::shared_ptr<engine::MovieClip>>& spots, bool visible, int onlyAt = 0);
    // The tool in the finger again, following the pointer; `rubbing` picks the handler.
    void toolBack(bool rubbing);
    // The tool let go: hidden, no longer following, its release handler gone.
    void releaseTool();
    void raise(const std::shared_ptr<engine::DisplayObject>& child);
    // The tool on top, with the back button above it so that it can still be pressed.
    void raiseTool();
    std::shared_ptr<engine::MovieClip> toolLook() const;

    void dropStep1();
    // The overgrown nail tips of one foot (place31..35 left, place36..310 right): hidden while
    // that foot's sock is on, so they never show through it.
    void showNailTips(bool leftFoot, bool visible);
    void dropStep7();
    void dropStep12();
    // A drop spot that played to its end: the tool comes back while a spot of the step is idle.
    void dropSpotDone(int idleFrame);
    void workSpot(const RubRule& rule, const std::shared_ptr<engine::MovieClip>& spot,
                  const std::shared_ptr<engine::MovieClip>& loader);
    void endRub(const RubRule& rule);
    void later(double ms, void (Symbol21_120::*fn)());

    std::weak_ptr<engine::DisplayObject> root_;
    std::vector<std::shared_ptr<engine::MovieClip>> dropSpots_;
    std::vector<std::shared_ptr<engine::MovieClip>> rubSpots_;
};
