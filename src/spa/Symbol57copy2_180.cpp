/*
 * Can serve several steps because its end names no step's operation.
 */
#include "src/spa/Symbol57copy2_180.h"

Symbol57copy2_180::Symbol57copy2_180() : SpotClip(false) { endAt(50); }
