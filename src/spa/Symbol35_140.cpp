/*
 * Differs from Symbol37_148 only in the flag that hides the hint.
 */
#include "src/spa/Symbol35_140.h"

#include "src/spa/Symbol21_120.h"

Symbol35_140::Symbol35_140() : SpotClip(false) {
    soundAt(3, "scissorsso");
    endAt(18, &Symbol21_120::visiblefun4, true);
}
