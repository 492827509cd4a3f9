/*
 * Opens the rating dialog through a prompt over the start screen, checks that its named children
 * exist and, on demand, saves an image.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "src/ads/RateDialog.h"
#include "tests/engagement/EngagementFixture.h"

// Writes the rating dialog over the start screen to $VAY_SCREENSHOT_DIR (when set), for a look.
TEST_F(EngagementFixture, RatingDialogScreenshot) {
    // Without review support the prompt shows its own dialog, and that needs a host to be set
    // beforehand.
    rating->reviewSupported = false;
    rating->setDialogHost(game->host().stage());
    ASSERT_TRUE(game->toStartScreen());
    auto prompt = std::make_shared<RateBoxExample>();
    prompt->showRatingDialog();
    auto dialog = rating->dialog();
    ASSERT_NE(dialog, nullptr);
    for (const char* name : {"title", "message", "rate_btn", "later_btn", "never_btn", "panel"})
        EXPECT_NE(dialog->getChildByName(name), nullptr) << name;
    game->frames(2);
    if (const char* dir = std::getenv("VAY_SCREENSHOT_DIR")) {
        EXPECT_TRUE(game->host().saveScreenshot(std::string(dir) + "/rating_dialog.png"));
    }
}
