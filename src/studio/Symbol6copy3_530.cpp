/*
 * Finds the machine's tubes and mixer by child name and relays each report from them, unchanged,
 * to the parent popup; it keeps no state of its own.
 */
#include "src/studio/Symbol6copy3_530.h"

#include <string>

#include "src/studio/MachineTube.h"
#include "src/studio/Symbol310_518.h"
#include "src/studio/Symbol7copy3_538.h"

Symbol6copy3_530::Symbol6copy3_530() {
    addFrameScript(1, [this] { stop(); });
}

std::shared_ptr<MachineTube> Symbol6copy3_530::tube(int k) const {
    return getChildAs<MachineTube>("s" + std::to_string(k));
}

std::shared_ptr<Symbol7copy3_538> Symbol6copy3_530::mixer() const { return getChildAs<Symbol7copy3_538>("s4"); }

// Looked up afresh on each call. The cast gives null under a parent of another type, and the
// report is then dropped.
Symbol310_518* Symbol6copy3_530::popup() const { return dynamic_cast<Symbol310_518*>(parentRaw()); }

void Symbol6copy3_530::visiblefun() {
    if (auto* p = popup()) p->visiblefun();
}

void Symbol6copy3_530::openFunNail() {
    if (auto* p = popup()) p->openFunNail();
}

void Symbol6copy3_530::endfun() {
    if (auto* p = popup()) p->endfun();
}
