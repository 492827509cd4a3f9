/*
 * Fills a localizer from one text file per language and keeps it as a single lazily made table.
 * The constructor walks the game's entry table, picks the language, then sets the English reserve;
 * INS() runs it on first use.
 */
#include "src/tallybrook/localization/LocTALLYBROOK.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "src/localization/LocalizationGAMETITLE.h"

namespace {
std::unique_ptr<LocTALLYBROOK>& sharedSlot() {
    static std::unique_ptr<LocTALLYBROOK> shared;
    return shared;
}
}  // namespace

LocTALLYBROOK::LocTALLYBROOK() : LocalizationTal(3, MENU_ALIGNMENT_CENTER) {
    // Same entries, order, flags and codes as the game's table, so both share one choice.
    for (const auto& info : LocalizationGAMETITLE::entryTable())
        addLanguage(readAsset(info.suffix), info.iconLabel, info.code, info.name);
    // Needs the languages added above, since it chooses among them.
    loadCookiesOrUseOSlangOrSetDefault();
    setReserveDictionary(readAsset("EN"));
}

LocTALLYBROOK& LocTALLYBROOK::INS() {
    auto& shared = sharedSlot();
    if (!shared) shared = std::make_unique<LocTALLYBROOK>();
    return *shared;
}

bool LocTALLYBROOK::hasInstance() { return sharedSlot() != nullptr; }

// References obtained from INS() dangle after this.
void LocTALLYBROOK::dropInstanceForTests() { sharedSlot().reset(); }

std::string LocTALLYBROOK::readAsset(std::string_view suffix) {
    auto path = LocalizationGAMETITLE::assetRoot() / "strings" / ("LocTALLYBROOK_" + std::string(suffix) + ".txt");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A missing file yields empty text, so its language is still added and the later entries
        // keep their positions.
        engine::log(std::string(ERROR_PREFIX) + "strings file missing: " + path.string());
        return {};
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
