/*
 * Frame 75 is the end, with visiblefun17 as the scene operation.
 */
#include "src/spa/Symbol57_177.h"

#include "src/spa/Symbol21_120.h"

Symbol57_177::Symbol57_177() : SpotClip(false) { endAt(75, &Symbol21_120::visiblefun17); }
