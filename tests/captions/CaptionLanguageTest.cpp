// Captions follow the language chosen in the picker: a child changes the language on the start
// screen, then walks the nail studio to its result screen and opens the pause and exit panels.
// Every text field each screen shows is dumped and must read in the new language, never in
// the English of the start.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/Application.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "src/localization/LocBtnMc.h"
#include "src/localization/LocalizationDictionary.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/localization/McComboBox.h"
#include "src/localization/TextCase.h"
#include "src/shell/main.h"
#include "src/studio/Game1.h"
#include "src/studio/Game2.h"
#include "src/studio/Game3.h"
#include "src/studio/HandSkin.h"
#include "src/studio/ShowSkin.h"
#include "tests/captions/ChainWalk.h"

namespace {

using L = LocalizationGAMETITLE;

// A caption without its fitting's line breaks and spaces, in upper case.
std::string plain(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '\n' && c != '\r' && c != ' ') out += c;
    return TextCase::upper(out);
}

class CaptionsFollowTheLanguage : public ChainWalk {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.toStartScreen());
        english.parseAndFillDic(LocalizationDictionary::decodeStringsAsset(L::readAsset("EN")));
        chooseInPicker("ja");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(game.root()->LOC->currentLanguage()->iconLabel, "ja");
    }

    // The key's text in the chosen language (Japanese), as captions show it.
    std::string shownText(const char* key) const { return plain(game.root()->LOC->getTxt(key).value_or("")); }

    // Every visible, non-empty text field under `screen`, by path; none may show a caption's
    // English where the language has its own text.
    std::map<std::string, std::string> dumpScreen(const engine::DisplayObjectContainer& screen, const char* what) {
        std::map<std::string, std::string> fields;
        collect(screen, what, fields);
        std::ostringstream dump;
        for (const auto& [path, text] : fields) dump << "  " << path << " = \"" << text << "\"\n";
        std::cout << "[" << what << "]\n" << dump.str();
        for (const auto& [path, text] : fields) {
            for (const char* key : L::usedKeys()) {
                const std::string en = plain(english.getTxt(key).value_or(""));
                if (en.empty() || en != plain(text) || en == shownText(key)) continue;
                ADD_FAILURE() << what << ": " << path << " still reads the English \"" << text << "\" of " << key;
            }
        }
        return fields;
    }

    void collect(const engine::DisplayObjectContainer& holder, const std::string& path,
                 std::map<std::string, std::string>& out) {
        for (int i = 0; i < holder.numChildren(); ++i) {
            auto child = holder.getChildAt(i);
            if (!child->visible()) continue;
            const std::string name = path + "." + (child->name().empty() ? "#" + std::to_string(i) : child->name());
            if (auto field = std::dynamic_pointer_cast<engine::TextField>(child)) {
                if (!field->text().empty()) out[name] = field->text();
            } else if (auto inner = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(child)) {
                collect(*inner, name, out);
            }
        }
    }

    std::string captionOf(const engine::DisplayObjectContainer& screen, const char* button) {
        auto holder = screen.getChildAs<engine::DisplayObjectContainer>(button);
        auto field = holder ? holder->getChildAs<engine::TextField>("txt") : nullptr;
        return field ? plain(field->text()) : std::string("(no caption on ") + button + ")";
    }

    LocalizationDictionary english;
};

}  // namespace

