/*
 * Runs the game up to its start screen and checks when the rate button is visible and what a tap
 * on it leads to. A prompt, where a test needs one, is placed on the root before the start screen
 * is reached, so the first arrival is already judged with it in place. Later arrivals come from
 * leaving the screen and returning. Outcomes are read from the button's visibility, the log lines
 * and the request counters on the scripted rating service.
 */
#include <gtest/gtest.h>

#include "engine/io/LocalStore.h"
#include "src/ads/RateDialog.h"
#include "src/ads/RateUsBtn.h"
#include "tests/engagement/EngagementFixture.h"

class RateUsBtnTest : public EngagementFixture {
protected:
    // Frame 1 has run and the root holds a prompt over the scripted service.
    void withPrompt() {
        game->frames(1);
        game->root()->rateBox = std::make_shared<RateBoxExample>();
        rating->setDialogHost(game->host().stage());
    }
    void revisitStart() {
        // Leaving for another screen first makes the return a new arrival, which raises countPlay
        // by one.
        game->root()->gotoAndStop("levelselect");
        game->root()->gotoAndStop("start");
        game->frames(1);
    }
    std::shared_ptr<engine::DisplayObject> button() { return game->find("rateus_btn"); }
};

TEST_F(RateUsBtnTest, ButtonIsTheRegisteredClass) {
    ASSERT_TRUE(game->toStartScreen());
    EXPECT_NE(game->findAs<RateUsBtn>("rateus_btn"), nullptr);
}

TEST_F(RateUsBtnTest, WithoutAdSupportShownAndATapDoesNothing) {
    ASSERT_TRUE(game->toStartScreen());
    ASSERT_EQ(game->root()->rateBox, nullptr);
    EXPECT_TRUE(button()->visible());
    EXPECT_TRUE(logged("rate button visible true"));
    ASSERT_TRUE(game->click("rateus_btn"));
    game->frames(1);
    EXPECT_FALSE(logged("did rate version"));
    EXPECT_EQ(rating->reviewRequests + rating->dialogShows, 0);
}

TEST_F(RateUsBtnTest, HiddenOnFirstVisitShownFromTheSecondUntilRated) {
    withPrompt();
    ASSERT_TRUE(game->toStartScreen());
    EXPECT_EQ(game->root()->countPlay, 1);
    EXPECT_FALSE(button()->visible());
    revisitStart();
    EXPECT_EQ(game->root()->countPlay, 2);
    EXPECT_TRUE(button()->visible());
    // Writes the rated flag straight into storage, so no dialog is involved; the next visit picks
    // it up.
    game->root()->rateBox->storage()->data()[RateBoxExample::KEY_DID_RATE] = 1;
    revisitStart();
    EXPECT_FALSE(button()->visible());
}

TEST_F(RateUsBtnTest, TapOpensLegacyDialogAndRatingHidesTheButton) {
    // Without review support a tap falls back to the legacy dialog, whose buttons the test can
    // press.
    rating->reviewSupported = false;
    withPrompt();
    ASSERT_TRUE(game->toStartScreen());
    revisitStart();
    ASSERT_TRUE(button()->visible());
    ASSERT_TRUE(game->click("rateus_btn"));
    game->frames(1);
    EXPECT_TRUE(logged("did rate version false"));
    EXPECT_TRUE(logged("[RateBox] Showing Legacy Review..."));
    // Holding the pointer lets the dialog still be inspected after it has left its parent.
    auto dialog = rating->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(logged("[RateBox] Prompt is showing"));
    ASSERT_TRUE(game->press("stage.rateDialog.rate_btn"));
    game->frames(1);
    EXPECT_EQ(dialog->parent(), nullptr) << "closed by the choice";
    EXPECT_TRUE(logged("did rate triggered"));
    EXPECT_FALSE(button()->visible());
    EXPECT_TRUE(game->root()->rateBox->didRateCurrentVersion());
    revisitStart();
    EXPECT_FALSE(button()->visible()) << "rated: stays hidden";
}

TEST_F(RateUsBtnTest, ReviewLimitHidesTheButtonUntilTheNextVisit) {
    rating->store = RatingExtension::Store::AppStore;
    withPrompt();
    ASSERT_TRUE(game->toStartScreen());
    revisitStart();
    // Taps one to three leave the button up; the fourth still makes a request and then hides it.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(game->click("rateus_btn"));
        game->frames(1);
        EXPECT_TRUE(button()->visible());
    }
    ASSERT_TRUE(game->click("rateus_btn"));
    game->frames(1);
    EXPECT_EQ(rating->reviewRequests, 4);
    EXPECT_FALSE(button()->visible()) << "reviewLimitReached";
    revisitStart();
    EXPECT_TRUE(button()->visible()) << "not rated: the root's rule shows it again";
    ASSERT_TRUE(game->click("rateus_btn"));
    game->frames(1);
    EXPECT_EQ(rating->dialogShows, 1) << "past the limit: the rating dialog";
}
