// The no-network dialog: opened from the more-games link while the network is unreachable, centred
// on the stage, and closed by either of its buttons; each offline case makes a new one.

#include "engine/device/NetworkState.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/library/Library.h"
#include "src/shell/CaptionClip.h"
#include "src/shell/NNetwork.h"
#include "src/shell/NNetworkDialog.h"
#include "src/shell/main.h"
#include "tests/overlay/OverlayFixture.h"

namespace {

// Puts a more-games caption on the start screen and counts the dialogs that lie directly on the
// stage.
class NoNetwork : public OverlayFixture {
protected:
    void startWith(bool reachable, bool withService = true) {
        if (withService) {
            service = std::make_shared<engine::RecordingNetworkState>(reachable);
            // Installed before the game starts, so that start-up already finds the service.
            engine::NetworkState::install(service);
        }
        toStartScreen();
        more = game->library().create(CaptionClip::MORE_GAMES_BUTTON);
        ASSERT_TRUE(more);
        // The name is what click("moreGames") and locate("moreGames") look the caption up by.
        more->setName("moreGames");
        more->setX(900);
        more->setY(600);
        game->root()->addChild(more);
        game->frames(1);
    }
    // Walks the stage's direct children from the bottom up, so the list is in stacking order and
    // its last entry is the topmost dialog.
    std::vector<std::shared_ptr<NNetworkDialog>> dialogsOnStage() {
        std::vector<std::shared_ptr<NNetworkDialog>> found;
        for (int i = 0; i < game->stage().numChildren(); ++i)
            if (auto d = std::dynamic_pointer_cast<NNetworkDialog>(game->stage().getChildAt(i))) found.push_back(d);
        return found;
    }
    std::shared_ptr<engine::RecordingNetworkState> service;
    std::shared_ptr<engine::DisplayObject> more;
};

TEST_F(NoNetwork, TheMoreGamesCaptionOpensTheDialogWhenOffline) {
    startWith(false);
    ASSERT_TRUE(game->click("moreGames"));
    auto dialogs = dialogsOnStage();
    ASSERT_EQ(dialogs.size(), 1u);
    ASSERT_TRUE(NNetwork::INS);
    // INS holds the helper of the latest offline case, and that helper knows its dialog.
    EXPECT_EQ(NNetwork::INS->dialog(), dialogs[0]);
    EXPECT_EQ(game->stage().getChildAt(game->stage().numChildren() - 1), dialogs[0]) << "on top";
    // Centred by the dialog's own measured size on the 1280 x 768 stage, so the test holds if the
    // artwork changes size.
    EXPECT_DOUBLE_EQ(dialogs[0]->x(), (1280 - dialogs[0]->width()) / 2);
    EXPECT_DOUBLE_EQ(dialogs[0]->y(), (768 - dialogs[0]->height()) / 2);
    EXPECT_EQ(logCount("btnLinkHandler called"), 0) << "the more-games panel and the ad banner stay as they were";
    EXPECT_EQ(logCount("[NetworkInfoState] NNetworkDialog"), 1);
    for (const char* name : {"closeBtn", "okBtn", "text_label"}) EXPECT_TRUE(dialogs[0]->getChildByName(name)) << name;
    auto message = std::dynamic_pointer_cast<engine::TextField>(dialogs[0]->getChildByName("text_label"));
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->text().empty());
}

TEST_F(NoNetwork, OnlineOrWithoutAServiceTheLinkOpensTheMoreGamesPanel) {
    startWith(true);
    ASSERT_TRUE(game->click("moreGames"));
    EXPECT_TRUE(dialogsOnStage().empty());
    EXPECT_EQ(logCount("btnLinkHandler called"), 1);
    engine::NetworkState::install(nullptr);
    ASSERT_TRUE(game->click("moreGames"));
    EXPECT_TRUE(dialogsOnStage().empty());
    // The count runs on from the first tap, so 2 means that the second tap opened the panel once
    // more.
    EXPECT_EQ(logCount("btnLinkHandler called"), 2);
}

TEST_F(NoNetwork, TheMoreGamesCaptionReactsOnReleaseNotOnPress) {
    startWith(true);
    auto at = game->host().locate("moreGames");
    ASSERT_TRUE(at);
    // Press and release are sent apart, with a frame after each, to see which of them the caption
    // answers.
    game->host().pointerDown(at->first, at->second);
    game->frames(1);
    EXPECT_EQ(logCount("btnLinkHandler called"), 0);
    game->host().pointerUp(at->first, at->second);
    game->frames(1);
    EXPECT_EQ(logCount("btnLinkHandler called"), 1);
}

TEST_F(NoNetwork, EitherButtonClosesItsOwnDialogInAnyOrder) {
    startWith(false);
    ASSERT_TRUE(game->click("moreGames"));
    // Kept so that it can be compared with INS once the next offline case has replaced it.
    auto first = NNetwork::INS;
    // The first dialog's veil covers the caption now: a rewarded ad that cannot load is the other
    // offline case.
    ASSERT_TRUE(game->click("moreGames"));
    EXPECT_EQ(dialogsOnStage().size(), 1u) << "taps on the veil reach nothing beneath";
    // Called directly because the veil keeps taps from the caption, so a second dialog cannot be
    // opened that way.
    NNetwork::showOffline(std::static_pointer_cast<engine::Stage>(game->stage().shared_from_this()));
    auto dialogs = dialogsOnStage();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_NE(NNetwork::INS, first) << "each offline case makes a new one";
    EXPECT_EQ(NNetwork::INS->dialog(), dialogs[1]) << "the newer on top";

    // The older first, through its OK button.
    engine::MouseEvent press(engine::MouseEvent::MOUSE_DOWN, true);
    // Sent straight to the button, since the older dialog lies beneath the newer one and a pointer
    // would not reach it.
    dialogs[0]->getChildByName("okBtn")->dispatchEvent(press);
    // Comparing the whole list proves both that the older dialog went and that the newer one
    // stayed.
    EXPECT_EQ(dialogsOnStage(), (std::vector<std::shared_ptr<NNetworkDialog>>{dialogs[1]}));
    // Then the newer, by a press on its close button.
    auto close = dialogs[1]->getChildByName("closeBtn");
    ASSERT_TRUE(close);
    // Bounds taken with no target space serve as stage coordinates here, so their middle can be
    // handed to the pointer. No release follows: the press alone must close the dialog.
    const auto b = close->getBounds(nullptr);
    game->host().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    game->frames(1);
    EXPECT_TRUE(dialogsOnStage().empty());
    EXPECT_EQ(logCount("[NetworkInfoState] closeGui"), 2);
}

TEST_F(NoNetwork, WithoutTheDialogClassTheOfflineCaseShowsNothing) {
    startWith(false);
    engine::Library bare;
    // The shared library is global and the empty one lives only as long as this test, so the old
    // pointer is kept and put back before the end.
    engine::Library* before = engine::Library::shared();
    engine::Library::setShared(&bare);
    auto stage = std::static_pointer_cast<engine::Stage>(game->stage().shared_from_this());
    // EXPECT lets the test go on after a failure, so the library is restored in that case too.
    EXPECT_FALSE(NNetwork::showOffline(stage));
    engine::Library::setShared(before);
    EXPECT_TRUE(dialogsOnStage().empty());
    EXPECT_FALSE(NNetwork::INS);
    // The same call succeeds once the library is back, so it was the absent class that stopped the
    // dialog.
    EXPECT_TRUE(NNetwork::showOffline(stage));
    EXPECT_EQ(dialogsOnStage().size(), 1u);
}

}  // namespace
