/*
 * Hands its end at frame 13 to visiblefun10, step 10's own operation.
 */
#include "src/spa/Symbol48_187.h"

#include "src/spa/Symbol21_120.h"

Symbol48_187::Symbol48_187() : SpotClip(false) { endAt(13, &Symbol21_120::visiblefun10); }