TEST_F(CaptionsFollowTheLanguage, ThePauseAndExitPanels) {
    // The overlay's table was made with the start's language, before the choice. The start-up
    // guard holds the resume panel back for its first seven seconds.
    ASSERT_TRUE(waitFor([&] { return !game.root()->preloaderActive.toBool(); }, 10000));
    game.focus(false);
    game.frames(1);
    auto overlay = game.findAs<engine::DisplayObjectContainer>("stage.leaveui");
    ASSERT_TRUE(overlay);
    auto resume = game.findAs<engine::TextField>("stage.leaveui.resume_ui.resume");
    ASSERT_TRUE(resume && resume->visible());
    EXPECT_EQ(plain(resume->text()), shownText(L::IDS_TR_RESUME_THE_GAME));
    dumpScreen(*overlay, "resume panel");
    game.focus(true);
    ASSERT_TRUE(game.click("stage.leaveui.resume_ui"));

    game.host().key("back");
    game.frames(1);
    auto exit = game.findAs<engine::TextField>("stage.leaveui.leave_ui.exit");
    ASSERT_TRUE(exit && exit->visible());
    EXPECT_EQ(plain(exit->text()), shownText(L::IDS_TR_EXIT_THE_GAME));
    EXPECT_EQ(plain(game.findAs<engine::TextField>("stage.leaveui.leave_ui.leaveui_yes.yes")->text()),
              shownText(L::IDS_TR_YES));
    EXPECT_EQ(plain(game.findAs<engine::TextField>("stage.leaveui.leave_ui.leaveui_no.no")->text()),
              shownText(L::IDS_TR_NO));
    dumpScreen(*overlay, "exit panel");
    ASSERT_TRUE(game.press("stage.leaveui.leave_ui.leaveui_no"));
}

TEST_F(CaptionsFollowTheLanguage, EveryStudioScreenToTheResult) {
    auto care = enterStudio();
    ASSERT_TRUE(care);
    EXPECT_EQ(captionOf(*care, "nextBt"), shownText(L::IDS_TR_NEXT));
    dumpScreen(*care, "nail care");

    auto polish = careToPolish(*care);
    ASSERT_TRUE(polish);
    EXPECT_EQ(captionOf(*polish, "btnextGame"), shownText(L::IDS_TR_NEXT));
    EXPECT_EQ(captionOf(*polish, "btBack"), shownText(L::IDS_TR_BACK));
    EXPECT_EQ(captionOf(*polish, "loadBtn"), shownText(L::IDS_TR_LOAD));
    dumpScreen(*polish, "polish");

    auto decoration = polishToDecoration(*polish);
    ASSERT_TRUE(decoration);
    EXPECT_EQ(captionOf(*decoration, "btNext"), shownText(L::IDS_TR_NEXT));
    EXPECT_EQ(captionOf(*decoration, "btBack"), shownText(L::IDS_TR_BACK));
    EXPECT_EQ(captionOf(*decoration, "loadBtn"), shownText(L::IDS_TR_LOAD));
    dumpScreen(*decoration, "decoration");

    auto result = decorationToResult(*decoration);
    ASSERT_TRUE(result);
    dumpScreen(*result, "result");

    ASSERT_TRUE(tapChild(*result, "saveBtn"));
    game.frames(2);
    auto slots = game.findAs<engine::DisplayObjectContainer>("slotMc2");
    ASSERT_TRUE(slots && slots->visible());
    EXPECT_EQ(plain(game.findAs<engine::TextField>("slotMc2.txt")->text()), shownText(L::IDS_TR_CHOOSE_A_SLOT));
    dumpScreen(*slots, "slot page");
}

// Each button of the result screen says what it does, with a key of its own.
TEST_F(CaptionsFollowTheLanguage, TheResultScreensButtonsEachCarryTheirOwnKey) {
    auto result = walkToResult();
    ASSERT_TRUE(result);
    struct Button {
        const char* name;
        const char* key;
    };
    const Button buttons[] = {
        {"saveBt", L::IDS_TR_SAVE},     {"printBt", "IDS_TR_PRINT"}, {"saveBtn", "IDS_TR_PHOTO_ALBUM"},
        {"replayBt", L::IDS_TR_REPLAY}, {"btBack", L::IDS_TR_BACK},
    };
    std::map<std::string, std::string> seen;
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        const std::string caption = captionOf(*result, b.name);
        EXPECT_EQ(caption, shownText(b.key));
        EXPECT_NE(caption, shownText(L::IDS_TR_LOAD)) << "nothing on the result screen loads";
        EXPECT_TRUE(seen.emplace(caption, b.name).second) << "same caption as " << seen[caption];
    }
}
