/*
 * Tests the game's localization object against the real strings files: its language table, the
 * choice made at construction, the shared instance and the text behind each key. The constructor
 * reads the saved choice and the device language, picks an entry and saves it again, so tests set
 * up both before they build an object. Constructing a second object after restart() stands for the
 * next start of the game. The shared instance outlives single objects, so the fixture drops it
 * around each test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "src/localization/LocalizationGAMETITLE.h"
#include "tests/localization/LocalizerFixture.h"

namespace {

class GameTitleTest : public LocalizerFixture {
protected:
    // The base fixture goes first, then the asset root, since constructing a localization reads
    // the strings files. Dropping the shared instance makes the next INS() or instance() build one
    // from this test's saved choice.
    void SetUp() override {
        LocalizerFixture::SetUp();
        LocalizationGAMETITLE::setAssetRoot(std::string(VAY_SOURCE_DIR) + "/assets");
        LocalizationGAMETITLE::dropInstanceForTests();
    }
    // Undoes the setup in reverse, so the shared instance is gone before the base fixture cleans
    // up.
    void TearDown() override {
        LocalizationGAMETITLE::dropInstanceForTests();
        LocalizerFixture::TearDown();
    }
    // Throws rather than returning an empty entry, so a mistyped label fails the test at once
    // instead of being passed on to changeLanguage.
    static const Localization::Entry& entryByIcon(Localization& loc, const std::string& icon) {
        for (const auto& e : loc.languages())
            if (e->iconLabel == icon) return e;
        throw std::runtime_error("no entry " + icon);
    }
};

TEST_F(GameTitleTest, HasTheTwentySevenEntriesInOrder) {
    LocalizationGAMETITLE loc;
    const auto& table = LocalizationGAMETITLE::entryTable();
    // An assertion, because the loop below indexes the language list by the size of the table and
    // must not run past its end.
    ASSERT_EQ(loc.languages().size(), 27u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(loc.languages()[i]->iconLabel, table[i].iconLabel);
        EXPECT_EQ(loc.languages()[i]->short_, table[i].code);
        EXPECT_EQ(loc.languages()[i]->long_, table[i].name);
        EXPECT_FALSE(loc.languages()[i]->strFile.empty()) << table[i].suffix;
    }
    // The loop compares the list with the table it mirrors, so a reordered table would pass it.
    // These fixed positions pin the order itself.
    EXPECT_EQ(loc.languages()[0]->iconLabel, "en_us");
    EXPECT_EQ(loc.languages()[4]->iconLabel, "es_ar");
    EXPECT_EQ(loc.languages()[18]->long_, "العربية");
    EXPECT_EQ(loc.languages()[26]->short_, "CS");
    EXPECT_STREQ(loc.IDS_TR_PLAY, "IDS_TR_PLAY");
    EXPECT_STREQ(LocalizationGAMETITLE::IDS_TR_ADDED_TO_COINS, "IDS_TR_ADDED_TO_COINS");
}

// ---- language choice at start

struct ChoiceCase {
    const char* name;
    const char* savedCode;  // null: nothing saved
    const char* savedIcon;  // null: no flag label saved
    const char* device;
    const char* expectIcon;
};

class LanguageChoice : public GameTitleTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LanguageChoice, PicksTheEntryAndSavesIt) {
    const ChoiceCase& c = GetParam();
    setDeviceLanguage(c.device);
    // The saved values must be in place before the constructor runs. A null leaves the key unset,
    // which is a different case from saving an empty code.
    if (c.savedCode) savedChoice()["loc"] = c.savedCode;
    if (c.savedIcon) savedChoice()["locIcon"] = c.savedIcon;
    LocalizationGAMETITLE loc;
    ASSERT_TRUE(loc.currentLanguage());
    EXPECT_EQ(loc.currentLanguage()->iconLabel, c.expectIcon);
    // Both values are written back even when nothing was saved before, and the code is stored in
    // the entry's own spelling: a saved "ko" becomes the code of the chosen entry.
    EXPECT_EQ(savedChoice()["loc"], engine::Value(loc.currentLanguage()->short_));
    EXPECT_EQ(savedChoice()["locIcon"], engine::Value(c.expectIcon));
}

// Some codes belong to two entries: EN to en_us and en_uk, AR to ar and es_ar. The code alone
// gives en_uk or ar, and the saved icon label selects the other one. The label counts only if its
// entry has the saved code, so AR with es_mx still gives ar, and a label without a code is ignored
// in favour of the device. A device code is cut to two letters, so "pt-BR" finds pt, not br.
INSTANTIATE_TEST_SUITE_P(Starts, LanguageChoice,
                         ::testing::Values(ChoiceCase{"DeviceEnglishIsUk", nullptr, nullptr, "en", "en_uk"},
                                           ChoiceCase{"DeviceArabic", nullptr, nullptr, "ar", "ar"},
                                           ChoiceCase{"DeviceGerman", nullptr, nullptr, "de", "de"},
                                           ChoiceCase{"DeviceUnknownIsFirst", nullptr, nullptr, "xx", "en_us"},
                                           ChoiceCase{"DeviceCodeCutToTwo", nullptr, nullptr, "pt-BR", "pt"},
                                           ChoiceCase{"SavedBeatsDevice", "FR", nullptr, "de", "fr"},
                                           ChoiceCase{"SavedEmptyUsesDevice", "", nullptr, "de", "de"},
                                           ChoiceCase{"SavedLowerCase", "ko", nullptr, "en", "ko"},
                                           ChoiceCase{"SavedEnIsUk", "EN", nullptr, "de", "en_uk"},
                                           ChoiceCase{"SavedArIsArabic", "AR", nullptr, "de", "ar"},
                                           ChoiceCase{"SavedBrazil", "BR", nullptr, "pt", "br"},
                                           ChoiceCase{"IconRestoresArgentina", "AR", "es_ar", "de", "es_ar"},
                                           ChoiceCase{"IconRestoresUsEnglish", "EN", "en_us", "de", "en_us"},
                                           ChoiceCase{"IconOfAnotherCodeIgnored", "AR", "es_mx", "de", "ar"},
                                           ChoiceCase{"IconWithoutCodeIgnored", nullptr, "es_ar", "de", "de"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTitleTest, FirstStartSavesSoTheDeviceLanguageNoLongerCounts) {
    setDeviceLanguage("it");
    { LocalizationGAMETITLE first; }
    // The first object has already gone out of scope, so only what it saved can carry Italian over
    // to the second one, against a device now set to German.
    restart();
    EXPECT_EQ(savedChoice()["loc"], engine::Value("IT"));
    setDeviceLanguage("de");
    LocalizationGAMETITLE second;
    EXPECT_EQ(second.currentLanguage()->iconLabel, "it");
}

TEST_F(GameTitleTest, ArgentineSpanishPickedIsArgentineSpanishAtTheNextStart) {
    {
        LocalizationGAMETITLE loc;
        // The saved code AR is the one Arabic uses too, so the next start can find Argentine
        // Spanish only through the icon label saved with it.
        loc.changeLanguage(entryByIcon(loc, "es_ar"));
        EXPECT_EQ(savedChoice()["loc"], engine::Value("AR"));
    }
    restart();
    LocalizationGAMETITLE next;
    EXPECT_EQ(next.currentLanguage()->iconLabel, "es_ar");
}

TEST_F(GameTitleTest, ReserveIsInPlaceAfterConstruction) {
    LocalizationGAMETITLE loc;
    ASSERT_NE(loc.reserveDictionary(), nullptr);
    EXPECT_EQ(loc.reserveDictionary()->getTxt(LocalizationGAMETITLE::IDS_TR_PLAY), std::optional<std::string>("Play"));
}

TEST_F(GameTitleTest, SharedInstanceKeepsTheLanguageItWasMadeIn) {
    setDeviceLanguage("de");
    LocalizationGAMETITLE root;
    // Created on this first call, it picks German from the choice root has just saved. Later
    // changes through root update the saved choice but not this object's current language.
    LocalizationGAMETITLE& shared = LocalizationGAMETITLE::INS();
    EXPECT_EQ(&shared, &LocalizationGAMETITLE::instance());
    root.changeLanguage(entryByIcon(root, "fr"));
    EXPECT_EQ(shared.currentLanguage()->iconLabel, "de");

    // After this the reference held in shared must no longer be used. The next call builds a new
    // instance, which reads the saved French.
    LocalizationGAMETITLE::dropInstanceForTests();
    EXPECT_EQ(LocalizationGAMETITLE::instance().currentLanguage()->iconLabel, "fr");
}

// ---- the real strings files

TEST_F(GameTitleTest, EveryUsedKeyResolvesInEveryLanguage) {
    LocalizationGAMETITLE loc;
    for (const auto& entry : loc.languages()) {
        loc.changeLanguage(entry);
        for (const char* key : LocalizationGAMETITLE::usedKeys()) {
            auto field = makeField(400, 60, 20);
            // A fresh field for each key keeps one text from hiding another's failure; an
            // unresolved key would show up as "!!!" in it.
            loc.locText(field, key, 3, true, Localization::CASE_UP);
            EXPECT_EQ(field->text().find("!!!"), std::string::npos) << entry->iconLabel << " " << key;
        }
    }
    // The log gathers the whole double loop. It also catches keys that only the reserve could
    // answer, since a miss in the chosen file is logged even when the field ends up with text. The
    // first line is read only on failure, when the log cannot be empty.
    EXPECT_FALSE(log().contains("LOCALISATION ERROR")) << log().lines().front();
}

TEST_F(GameTitleTest, EveryDeclaredKeyHasTextInEveryFile) {
    std::set<std::string> declared;
// Turns both key lists into insert calls, so a newly declared key is covered without touching the
// loop below. The set drops repeats, which makes 152 the number of distinct keys, to be changed
// along with the lists.
#define VAY_COLLECT(k) declared.insert(LocalizationGAMETITLE::k);
    VAY_GAMETITLE_USED_KEYS(VAY_COLLECT)
    VAY_GAMETITLE_OTHER_KEYS(VAY_COLLECT)
#undef VAY_COLLECT
    EXPECT_EQ(declared.size(), 152u);
    for (const auto& info : LocalizationGAMETITLE::entryTable()) {
        LocalizationDictionary dic;
        // Parses each file into a dictionary of its own with no reserve, so a missing text cannot
        // be covered up by a fallback.
        dic.parseAndFillDic(LocalizationDictionary::decodeStringsAsset(LocalizationGAMETITLE::readAsset(info.suffix)));
        for (const auto& key : declared) {
            auto text = dic.getTxt(key);
            EXPECT_TRUE(text && !text->empty()) << info.suffix << " " << key;
        }
    }
}

TEST_F(GameTitleTest, MissingAssetIsLoggedNotThrown) {
    // The changed root does not reach other tests, because SetUp sets it again each time.
    LocalizationGAMETITLE::setAssetRoot("/nonexistent-vayrelle-assets");
    EXPECT_EQ(LocalizationGAMETITLE::readAsset("EN"), "");
    EXPECT_TRUE(log().contains("strings file missing"));
}

}  // namespace
