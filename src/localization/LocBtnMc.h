#pragma once
// One flag button of the language picker's grid (library clip "LocBtnMc"): frame 1 normal,
// frame 2 highlighted; `txt` the entry's name, `msk` the area that takes the pointer, `flag`
// the entry's flag. It carries its language entry.

#include <memory>

#include "engine/display/MovieClip.h"
#include "src/localization/LocLanguage.h"

class LocBtnMc : public engine::MovieClip {
public:
    std::shared_ptr<const LocLanguage> entry;

    // Only `msk` takes the pointer: the name and the flag lie over it without catching it.
    void childrenReady() override;
    // Makes a child transparent to the pointer (the picker's box uses it for its flag and name).
    static void passPointerThrough(const std::shared_ptr<engine::DisplayObject>& child);
    // Shows frame 2 (pointer over) or 1, going there only when not already on it.
    void highlight(bool on);
};
