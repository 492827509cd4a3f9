/*
 * Same frames and scene operation as Symbol35_140, without the hint-hiding flag.
 */
#include "src/spa/Symbol37_148.h"

#include "src/spa/Symbol21_120.h"

Symbol37_148::Symbol37_148() : SpotClip(false) {
    soundAt(3, "scissorsso");
    endAt(18, &Symbol21_120::visiblefun4);
}
