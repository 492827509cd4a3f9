/*
 * Disposal detaches the popup's children; it makes no dispose call on them itself.
 */
#include "src/privacy/TalPopup.h"

void TalPopup::dispose() { removeChildren(); }
