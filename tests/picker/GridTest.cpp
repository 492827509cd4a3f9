// The flag grid as the string tables build it: one button per entry in adding order, rows
// growing upwards from the box, flags by label with the "gg" fallback, names fitted through
// the localizer.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/io/LocalStore.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "tests/picker/PickerFixture.h"

namespace {

// Builds string tables straight from their classes, with no root, and reads back what each one's
// picker holds: button places, depth order, flag frames and text sizes. The harness comes first in
// every test because its options register the picker classes; a localizer made afterwards has its
// own picker, which pickerOf fetches. No picker is put on the stage and no frame runs here, so the
// tests see the state left directly by building, adding entries or changing the language.
class Grid : public ::testing::Test {
protected:
    GameHarness game{pickerOptions(false)};
};

// One expected button place in the popup's own coordinates; index counts in adding order, as
// buttons() does.
struct Cell {
    int index;
    double x, y;
};

}  // namespace

TEST_F(Grid, TheGameTableBuildsTwentySevenButtonsInTwoLeftAlignedColumns) {
    LocalizationGAMETITLE loc;
    auto picker = pickerOf(loc);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->className(), "LocComboBoxMc");
    EXPECT_EQ(picker->columns(), 2);
    EXPECT_EQ(picker->alignment(), Localization::MENU_ALIGNMENT_LEFT);
    ASSERT_EQ(picker->buttons().size(), 27u);

    // The popup is the box's last child, shown but fully transparent until the first step.
    EXPECT_EQ(picker->getChildIndex(picker->popup().get()), picker->numChildren() - 1);
    EXPECT_TRUE(picker->popup()->visible());
    EXPECT_EQ(picker->popup()->alpha(), 0);

    // Rows a finger tall (44), the lowest just above the box.
    const std::vector<Cell> cells = {
        {0, 0, -46},     {1, 170, -46}, {2, 0, -90},     {3, 170, -90}, {12, 0, -310},
        {13, 170, -310}, {24, 0, -574}, {25, 170, -574}, {26, 0, -618},  // the last one alone in the top row
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE("button " + std::to_string(c.index));
        const auto& b = picker->buttons()[c.index];
        EXPECT_EQ(b->x(), c.x);
        EXPECT_EQ(b->y(), c.y);
    }
    double top = 0;
    for (const auto& b : picker->buttons()) top = std::min(top, b->y());
    EXPECT_EQ(top, -618);  // 14 rows
    for (const auto& b : picker->buttons()) {
        // The whole row takes the finger: the pressable area is as tall as the pitch.
        auto msk = b->getChildByName("msk");
        ASSERT_TRUE(msk);
        EXPECT_GE(msk->height(), McComboBox::ROW_HEIGHT);
        EXPECT_GE(b->height(), McComboBox::ROW_HEIGHT);
    }
}

TEST_F(Grid, EachButtonCarriesItsEntryFlagAndNameInAddingOrder) {
    LocalizationGAMETITLE loc;
    auto picker = pickerOf(loc);
    ASSERT_TRUE(picker);
    const auto& table = LocalizationGAMETITLE::entryTable();
    const auto& popup = *picker->popup();
    // For 27 entries, entry 0 is expected at child index 26 and entry 26 at index 0.
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].iconLabel);
        const auto& b = picker->buttons()[i];
        // Compares pointers: the button has to hold the very entry object of the table, not an
        // equal copy.
        ASSERT_EQ(b->entry, loc.languages()[i]);
        EXPECT_EQ(b->className(), "LocBtnMc");
        EXPECT_EQ(b->currentFrame(), 1);
        EXPECT_EQ(flagOf(*b)->currentFrameLabel(), table[i].iconLabel);
        // Each button goes beneath those already there, so the first added lies on top.
        EXPECT_EQ(popup.getChildIndex(b.get()), static_cast<int>(table.size() - 1 - i));
        // Line breaks count as spaces here, so a name split over two lines still matches its table
        // entry.
        std::string shown = txtOf(*b)->text();
        for (char& ch : shown)
            if (ch == '\n') ch = ' ';
        EXPECT_EQ(shown, table[i].name);
    }
    // This is the text the globe fallback logs, so its absence means no entry of the game's table
    // needed the fallback.
    EXPECT_FALSE(game.logs().contains("flag picture missing"));
}

