/*
 * Halts on frame 1 and switches off mouse input for the picture and its children.
 */
#include "src/spa/Symbol17copy3_205.h"

Symbol17copy3_205::Symbol17copy3_205() {
    addFrameScript(1, [this] {
        stop();
        if (auto tool = getChildAs<engine::DisplayObjectContainer>("zoomtool")) {
            tool->setMouseEnabled(false);
            tool->setMouseChildren(false);
        }
    });
}
