#pragma once
// A caption clip: one text field filled at its first frame with a key of the root's
// localizer (upper case, fitted, through main.instanse's locTx), and the pointer set-up of
// its kind. Each library name of the family registers one with its field, key and lines.

#include <string>

#include "engine/display/MovieClip.h"

namespace engine {
class Library;
}

class CaptionClip : public engine::MovieClip {
public:
    struct Spec {
        std::string field = "txt";
        std::string key;
        int lines = 2;
        bool handOnClip = false;  // the clip itself shows a hand cursor
        bool handOnRoot = false;  // the root is switched to button mode
        bool stops = true;        // stays on its first frame
    };

    explicit CaptionClip(Spec spec);

    // The library name of the Play button's caption clip.
    static constexpr const char* PLAY_BUTTON = "base_background_button_807";
    static void registerCaptions(engine::Library& library);

private:
    void frame1();
    Spec spec_;
};
