#pragma once
// The parents' task (prefix "prtask", clip "McParentsTask": `txt_task`, `txt_X`,
// `txt_wrong`, answer buttons "b0" to "b5" each with `txt`): a sum a grown-up solves by
// pressing the button with the answer. Version 1 multiplies two digits, version 2 asks for
// the X of a subtraction. A wrong answer shows a new task until `errorMax` wrong answers.
// It writes no global value; scripts read `state`.

#include <functional>
#include <memory>

#include "engine/core/EventDispatcher.h"
#include "src/privacy/elements/TalEf.h"

namespace engine {
class TextField;
}

class TalParentsTask : public TalEf {
public:
    static constexpr int UNANSWERED = -1, SOLVED = 1, WRONG = 2, FAILED = 3;
    static constexpr int ANSWERS = 6;
    // The wrong-answer counts a description may set (errorK, errorMax); any other is logged
    // and not taken.
    static constexpr int MAX_ERRORS = 1000;

    // Uniform in [0, 1); the device's generator unless a test puts its own.
    static std::function<double()> random;
    static void resetForTests();

    TalParentsTask();
    ~TalParentsTask() override;

    std::shared_ptr<engine::MovieClip> mc;
    int state = UNANSWERED;
    int result = 0;
    int errorK = 0;
    int errorMax = 2;
    int version() const { return version_; }

    // 1 multiplication, 2 subtraction, any other value keeps the kind; a new task each time.
    void setVersion(int version);
    void makeTask();
    // Judges the number of an answer button.
    void answer(int number);
    // The numbers on the answer buttons (−1 for a missing one).
    int buttonNumber(int index) const;

    void dispose() override;
    bool setPopupProperty(std::string_view name, const engine::Value& value) override;
    bool getPopupProperty(std::string_view name, engine::Value& out) const override;

private:
    void onClipPress(engine::Event& event);
    std::shared_ptr<engine::TextField> field(const char* name) const;

    int version_ = 1;
    engine::ListenerHandle press_;
    bool listening_ = false;
};
