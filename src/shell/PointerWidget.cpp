/*
 * Turns a table of library names and pointer settings into registered factories, each of which
 * builds a widget with its own copy of the settings. The widget applies them in its frame-1
 * script, not in its constructor.
 */
#include "src/shell/PointerWidget.h"

#include "engine/library/Library.h"

const std::vector<std::pair<std::string, PointerWidget::Spec>>& PointerWidget::family() {
    static const std::vector<std::pair<std::string, Spec>> table = {
        {"Symbol380_365", {false, false, false}},
        {"box副本2_338", {false, false, false}},
        {"元件10_709", {true, false, false}},
        {"元件362_48", {true, true, true}},
    };
    return table;
}

PointerWidget::PointerWidget(Spec spec) : spec_(spec) {
    addFrameScript(1, [this] { frame1(); });
}

void PointerWidget::frame1() {
    setMouseEnabled(spec_.mouseEnabled);
    setMouseChildren(spec_.mouseChildren);
    // Switches the hand on but not off: a spec without it leaves the button mode as it was.
    if (spec_.hand) setButtonMode(true);
}

void PointerWidget::registerWidgets(engine::Library& library) {
    for (const auto& [name, spec] : family()) {
        Spec s = spec;
        library.registerFactory(
            name, [s] { return std::static_pointer_cast<engine::DisplayObject>(std::make_shared<PointerWidget>(s)); });
    }
}
