#pragma once
// The birth-year scroller (prefix "scroll", clip "McScroll" with `txt`, `btnUp`, `btnDown`):
// three years in a column, dragged or stepped with the arrows. Until the first move the
// middle line is a "---" marker between the adult year and the year after it. It writes no
// global value; scripts read `userAge`, `yearUser` and `yearMoved`.

#include <memory>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "src/privacy/elements/TalEf.h"

namespace engine {
class Stage;
class TextField;
}  // namespace engine

class TalScroll : public TalEf {
public:
    static constexpr int DRAG_STEP = 21;  // pixels, or arrow frames × ARROW_SPEED
    static constexpr int ARROW_SPEED = 3;
    static constexpr int IDLE = 999, DRAGGING = 0, UP_HELD = -1, DOWN_HELD = 1;
    // The adult ages a description may give; any other is logged and not taken.
    static constexpr int MIN_AGE_ADULT = 0, MAX_AGE_ADULT = 150;

    TalScroll();
    ~TalScroll() override;

    bool yearMoved = false;
    int yearUser = -1;
    int adultAge = 18;
    int newestYear = 2018;
    std::shared_ptr<engine::MovieClip> mc;

    int userAge() const { return newestYear - yearUser; }
    void setAgeAdult(int age);
    // −1 one year earlier, +1 one year later.
    void move(int step);
    int pressState() const { return pressState_; }
    // The lines shown.
    std::string shownText() const;

    void dispose() override;
    bool setPopupProperty(std::string_view name, const engine::Value& value) override;
    bool getPopupProperty(std::string_view name, engine::Value& out) const override;

private:
    void setUp();
    void showNeutral();
    void showNormal();
    void show(const std::string& lines);
    void onFrame();
    double pointerY() const;
    void releaseListeners();

    std::shared_ptr<engine::TextField> txt_;
    std::weak_ptr<engine::Stage> stage_;
    std::vector<std::pair<std::weak_ptr<engine::DisplayObject>, engine::ListenerHandle>> listening_;
    engine::ListenerHandle added_;
    bool addedListening_ = false;
    bool setUp_ = false;
    int pressState_ = IDLE;
    double refY_ = 0;
    int acc_ = 0;
};
