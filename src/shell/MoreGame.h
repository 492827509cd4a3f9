#pragma once
// The more-games link as the more-games caption calls it: the root's btnLinkHandler, reached as
// main.instanse, without an event (so nothing stops propagating). The text is ignored.

#include <string_view>

#include "engine/BuildSettings.h"

class MoreGame {
public:
    static void more(std::string_view text = buildsettings::kWebHost);
};
