// Choosing a language in the picker on the start screen: the root's string table changes at
// once (every registered caption redraws), the choice is saved with the entry's code and
// flag label, and the next start comes back to that very entry — also where two entries share
// a code (US and UK English, Argentine Spanish and Arabic).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/io/LocalStore.h"
#include "src/localization/LanguagesComboBox_20.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/localization/TextCase.h"
#include "src/shell/main.h"
#include "tests/picker/PickerFixture.h"

namespace {

std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}

std::string savedText(const char* key) {
    const auto& data = engine::LocalStore::getLocal(Localization::STORE_NAME)->data();
    auto it = data.find(key);
    return it != data.end() && it->second.isText() ? it->second.asText() : std::string();
}

int indexOf(const char* iconLabel) {
    const auto& table = LocalizationGAMETITLE::entryTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (std::string(table[i].iconLabel) == iconLabel) return static_cast<int>(i);
    return -1;
}

// The game on its start screen with the picker in its holder.
class StartScreenPicker {
public:
    explicit StartScreenPicker(GameHarness& game) : game_(game), pointer_(game) {}

    std::shared_ptr<McComboBox> picker() {
        auto holder = game_.findAs<engine::DisplayObjectContainer>("langBox");
        if (!holder || holder->numChildren() != 1) return nullptr;
        return std::dynamic_pointer_cast<McComboBox>(holder->getChildAt(0));
    }

    // Opens the grid, goes to the entry's button and taps it.
    void choose(int index) {
        auto p = picker();
        ASSERT_TRUE(p);
        pointer_.overBox(*p);
        pointer_.step(2);
        const auto& button = *p->buttons()[index];
        pointer_.overButton(button);
        pointer_.step();
        pointer_.clickButton(button);
        pointer_.step();
    }

    // What the Play caption should read in the root table's current language.
    std::string playCaption() {
        auto& loc = *game_.root()->LOC;
        return TextCase::upper(loc.getTxt(LocalizationGAMETITLE::IDS_TR_PLAY).value_or(""));
    }
    std::string playShown() { return oneLine(game_.findAs<engine::TextField>("play_btn.txt")->text()); }

private:
    GameHarness& game_;
    PointerDriver pointer_;
};

class Choice : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.toStartScreen()); }
    GameHarness game{pickerOptions(true)};
    StartScreenPicker screen{game};
};

}  // namespace

TEST_F(Choice, TheHolderSwapsItsPlaceholderForTheRootTablesPicker) {
    auto holder = game.findAs<engine::DisplayObjectContainer>("langBox");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->className(), LanguagesComboBox_20::CLIP_NAME);
    ASSERT_EQ(holder->numChildren(), 1);
    auto picker = screen.picker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(std::static_pointer_cast<LocPicker>(picker), game.root()->LOC->mcComboBox());
    // Device language "en" on a first start: the UK entry.
    EXPECT_EQ(flagOf(*picker)->currentFrameLabel(), "en_uk");
    EXPECT_EQ(txtOf(*picker)->text(), "ENGLISH");
    // Taken in this frame's timeline: the popup still stands visible at no opacity until the
    // picker's first step on the stage hides it.
    EXPECT_TRUE(picker->popup()->visible());
    EXPECT_EQ(picker->popup()->alpha(), 0);
    game.frames(1);
    EXPECT_FALSE(picker->popup()->visible());
    EXPECT_EQ(picker->currentFrame(), 1);
}

TEST_F(Choice, EveryEntryTakesEffectAtOnceIsSavedAndComesBackAtTheNextStart) {
    const auto& table = LocalizationGAMETITLE::entryTable();
    // Every entry, then the pairs that share a code once more in both orders.
    std::vector<int> order;
    for (std::size_t i = 0; i < table.size(); ++i) order.push_back(static_cast<int>(i));
    for (const char* label : {"es_ar", "ar", "es_ar", "en_us", "en_uk", "en_us"}) order.push_back(indexOf(label));

    for (int i : order) {
        const auto& info = table[i];
        SCOPED_TRACE(info.iconLabel);
        ASSERT_NO_FATAL_FAILURE(screen.choose(i));
        auto& loc = *game.root()->LOC;
        EXPECT_EQ(loc.currentLanguage(), loc.languages()[i]);
        EXPECT_EQ(savedText(Localization::STORE_KEY_CODE), info.code);
        EXPECT_EQ(savedText(Localization::STORE_KEY_ICON), info.iconLabel);
        EXPECT_EQ(screen.playShown(), screen.playCaption());
        auto picker = screen.picker();
        EXPECT_EQ(flagOf(*picker)->currentFrameLabel(), info.iconLabel);
        EXPECT_EQ(txtOf(*picker)->text(), TextCase::upper(info.name));
        EXPECT_FALSE(picker->popup()->visible());

        // A next start reads the stores from their files again.
        engine::LocalStore::dropAllForTests();
        LocalizationGAMETITLE next;
        EXPECT_EQ(next.currentLanguage()->iconLabel, info.iconLabel);
    }
}

TEST_F(Choice, ArgentineSpanishAndArabicShowTheirOwnTexts) {
    screen.choose(indexOf("es_ar"));
    const std::string spanish = screen.playShown();
    screen.choose(indexOf("ar"));
    const std::string arabic = screen.playShown();
    EXPECT_EQ(spanish, "JUGAR");
    EXPECT_NE(arabic, spanish);
    EXPECT_EQ(arabic, screen.playCaption());
}

