/*
 * Writes a random sum and six candidate answers into a library clip and judges the button that is
 * pressed. The constructor finds the clip, binds one press listener to it and calls makeTask,
 * which stores the right number in `result`. A press runs from onClipPress, which reads the number
 * off the pressed button's label, to answer, which updates `state` and `errorK` and asks makeTask
 * for another sum while errors remain. After dispose the clip pointer is null, which the methods
 * that reach its parts check for.
 */
#include "src/privacy/elements/TalParentsTask.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/TextField.h"
#include "engine/library/Library.h"
#include "src/privacy/PopupValue.h"

std::function<double()> TalParentsTask::random = [] { return engine::DeviceInfo::random(); };

void TalParentsTask::resetForTests() {
    random = [] { return engine::DeviceInfo::random(); };
}

namespace {

// The whole part of `from` + `span` × a draw, kept inside the span whatever the source gives.
int draw(double from, double span) {
    // An empty source counts as a draw of 0, because calling an empty std::function would throw.
    double r = TalParentsTask::random ? TalParentsTask::random() : 0;
    if (!std::isfinite(r) || r < 0) r = 0;
    // A draw of exactly 1 would give the number just past the range: draw(0, ANSWERS) would return
    // 6, past the end of the labels array in makeTask.
    if (r >= 1) r = std::nextafter(1.0, 0.0);
    return static_cast<int>(std::floor(from + span * r));
}

std::shared_ptr<engine::TextField> labelOf(const std::shared_ptr<engine::DisplayObject>& button) {
    auto box = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(button);
    return box ? box->getChildAs<engine::TextField>("txt") : nullptr;
}

}  // namespace

TalParentsTask::TalParentsTask() {
    if (engine::Library* lib = engine::Library::shared()) mc = lib->createAs<engine::MovieClip>("McParentsTask");
    if (!mc) {
        engine::log("\t!!!\t[TalParentsTask] no clip McParentsTask");
        mc = std::make_shared<engine::MovieClip>();
    }
    mc->setName("mc");
    addChild(mc);
    if (auto wrong = field("txt_wrong")) wrong->setVisible(false);
    for (const char* name : {"txt_task", "txt_X", "txt_wrong"})
        if (auto f = field(name)) f->setMouseEnabled(false);
    press_ = mc->addEventListener(engine::MouseEvent::MOUSE_DOWN, this, &TalParentsTask::onClipPress);
    listening_ = true;
    makeTask();
}

TalParentsTask::~TalParentsTask() {
    if (listening_ && mc) mc->removeEventListener(press_);
}

std::shared_ptr<engine::TextField> TalParentsTask::field(const char* name) const {
    return mc ? mc->getChildAs<engine::TextField>(name) : nullptr;
}

void TalParentsTask::setVersion(int version) {
    if (version == 1 || version == 2) version_ = version;
    makeTask();
}

void TalParentsTask::makeTask() {
    auto task = field("txt_task");
    auto x = field("txt_X");
    int wrongLow = 0, wrongSpan = 100;
    if (version_ == 2) {
        const int b = draw(11, 50);
        // Drawn from b upwards, so the difference shown is not negative: b = 36 and a draw of 0.5
        // give a = 55, shown as "55 - X = 19".
        const int a = draw(b, 39);
        result = b;
        if (task) task->setText(std::to_string(a) + " - X = " + std::to_string(a - b));
        if (x) x->setText("X=?");
        if (task && x) task->setY(x->y() - 70);
        wrongLow = 11;
        wrongSpan = 89;
    } else {
        const int a = draw(1, 9);
        const int b = draw(1, 9);
        result = a * b;
        if (task) task->setText(std::to_string(a) + " x " + std::to_string(b) + " = ");
        if (x) x->setText("");
        if (task && x) task->setY(x->y() - 35);
    }
    std::shared_ptr<engine::TextField> labels[ANSWERS];
    for (int i = 0; i < ANSWERS; ++i) {
        labels[i] = mc ? labelOf(mc->getChildByName("b" + std::to_string(i))) : nullptr;
        // Drawn even when the button is missing, so a task takes nine draws whatever the clip
        // holds: two for the sum, six here, one for the place of the answer.
        const int shown = draw(wrongLow, wrongSpan);
        if (labels[i]) {
            // The press must land on the button: onClipPress looks for a "txt" inside the target
            // and would find none in the label itself.
            labels[i]->setMouseEnabled(false);
            labels[i]->setText(std::to_string(shown));
        }
    }
    // Written last, over one of the wrong numbers. Another button may show the same number by
    // chance; answer compares numbers, not buttons, so either one solves the task.
    if (auto& right = labels[draw(0, ANSWERS)]) right->setText(std::to_string(result));
}

void TalParentsTask::onClipPress(engine::Event& event) {
    auto target = event.targetAs<engine::DisplayObject>();
    auto label = labelOf(target);
    if (!label) return;
    const double d = PopupValue::parseNumber(label->text());
    if (!std::isfinite(d)) return;
    answer(PopupValue::toWhole(d));
}

void TalParentsTask::answer(int number) {
    if (number == result) {
        state = SOLVED;
        return;
    }
    // With errorMax 2 the first wrong answer gives 1 < 2, so WRONG and a new task; the second
    // gives FAILED and the sum stays. The cap keeps the count in the range setPopupProperty
    // accepts.
    if (errorK < MAX_ERRORS) ++errorK;
    if (errorK < errorMax) {
        state = WRONG;
        if (auto wrong = field("txt_wrong")) wrong->setVisible(true);
        makeTask();
    } else {
        state = FAILED;
    }
}

int TalParentsTask::buttonNumber(int index) const {
    auto label = mc ? labelOf(mc->getChildByName("b" + std::to_string(index))) : nullptr;
    return label ? PopupValue::toWhole(PopupValue::parseNumber(label->text())) : -1;
}

void TalParentsTask::dispose() {
    if (listening_ && mc) mc->removeEventListener(press_);
    // Cleared so that the destructor does not remove the listener a second time.
    listening_ = false;
    if (mc) {
        removeChild(mc);
        mc.reset();
    }
    TalEf::dispose();
}

bool TalParentsTask::setPopupProperty(std::string_view name, const engine::Value& value) {
    if (name == "version") {
        setVersion(PopupValue::toWhole(value));
        return true;
    }
    if (name == "errorK" || name == "errorMax") {
        if (auto count = PopupValue::wholeIn(value, 0, MAX_ERRORS))
            (name == "errorK" ? errorK : errorMax) = *count;
        else
            engine::log("\t!!!\t[TalParentsTask] " + std::string(name) + " out of range: " + PopupValue::toText(value));
        return true;
    }
    // Only compared, never counted with: any whole number will do.
    int* field = name == "state" ? &state : name == "result" ? &result : nullptr;
    if (field) {
        *field = PopupValue::toWhole(value);
        return true;
    }
    return TalEf::setPopupProperty(name, value);
}

bool TalParentsTask::getPopupProperty(std::string_view name, engine::Value& out) const {
    const int* field = name == "state"      ? &state
                       : name == "result"   ? &result
                       : name == "errorK"   ? &errorK
                       : name == "errorMax" ? &errorMax
                                            : nullptr;
    if (field) {
        out = double(*field);
        return true;
    }
    return TalEf::getPopupProperty(name, out);
}
