// Every caption in every language, measured with the real fonts: each caption clip's field is
// filled the way the game fills it (key, line limit, letter case) in each of the 27 language
// entries, and must then hold the whole text, within its box and its lines, at no less than
// 60 % of the size its clip was drawn for. A failure names the language, the key and what was
// measured, so the translation can be shortened or the field given room.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/TextField.h"
#include "engine/render/Render.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/shell/CaptionClip.h"
#include "src/shell/LeaveUiCaption.h"
#include "src/tallybrook/localization/LocTALLYBROOK.h"
#include "tests/support/GameHarness.h"

namespace {

using L = LocalizationGAMETITLE;

// The smallest share of its design size a caption may be shrunk to and still be read.
constexpr double kMinimumShare = 0.6;

struct Caption {
    std::string clip;   // library clip
    std::string field;  // its text field
    std::string key;
    int lines;
    std::string caseOption;
};

// Every clip of the game that carries a localized caption, as the game fills it.
std::vector<Caption> captions() {
    std::vector<Caption> out;
    for (const auto& [name, spec] : CaptionClip::family())
        out.push_back({name, spec.field, spec.key, spec.lines, L::CASE_UP});
    for (const auto& [name, spec] : LeaveUiCaption::family())
        out.push_back({name, spec.field, spec.key, 1, spec.caseOption});
    // The studio's buttons (captioned by their screens), the preloader's and the ad loading
    // overlay's texts, the store dialog and the slot page's title.
    const std::vector<Caption> screens = {
        {"StudioNextButton", "txt", L::IDS_TR_NEXT, 2, L::CASE_UP},
        {"StudioBackButton", "txt", L::IDS_TR_BACK, 2, L::CASE_UP},
        {"StudioLoadButton", "txt", L::IDS_TR_LOAD, 2, L::CASE_UP},
        {"ShowSkinButton_save", "txt", L::IDS_TR_SAVE, 2, L::CASE_UP},
        {"ShowSkinButton_print", "txt", "IDS_TR_PRINT", 2, L::CASE_UP},
        {"ShowSkinButton_slots", "txt", "IDS_TR_PHOTO_ALBUM", 2, L::CASE_UP},
        {"ShowSkinButton_replay", "txt", L::IDS_TR_REPLAY, 2, L::CASE_UP},
        {"ShowSkinButton_back", "txt", L::IDS_TR_BACK, 2, L::CASE_UP},
        {"MachineDoneButton", "txt", L::IDS_TR_DONE, 2, L::CASE_UP},
        {"PreloaderBar", "loading", L::IDS_TR_LOADING, 1, L::CASE_UP},
        {"PreloaderBar", "wait", L::IDS_TR_PLEASE_WAIT, 1, L::CASE_NO},
        {"Loading", "loading", L::IDS_TR_LOADING, 1, L::CASE_UP},
        {"Loading", "wait", L::IDS_TR_PLEASE_WAIT, 1, L::CASE_NO},
        {"McMarket", "txt", L::IDS_TR_STORE, 2, L::CASE_UP},
        {"UISlotPage2", "txt", L::IDS_TR_CHOOSE_A_SLOT, 3, L::CASE_UP},
    };
    out.insert(out.end(), screens.begin(), screens.end());
    return out;
}

// Text without line breaks and spaces: what the fitting may move about.
std::string letters(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '\n' && c != '\r' && c != ' ') out += c;
    return out;
}

class CaptionFit : public ::testing::Test {
protected:
    void SetUp() override { engine::Render::init(GameHarness::assetRoot().string()); }

    // The clip's field, fresh from the library, or null.
    std::shared_ptr<engine::TextField> fieldOf(const Caption& c, std::shared_ptr<engine::DisplayObject>& holder) {
        holder = game.library().create(c.clip);
        auto clip = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(holder);
        return clip ? clip->getChildAs<engine::TextField>(c.field) : nullptr;
    }

    static GameHarness::Options withoutRoot() {
        GameHarness::Options o;
        o.addRoot = false;
        return o;
    }
    void measureAll(Localization& loc, const std::vector<Caption>& table);
    GameHarness game{withoutRoot()};
};

}  // namespace

// Fills every caption of `table` in every entry of `loc` and checks each one.
void CaptionFit::measureAll(Localization& loc, const std::vector<Caption>& table) {
    int measured = 0;
    ASSERT_EQ(loc.languages().size(), L::kEntryCount);
    for (const auto& entry : loc.languages()) {
        loc.changeLanguage(entry);
        for (const Caption& c : table) {
            const std::string where = entry->iconLabel + " " + c.key + " in " + c.clip + "." + c.field;
            std::shared_ptr<engine::DisplayObject> holder;
            auto field = fieldOf(c, holder);
            if (!field) {
                ADD_FAILURE() << "no field " << c.field << " in " << c.clip;
                continue;
            }
            const double design = field->defaultTextFormat().resolved().size.value_or(12);
            loc.locText(field, c.key, c.lines, true, c.caseOption);
            const std::string want = Localization::applyCase(loc.getTxt(c.key).value_or(""), c.caseOption);
            const double size = field->getTextFormat(0).size.value_or(0);
            const double width = field->textWidth(), height = field->textHeight();
            const int lines = field->numLines();
            std::ostringstream measuredText;
            measuredText << where << ": \"" << field->text() << "\" at " << size << " of " << design << ", "
                         << std::lround(width) << " x " << std::lround(height) << " in " << field->boxWidth() << " x "
                         << field->boxHeight() << ", " << lines << " of " << c.lines << " lines";
            EXPECT_EQ(letters(field->text()), letters(want)) << "cut: " << measuredText.str();
            EXPECT_LE(width, field->boxWidth()) << "too wide: " << measuredText.str();
            EXPECT_LE(height, field->boxHeight()) << "too tall: " << measuredText.str();
            EXPECT_LE(lines, c.lines) << "too many lines: " << measuredText.str();
            EXPECT_GE(size, std::floor(design * kMinimumShare)) << "too small: " << measuredText.str();
            ++measured;
        }
    }
    EXPECT_EQ(measured, int(table.size() * L::kEntryCount));
}

TEST_F(CaptionFit, EveryCaptionFitsInEveryLanguage) {
    const auto table = captions();
    ASSERT_GE(table.size(), 30u);
    LocalizationGAMETITLE loc;
    measureAll(loc, table);
}

// The cross-promotion client's captions come from its own string table.
TEST_F(CaptionFit, TheCrossPromotionCaptionsFitInEveryLanguage) {
    using T = LocTALLYBROOK;
    const std::vector<Caption> table = {
        {"McMoreGamesAppHead", "txt", T::IDS_TR_MORE_GAMES, 1, L::CASE_UP},
        {"McTallyBrookBadge", "txt", T::IDS_TR_NEW, 1, L::CASE_UP},
        {"McTallyBrookInstall", "txt", T::IDS_TR_INSTALL, 1, L::CASE_UP},
        {"McTallybrookBanner", "txtMG", T::IDS_TR_MORE_GAMES, 1, L::CASE_UP},
    };
    LocTALLYBROOK loc;
    measureAll(loc, table);
}
