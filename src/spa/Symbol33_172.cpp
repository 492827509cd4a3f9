/*
 * One clip serves two steps by ending twice, each end naming a different scene operation.
 */
#include "src/spa/Symbol33_172.h"

#include "src/spa/Symbol21_120.h"

Symbol33_172::Symbol33_172() : SpotClip(false) {
    endAt(20, &Symbol21_120::autovisiblefun1);
    endAt(27, &Symbol21_120::visiblefun3, true);
}
