#pragma once
// The settings button's holder ("privacyTxtMc_21"), placed on the screens that carry the
// button: its first frame asks start-up to add one settings button to it.

#include "engine/display/MovieClip.h"

class privacyTxtMc_21 : public engine::MovieClip {
public:
    privacyTxtMc_21();
};
