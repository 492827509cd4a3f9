#pragma once
// A caption clip: one text field filled at its first frame with a key of the root's localizer
// (upper case, fitted, through the root's locTx), and the pointer set-up of its kind. Each library
// name of the family registers one with its field, key and lines (registerCaptions). Most reach
// the root as main.instanse, so they stay empty before the preloader has handed over; the store
// popup's two captions reach it as their display root.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/display/MovieClip.h"

namespace engine {
class Library;
}

class main;

class CaptionClip : public engine::MovieClip {
public:
    struct Spec {
        std::string field = "txt";
        std::string key;
        int lines = 2;
        bool handOnClip = false;          // the clip itself shows a hand cursor
        bool handOnRoot = false;          // the root is switched to button mode
        bool textIgnoresPointer = false;  // the text field lets pointer events through
        bool childrenIgnorePointer = false;
        bool viaDisplayRoot = false;    // reaches the root as its display root, not main.instanse
        bool moreGamesOnClick = false;  // a click opens the more-games link (MoreGame.more)
        bool stops = true;              // stays on its first frame
    };

    explicit CaptionClip(Spec spec);

    const Spec& spec() const { return spec_; }

    // The library name of the Play button's caption clip.
    static constexpr const char* PLAY_BUTTON = "base_background_button_807";
    // The more-games caption, which reacts on a click.
    static constexpr const char* MORE_GAMES_BUTTON = "copiebase_background_button22_504";

    // Every caption clip of the family: library name and what it shows.
    static const std::vector<std::pair<std::string, Spec>>& family();
    static void registerCaptions(engine::Library& library);

private:
    void frame1();
    void onClick(engine::Event& event);
    main* gameRoot() const;
    Spec spec_;
};