TEST_F(Grid, CentredAlignmentCentresTheColumnsOnTheBox) {
    struct Case {
        int columns;
        std::vector<Cell> cells;
    };
    const std::vector<Case> cases = {
        {3, {{0, -180, -46}, {1, -10, -46}, {2, 160, -46}, {3, -180, -90}, {4, -10, -90}}},
        {1, {{0, -10, -46}, {1, -10, -90}, {4, -10, -222}}},
        {2, {{0, -95, -46}, {1, 75, -46}, {2, -95, -90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns");
        Localization loc(c.columns);
        auto picker = pickerOf(loc);
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->alignment(), Localization::MENU_ALIGNMENT_CENTER);
        for (int i = 0; i < 5; ++i) loc.addLanguage("IDS_TR_PLAY=Play\r\n", "de", "DE", "deutsch");
        for (const Cell& cell : c.cells) {
            SCOPED_TRACE("button " + std::to_string(cell.index));
            EXPECT_EQ(picker->buttons()[cell.index]->x(), cell.x);
            EXPECT_EQ(picker->buttons()[cell.index]->y(), cell.y);
        }
    }
}

TEST_F(Grid, AnUnknownFlagLabelFallsBackToTheGlobeAndIsLogged) {
    Localization loc(2, Localization::MENU_ALIGNMENT_LEFT);
    auto picker = pickerOf(loc);
    ASSERT_TRUE(picker);
    loc.addLanguage("IDS_TR_PLAY=Play\r\n", "de", "DE", "deutsch");
    loc.addLanguage("IDS_TR_PLAY=Spielen\r\n", "xx_yy", "XX", "neverland");
    loc.addLanguage("IDS_TR_PLAY=Spielen\r\n", "", "YY", "nowhere");
    EXPECT_EQ(flagOf(*picker->buttons()[0])->currentFrameLabel(), "de");
    EXPECT_EQ(flagOf(*picker->buttons()[1])->currentFrameLabel(), "gg");
    EXPECT_EQ(flagOf(*picker->buttons()[2])->currentFrameLabel(), "gg");
    EXPECT_TRUE(game.logs().contains("flag picture missing for \"xx_yy\""));

    // The box ignores a label it lacks: it keeps the flag it showed.
    loc.changeLanguage(loc.languages()[0]);
    EXPECT_EQ(flagOf(*picker)->currentFrameLabel(), "de");
    loc.changeLanguage(loc.languages()[1]);
    EXPECT_EQ(flagOf(*picker)->currentFrameLabel(), "de");
    // The name still changes when the flag cannot, so the box now pairs the "de" flag with another
    // entry's name.
    EXPECT_EQ(txtOf(*picker)->text(), "NEVERLAND");
}

TEST_F(Grid, TheBoxShowsTheCurrentEntrysFlagAndItsNameInUpperCase) {
    struct Case {
        const char* saved;
        const char* icon;
        const char* flag;
        const char* name;
    };
    // Both "AR" rows share a saved code, so only the icon label can tell Spanish from Arabic. The
    // French, Russian and Czech rows need upper-casing beyond ASCII.
    const std::vector<Case> cases = {
        {"FR", "fr", "fr", "FRANÇAIS"}, {"RU", "ru", "ru", "РУССКИЙ"},       {"AR", "es_ar", "es_ar", "ESPAÑOL"},
        {"AR", "ar", "ar", "العربية"},  {"EN", "en_us", "en_us", "ENGLISH"}, {"JA", "ja", "ja", "日本語"},
        {"CS", "cs", "cs", "ČEŠTINA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        auto store = engine::LocalStore::getLocal(Localization::STORE_NAME);
        store->data()[Localization::STORE_KEY_CODE] = c.saved;
        store->data()[Localization::STORE_KEY_ICON] = c.icon;
        // Built only after both keys are written, because the table picks its starting entry while
        // it is constructed.
        LocalizationGAMETITLE loc;
        auto picker = pickerOf(loc);
        ASSERT_TRUE(picker);
        EXPECT_EQ(flagOf(*picker)->currentFrameLabel(), c.flag);
        std::string shown = txtOf(*picker)->text();
        EXPECT_EQ(shown, c.name);
    }
}

TEST_F(Grid, SwedishMakesEveryButtonNameTwoPointsSmaller) {
    LocalizationGAMETITLE loc;
    auto picker = pickerOf(loc);
    ASSERT_TRUE(picker);
    std::vector<double> before;
    for (const auto& b : picker->buttons()) before.push_back(*txtOf(*b)->getTextFormat(0).size);

    std::shared_ptr<const LocLanguage> swedish;
    for (const auto& e : loc.languages())
        if (e->iconLabel == "sv") swedish = e;
    loc.changeLanguage(swedish);
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(picker->buttons()[i]->entry->iconLabel);
        // The cut is measured from each button's own fitted size, so names fitted to different
        // sizes keep their differences.
        EXPECT_EQ(*txtOf(*picker->buttons()[i])->getTextFormat(0).size, before[i] - 2);
    }
    // Back to English restores the fitted sizes.
    loc.changeLanguage(loc.languages()[1]);
    // An exact return shows that the two points are not taken off again on each language change.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(*txtOf(*picker->buttons()[i])->getTextFormat(0).size, before[i]);
}

TEST_F(Grid, WithoutThePickerClassesALocalizerHasNoPicker) {
    // The factory is a static setting, not part of one localizer, so it has to be cleared before
    // the table is constructed.
    Localization::setPickerFactory({});
    LocalizationGAMETITLE loc;
    EXPECT_EQ(loc.mcComboBox(), nullptr);
    registerPickerClasses(game.library());
}
