/*
 * Loads a fixed table of languages from files into a localizer and keeps one shared instance in
 * step with choices made in another instance's picker. Construction reads all the files, then
 * picks the language, then fills the reserve, so the asset root has to be set before the first
 * table is made.
 */
#include "src/localization/LocalizationGAMETITLE.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"

namespace {

std::filesystem::path& assetRootSlot() {
    static std::filesystem::path root = "assets";
    return root;
}

// Empty until INS() fills it; chosenInPicker looks here without creating the table.
std::unique_ptr<LocalizationGAMETITLE>& sharedSlot() {
    static std::unique_ptr<LocalizationGAMETITLE> shared;
    return shared;
}

}  // namespace

const std::array<LocalizationGAMETITLE::EntryInfo, LocalizationGAMETITLE::kEntryCount>&
LocalizationGAMETITLE::entryTable() {
    // Row order carries meaning: the first row is the fallback and the reserve, and the later of
    // two rows sharing a code wins when only the code is known, so "EN" alone gives en_uk and "AR"
    // gives ar.
    static const std::array<EntryInfo, kEntryCount> table{{
        {"EN", "en_us", "EN", "english"},   {"UK", "en_uk", "EN", "english"},    {"RU", "ru", "RU", "русский"},
        {"FR", "fr", "FR", "français"},     {"AR", "es_ar", "AR", "español"},    {"MX", "es_mx", "MX", "español"},
        {"BR", "br", "BR", "português"},    {"PT", "pt", "PT", "português"},     {"NL", "nl", "NL", "nederlands"},
        {"ZH", "zh", "ZH", "中文"},         {"DE", "de", "DE", "deutsch"},       {"ES", "es", "ES", "español"},
        {"IT", "it", "IT", "italiano"},     {"JA", "ja", "JA", "日本語"},        {"PL", "pl", "PL", "język polsk"},
        {"SV", "sv", "SV", "svenska"},      {"TR", "tr", "TR", "türkçe"},        {"KO", "ko", "KO", "한국어"},
        {"ARA", "ar", "AR", "العربية"},     {"MS", "ms", "MS", "bahasa Melayu"}, {"TH", "th", "TH", "ไทย"},
        {"DA", "da", "DA", "dansk"},        {"FI", "fi", "FI", "suomi"},         {"HU", "hu", "HU", "magyar"},
        {"NB", "nb", "NB", "norsk bokmål"}, {"HI", "hi", "HI", "हिन्दी, हिंदी"},   {"CS", "cs", "CS", "čeština"},
    }};
    return table;
}

const std::array<const char*, 29>& LocalizationGAMETITLE::usedKeys() {
#define VAY_GAMETITLE_KEY_ITEM(k) k,
    // A key list longer than 29 would not compile, but a shorter one would leave null pointers at
    // the end.
    static const std::array<const char*, 29> keys{{VAY_GAMETITLE_USED_KEYS(VAY_GAMETITLE_KEY_ITEM)}};
#undef VAY_GAMETITLE_KEY_ITEM
    return keys;
}

LocalizationGAMETITLE::LocalizationGAMETITLE() : Localization(2, MENU_ALIGNMENT_LEFT) {
    std::string reserve;
    for (const EntryInfo& info : entryTable()) {
        // A missing file gives an empty asset; the entry is still added, and its keys are answered
        // by the reserve.
        std::string asset = readAsset(info.suffix);
        if (&info == &entryTable().front()) reserve = asset;
        addLanguage(asset, info.iconLabel, info.code, info.name);
    }
    loadCookiesOrUseOSlangOrSetDefault();
    setReserveDictionary(reserve);
}

LocalizationGAMETITLE& LocalizationGAMETITLE::INS() {
    auto& shared = sharedSlot();
    if (!shared) shared = std::make_unique<LocalizationGAMETITLE>();
    return *shared;
}

// Destroys the table, so references from earlier INS() calls must not be used afterwards.
void LocalizationGAMETITLE::dropInstanceForTests() { sharedSlot().reset(); }

void LocalizationGAMETITLE::follow(const LocLanguage& entry) {
    // Looks for this table's own entry with the same label and code; without a match the language
    // stays as it is.
    for (const Entry& mine : languages())
        if (mine->iconLabel == entry.iconLabel && mine->short_ == entry.short_) {
            changeLanguage(mine);
            return;
        }
}

void LocalizationGAMETITLE::chosenInPicker(const Entry& entry) {
    auto& shared = sharedSlot();
    // The shared table's own picker has already switched it, hence the comparison with `this`.
    if (entry && shared && shared.get() != this) shared->follow(*entry);
}

void LocalizationGAMETITLE::setAssetRoot(std::filesystem::path root) { assetRootSlot() = std::move(root); }

const std::filesystem::path& LocalizationGAMETITLE::assetRoot() { return assetRootSlot(); }

std::string LocalizationGAMETITLE::readAsset(std::string_view suffix) {
    std::filesystem::path path = assetRoot() / "strings" / ("LocalizationGAMETITLE_" + std::string(suffix) + ".txt");
    // Binary mode keeps the CR at the end of each line, which the dictionary parser counts on when
    // it drops the last character.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::log(std::string(ERROR_PREFIX) + "strings file missing: " + path.string());
        return {};
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
