/*
 * Names no scene operation for its end, unlike the drop spots.
 */
#include "src/spa/Symbol34_183.h"

Symbol34_183::Symbol34_183() : SpotClip(false) { endAt(20); }
