// The client's string table: its 27 files, and the language it takes from the saved choice
// each time it chooses.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/display/TextField.h"
#include "engine/io/DataFolder.h"
#include "engine/io/LocalStore.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/localization/LocTALLYBROOK.h"

namespace {

// Checks the LocTALLYBROOK string table against the real asset files, with a temporary data folder
// and a German device. The language comes from the "localization" store: INS() makes the table and
// chooses, and loadCookiesOrUseOSlangOrSetDefault() chooses again and redraws the fields given to
// locText. The table and the stores are shared static state, so the fixture drops them around each
// test, and a test saves its choice before the first INS().
class LocTallyBrook : public ::testing::Test {
protected:
    void SetUp() override {
        // Capturing starts first, so that the banner printed when the table is made is caught.
        logs_ = std::make_unique<engine::LogCapture>();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // A slash, as in the names of parameterised tests, would turn the folder name into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id and the test name keep runs that happen at the same time out of each
        // other's data.
        dir_ = std::filesystem::temp_directory_path() / ("vay-tloc-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        engine::DataFolder::setRoot(dir_);
        engine::LocalStore::dropAllForTests();
        engine::DeviceFacts facts;
        facts.language = {"de", "de-DE"};
        engine::DeviceInfo::setFacts(facts);
        LocalizationGAMETITLE::setAssetRoot(std::filesystem::path(VAY_SOURCE_DIR) / "assets");
        // Dropped last, so the next INS() sees the folder, device language and asset root set
        // above.
        LocTALLYBROOK::dropInstanceForTests();
    }
    void TearDown() override {
        LocTALLYBROOK::dropInstanceForTests();
        engine::LocalStore::dropAllForTests();
        engine::DataFolder::setRoot({});
        engine::DeviceInfo::setFacts(engine::DeviceFacts{});
        std::filesystem::remove_all(dir_);
    }
    static void saveChoice(const char* code, const char* icon = nullptr) {
        auto& data = engine::LocalStore::getLocal("localization")->data();
        // Cleared first, so that a null code or icon really means "not saved" and no earlier value
        // remains.
        data.clear();
        if (code) data["loc"] = code;
        if (icon) data["locIcon"] = icon;
    }
    static std::string moreGames() {
        return LocTALLYBROOK::INS().getTxt(LocTALLYBROOK::IDS_TR_MORE_GAMES).value_or("");
    }

    std::unique_ptr<engine::LogCapture> logs_;
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(LocTallyBrook, EveryEntryHasItsFileWithTheThreeKeys) {
    // Walks the game's own entry table, so an entry added there without a matching file fails
    // here.
    for (const auto& info : LocalizationGAMETITLE::entryTable()) {
        std::string bytes = LocTALLYBROOK::readAsset(info.suffix);
        ASSERT_GE(bytes.size(), 3u) << info.suffix;
        // The UTF-8 byte order mark that each file has to start with.
        EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF") << info.suffix;
        // Looks only at the first line break, which must be a carriage return and a line feed.
        EXPECT_EQ(bytes.find("\n", 0) != std::string::npos && bytes[bytes.find('\n') - 1] == '\r', true);
        EXPECT_NE(bytes.find("// end of document DO NOT REMOVE THAT LINE\r\n"), std::string::npos) << info.suffix;
        LocalizationDictionary dic;
        dic.parseAndFillDic(LocalizationDictionary::decodeStringsAsset(bytes));
        // Exactly three entries, together with the three non-empty lookups below, rules out any
        // extra key.
        EXPECT_EQ(dic.size(), 3u) << info.suffix;
        for (const char* key :
             {LocTALLYBROOK::IDS_TR_NEW, LocTALLYBROOK::IDS_TR_INSTALL, LocTALLYBROOK::IDS_TR_MORE_GAMES})
            EXPECT_FALSE(dic.getTxt(key).value_or("").empty()) << info.suffix << " " << key;
    }
}

TEST_F(LocTallyBrook, LanguageFollowsTheSavedCode) {
    struct Case {
        const char* code;
        const char* icon;
        const char* expectedIcon;
        const char* text;
    };
    // Some codes are shared: AR alone gives Arabic, but with the icon es_ar it gives Spanish, and
    // EN alone gives en_uk unless en_us was saved with it. The icon therefore wins over the code
    // when present.
    const Case cases[] = {
        {"FR", nullptr, "fr", "Plus de jeux"},
        {"AR", nullptr, "ar", "المزيد من الألعاب"},  // the search from the end finds Arabic
        {"EN", nullptr, "en_uk", "More games"},
        {"AR", "es_ar", "es_ar", "Más juegos"},  // the game's exact entry, when it saved it
        {"EN", "en_us", "en_us", "More Games"},
        {nullptr, nullptr, "de", "Mehr Spiele"},  // nothing saved: the device language
    };
    for (const Case& c : cases) {
        // The language is chosen when the table is made, so without this drop the later cases
        // would keep the first one's language.
        LocTALLYBROOK::dropInstanceForTests();
        saveChoice(c.code, c.icon);
        EXPECT_EQ(LocTALLYBROOK::INS().currentLanguage()->iconLabel, c.expectedIcon) << (c.code ? c.code : "-");
        EXPECT_EQ(moreGames(), c.text);
    }
}

TEST_F(LocTallyBrook, ChoosesAgainAtEachShowingAndRedrawsItsFields) {
    saveChoice("FR");
    auto field = std::make_shared<engine::TextField>();
    field->setBoxWidth(400);
    field->setBoxHeight(60);
    // Besides setting the text, this ties the field to its key, which is what allows the redraw
    // further down.
    LocTALLYBROOK::INS().locText(field, LocTALLYBROOK::IDS_TR_MORE_GAMES, 1, true, Localization::CASE_UP);
    EXPECT_EQ(field->text(), "PLUS DE JEUX");
    saveChoice("DE");  // the game's picker changed the language
    // Saving a new choice changes nothing by itself; the field waits for the next choosing.
    EXPECT_EQ(field->text(), "PLUS DE JEUX");
    LocTALLYBROOK::INS().loadCookiesOrUseOSlangOrSetDefault();  // the next showing
    EXPECT_EQ(field->text(), "MEHR SPIELE");
    // Choosing only reads the store: the game's saved code must still be there afterwards.
    EXPECT_EQ(engine::LocalStore::getLocal("localization")->data().at("loc"), engine::Value("DE"));
}

TEST_F(LocTallyBrook, MissingKeyShowsItsMark) {
    saveChoice("FR");
    auto field = std::make_shared<engine::TextField>();
    field->setBoxWidth(400);
    field->setBoxHeight(60);
    // The unknown key is wrapped in exclamation marks and the upper-case rule is then applied to
    // the whole, so "nope" comes out as "NOPE".
    LocTALLYBROOK::INS().locText(field, "IDS_TR_nope", 1, true, Localization::CASE_UP);
    EXPECT_EQ(field->text(), "!!!IDS_TR_NOPE!!!");
}

TEST_F(LocTallyBrook, HasNoPickerAndPrintsItsBanner) {
    // The language picker belongs to the game, so this table has no combo box to offer.
    EXPECT_EQ(LocTALLYBROOK::INS().mcComboBox(), nullptr);
    EXPECT_TRUE(logs_->contains("[LocalizationTal v1.73]"));
    EXPECT_EQ(LocTALLYBROOK::INS().sizeAdjustment("SV"), -2);
}

TEST_F(LocTallyBrook, TheFacadeMakesTheTableWhenFirstUsed) {
    TallyBrook::resetForTests();
    EXPECT_FALSE(LocTALLYBROOK::hasInstance());
    // A null root is enough here: init makes the table without needing a stage.
    TallyBrook::init(nullptr, "k");
    EXPECT_TRUE(LocTALLYBROOK::hasInstance());
    // The fixture's TearDown does not reset the facade, so the test does it itself.
    TallyBrook::resetForTests();
}
