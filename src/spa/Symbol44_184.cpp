/*
 * Gives its end frame alone, with no scene operation to call.
 */
#include "src/spa/Symbol44_184.h"

Symbol44_184::Symbol44_184() : SpotClip(false) { endAt(33); }
