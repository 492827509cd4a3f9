#pragma once
// The cross-promotion client's string table: three captions in the game's 27 language
// entries, read from <asset root>/strings/LocTALLYBROOK_<suffix>.txt, with the English
// reserve. It shares the game's saved choice and chooses again each time the more-games
// panel or the house interstitial is shown, so a change in the game's picker reaches
// these captions from the next showing on.

#include <string>
#include <string_view>

#include "src/tallybrook/localization/LocalizationTal.h"

class LocTALLYBROOK : public LocalizationTal {
public:
    static constexpr const char* IDS_TR_NEW = "IDS_TR_NEW";
    static constexpr const char* IDS_TR_INSTALL = "IDS_TR_INSTALL";
    static constexpr const char* IDS_TR_MORE_GAMES = "IDS_TR_MORE_GAMES";

    LocTALLYBROOK();

    // The one table, made on the first call.
    static LocTALLYBROOK& INS();
    static LocTALLYBROOK& instance() { return INS(); }
    static bool hasInstance();
    static void dropInstanceForTests();

    // Raw bytes of an entry's strings asset; empty (and logged) when it cannot be read.
    static std::string readAsset(std::string_view suffix);
};
