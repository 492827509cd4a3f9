/*
 * Frame 30 is the end, with visiblefun11 as the scene operation.
 */
#include "src/spa/Symbol54_169.h"

#include "src/spa/Symbol21_120.h"

Symbol54_169::Symbol54_169() : SpotClip(false) { endAt(30, &Symbol21_120::visiblefun11); }
