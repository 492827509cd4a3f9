#pragma once
// The language picker on the headless host: the game's library with the picker's classes,
// either with the root (the picker in its holder on the start screen) or bare, with a string
// table made by the test and its picker put on the stage by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Geometry.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "src/localization/LocBtnMc.h"
#include "src/localization/McComboBox.h"
#include "src/localization/RegisterPicker.h"
#include "tests/support/GameHarness.h"

inline GameHarness::Options pickerOptions(bool withRoot) {
    GameHarness::Options o;
    o.addRoot = withRoot;
    o.registerExtra = [](engine::Library& library) { registerPickerClasses(library); };
    return o;
}

// The picker a localizer built (null when it has none). Asking redraws the localizer's fields.
inline std::shared_ptr<McComboBox> pickerOf(Localization& loc) {
    return std::dynamic_pointer_cast<McComboBox>(loc.mcComboBox());
}

inline std::shared_ptr<engine::MovieClip> flagOf(const engine::DisplayObjectContainer& clip) {
    return clip.getChildAs<engine::MovieClip>("flag");
}

inline std::shared_ptr<engine::TextField> txtOf(const engine::DisplayObjectContainer& clip) {
    return clip.getChildAs<engine::TextField>("txt");
}

// Pointer moves and clicks at points of display objects, each delivered with the next frame.
class PointerDriver {
public:
    explicit PointerDriver(GameHarness& game) : game_(game) {}

    // The middle of the closed box.
    void overBox(const McComboBox& picker) { moveTo(picker, {102, 24}); }
    // The middle of a flag button's pointer area.
    void overButton(const LocBtnMc& button) { moveTo(*button.getChildByName("msk"), {85, 22}); }
    // A spot of the stage far from the picker.
    void away() { game_.host().pointerMove(1200, 120); }
    void clickButton(const LocBtnMc& button) {
        const engine::Point p = button.getChildByName("msk")->localToGlobal({85, 22});
        game_.host().pointerDown(p.x, p.y);
        game_.host().pointerUp(p.x, p.y);
    }
    void step(int n = 1) { game_.frames(n); }

private:
    void moveTo(const engine::DisplayObject& o, engine::Point local) {
        const engine::Point p = o.localToGlobal(local);
        game_.host().pointerMove(p.x, p.y);
    }
    GameHarness& game_;
};
