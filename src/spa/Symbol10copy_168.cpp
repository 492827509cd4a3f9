/*
 * The rub bar ends the step, so no operation is passed.
 */
#include "src/spa/Symbol10copy_168.h"

Symbol10copy_168::Symbol10copy_168() : SpotClip(false) { endAt(50); }
