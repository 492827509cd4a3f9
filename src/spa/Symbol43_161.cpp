/*
 * Passes true to SpotClip, where the other spots here pass false.
 */
#include "src/spa/Symbol43_161.h"

Symbol43_161::Symbol43_161() : SpotClip(true) { endAt(100); }
