#pragma once
// What the digit keypad and the grid of age buttons share: a library clip of buttons that
// each carry a `txt` label, the entry field `txt_age`, the entry of at most two digits and
// its check (`correctValue` 1 for an age from 1 to 99). Set-up runs when the element first
// joins the stage. It writes no global value; scripts read `userAge` and `correctValue`.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "src/privacy/elements/TalEf.h"

namespace engine {
class TextField;
}

class TalAgeInput : public TalEf {
public:
    static constexpr std::uint32_t ENTRY_COLOR = 0xCBCBCB;
    static constexpr std::uint32_t WRONG_COLOR = 0xFF0000;

    explicit TalAgeInput(std::string clipName);
    ~TalAgeInput() override;

    int correctValue = 0;
    int yearUser = -1;
    int adultAge = 18;
    int newestYear = 2018;
    std::shared_ptr<engine::MovieClip> mc;

    int userAge() const;
    const std::string& entry() const { return entry_; }
    void setAgeAdult(int age);
    // Takes the text on the entry field and checks it.
    void updateDisplay();

    void dispose() override;
    bool setPopupProperty(std::string_view name, const engine::Value& value) override;
    bool getPopupProperty(std::string_view name, engine::Value& out) const override;

protected:
    // Labels and listens to the clip's buttons; false stops set-up.
    virtual bool setUpButtons() = 0;
    // The back button's press.
    virtual void back() = 0;
    // What the entry field shows for the entry.
    virtual std::string shownEntry() const { return entry_; }
    // Labels the clip's button of that name and calls `onPress` with its label on each press.
    // False when the clip has no such button.
    bool listenButton(const std::string& name, const std::string& label,
                      std::function<void(const std::string& label)> onPress);

    std::string entry_;

private:
    void setUp();
    void releaseListeners();

    std::string clipName_;
    std::shared_ptr<engine::TextField> txtAge_;
    std::vector<std::pair<std::weak_ptr<engine::DisplayObject>, engine::ListenerHandle>> listening_;
    engine::ListenerHandle added_;
    bool addedListening_ = false;
    bool setUp_ = false;
};
