/*
 * Halts on both frames and starts the burst's sound through the popup class's static helper.
 */
#include "src/studio/Symbol365_539.h"

#include "src/studio/Symbol310_518.h"

Symbol365_539::Symbol365_539() {
    addFrameScript(1, [this] { stop(); });
    addFrameScript(2, [this] {
        stop();
        Symbol310_518::playSound("starmc");
    });
}

void Symbol365_539::restart() {
    gotoAndStop(1);
    gotoAndStop(2);
}