TEST_F(Choice, ChoosingTheCurrentEntrySavesAgainAndRedrawsEveryField) {
    const int uk = indexOf("en_uk");
    ASSERT_EQ(game.root()->LOC->currentLanguage()->iconLabel, "en_uk");
    auto store = engine::LocalStore::getLocal(Localization::STORE_NAME);
    store->data()[Localization::STORE_KEY_CODE] = "XX";
    store->data()[Localization::STORE_KEY_ICON] = "xx";
    auto play = game.findAs<engine::TextField>("play_btn.txt");
    play->setText("scribble");

    screen.choose(uk);
    EXPECT_EQ(savedText(Localization::STORE_KEY_CODE), "EN");
    EXPECT_EQ(savedText(Localization::STORE_KEY_ICON), "en_uk");
    EXPECT_EQ(screen.playShown(), "PLAY");
}

TEST_F(Choice, ThePickerFollowsTheStartScreenAndReturnsClosed) {
    auto first = screen.picker();
    ASSERT_TRUE(first);
    auto oldHolder = game.findAs<engine::DisplayObjectContainer>("langBox");
    game.root()->gotoAndStop("levelselect");
    game.frames(2);
    EXPECT_FALSE(first->stage());
    game.root()->gotoAndStop("start");
    game.frames(2);
    auto again = screen.picker();
    EXPECT_EQ(again, first);
    EXPECT_NE(game.findAs<engine::DisplayObjectContainer>("langBox"), oldHolder);
    EXPECT_EQ(oldHolder->numChildren(), 0);
    EXPECT_FALSE(first->popup()->visible());
    EXPECT_EQ(first->currentFrame(), 1);
}

// A whole second run of the game after a choice: the root's table, the Play caption and the
// picker's box come back in the chosen entry.
class NextStart : public ::testing::TestWithParam<const char*> {};

TEST_P(NextStart, TheChosenEntryIsRestored) {
    const int index = indexOf(GetParam());
    ASSERT_GE(index, 0);
    // Per process, so two runs of the suite on one machine don't share it.
    const auto copy = std::filesystem::temp_directory_path() /
                      ("vay-picker-next-" + std::string(GetParam()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(copy);
    std::string caption;
    {
        GameHarness first{pickerOptions(true)};
        ASSERT_TRUE(first.toStartScreen());
        StartScreenPicker screen(first);
        ASSERT_NO_FATAL_FAILURE(screen.choose(index));
        caption = screen.playShown();
        std::filesystem::copy(first.dataFolder(), copy, std::filesystem::copy_options::recursive);
    }
    GameHarness second{pickerOptions(false)};
    std::filesystem::copy(copy, second.dataFolder(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(copy);
    second.addRoot();
    ASSERT_TRUE(second.toStartScreen());
    StartScreenPicker screen(second);
    EXPECT_EQ(second.root()->LOC->currentLanguage()->iconLabel, GetParam());
    EXPECT_EQ(screen.playShown(), caption);
    auto picker = screen.picker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(flagOf(*picker)->currentFrameLabel(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(SharedAndSingleCodes, NextStart,
                         ::testing::Values("es_ar", "ar", "en_us", "en_uk", "ja", "es_mx"),
                         [](const auto& info) { return std::string(info.param); });

// On a touch screen there is no hover: a press on the box opens the list, which stays open
// without the pointer over it; a tap on a flag chooses and closes, and the box then shows that
// entry's flag and name; a press elsewhere, or on the box again, closes.
TEST_F(Choice, APressOnTheBoxOpensTheListUntilAFlagOrAnotherPress) {
    auto picker = screen.picker();
    ASSERT_TRUE(picker);
    auto tap = [&](engine::Point p) {
        game.host().pointerDown(p.x, p.y);
        game.host().pointerUp(p.x, p.y);
        game.frames(1);
    };
    const engine::Point box = picker->localToGlobal({102, 24});
    tap(box);
    game.host().pointerMove(1200, 120);  // the finger lifts away
    game.frames(2);
    EXPECT_TRUE(picker->popup()->visible());
    EXPECT_EQ(picker->popup()->alpha(), 1);
    EXPECT_EQ(picker->currentFrame(), 2);
    // The open list stands whole on the stage and clear of the sound toggles.
    for (const auto& b : picker->buttons()) {
        SCOPED_TRACE(b->entry->iconLabel);
        const engine::Rectangle r = b->getChildByName("msk")->getBounds(nullptr);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.y + r.height, 768);
        for (const char* toggle : {"sfxbtn", "musicBt"})
            EXPECT_FALSE(r.intersects(game.find(toggle)->getBounds(nullptr))) << toggle;
    }

    const int ja = indexOf("ja");
    const auto& button = *picker->buttons()[ja];
    tap(button.getChildByName("msk")->localToGlobal({85, 22}));
    game.frames(1);
    EXPECT_FALSE(picker->popup()->visible());
    EXPECT_EQ(flagOf(*picker)->currentFrameLabel(), "ja");
    EXPECT_EQ(txtOf(*picker)->text(), "日本語");
    EXPECT_EQ(screen.playShown(), screen.playCaption());

    tap(box);
    game.frames(2);
    ASSERT_EQ(picker->popup()->alpha(), 1);
    tap({900, 300});  // the backdrop
    game.frames(3);
    EXPECT_FALSE(picker->popup()->visible());

    tap(box);
    game.frames(2);
    ASSERT_TRUE(picker->popup()->visible());
    tap(box);
    game.host().pointerMove(1200, 120);
    game.frames(3);
    EXPECT_FALSE(picker->popup()->visible());
}
