/*
 * Checks the rating prompt against a scripted rating service: its configuration, the choice
 * between an in-app review and the rating dialog, and what it remembers. Each prompt opens a store
 * named after the application id and version, which holds the review counter and whether the user
 * rated, so both survive a new prompt but not a new version. showRatingDialog() uses in-app
 * reviews while the installer's store allows them and falls back to the dialog afterwards. Tests
 * set the version before making a prompt, because the store is chosen at construction.
 */
#include <gtest/gtest.h>

#include "engine/io/LocalStore.h"
#include "tests/engagement/EngagementFixture.h"

using Store = RatingExtension::Store;

class RateBoxTest : public EngagementFixture {
protected:
    // The listeners count into the fixture, so totals run on across several prompts unless a test
    // resets them. They are attached after construction and would miss an event sent from the
    // constructor.
    std::shared_ptr<RateBoxExample> makePrompt() {
        auto prompt = std::make_shared<RateBoxExample>();
        prompt->addEventListener(RateBoxExample::REVIEW_LIMIT_REACHED, [this](engine::Event&) { ++limitEvents; });
        prompt->addEventListener(RateBoxExample::DID_RATE, [this](engine::Event&) { ++didRateEvents; });
        return prompt;
    }
    int limitEvents = 0;
    int didRateEvents = 0;
};

TEST_F(RateBoxTest, WithoutServiceKeepsNoStoreAndShowsNothing) {
    // With no rating service the prompt still has to be constructible: its queries answer false,
    // and showing or counting does nothing.
    RatingExtension::setCurrent(nullptr);  // the desktop service
    auto prompt = makePrompt();
    EXPECT_TRUE(logged("[RateBox] RateBox is not supported on this platform (not android or ios!)"));
    EXPECT_EQ(prompt->storage(), nullptr);
    EXPECT_EQ(RateBoxExample::ins, nullptr);
    EXPECT_FALSE(prompt->didRateCurrentVersion());
    EXPECT_FALSE(prompt->isRatingControllerLimitReached());
    EXPECT_FALSE(prompt->areRatingConditionsMet());
    prompt->showRatingDialog();
    prompt->incrementEventCounter();
    EXPECT_FALSE(logged("Showing dialog..."));
}

TEST_F(RateBoxTest, ConfiguresServiceWithLocalizedLabelsAndThresholds) {
    auto prompt = makePrompt();
    // Automatic prompting is off, so the game decides when to show the dialog through
    // showRatingDialog().
    EXPECT_EQ(rating->autoPrompt, false);
    EXPECT_EQ(rating->idRetrievals, 1);
    EXPECT_EQ(rating->thresholds.launchesUntilPrompt, 2);
    EXPECT_EQ(rating->thresholds.daysUntilPrompt, -1);
    EXPECT_EQ(rating->thresholds.daysBeforeReminding, 1);
    EXPECT_EQ(rating->thresholds.significantEventsUntilPrompt, 1);
    // English tables: the texts of the keys, first character upper-cased.
    EXPECT_EQ(prompt->Title, "Rate us");
    EXPECT_EQ(prompt->Message, "If you like this game, please rate it or leave a comment!");
    EXPECT_EQ(rating->texts.title, prompt->Title);
    EXPECT_EQ(rating->texts.rateLabel, "Rate now");
    EXPECT_EQ(rating->texts.laterLabel, "Not now");
    EXPECT_EQ(rating->texts.neverLabel, "Don't ask again");
    EXPECT_EQ(RateBoxExample::ins, prompt.get());
    // The name is the application id, an underscore and the version, which gives each version its
    // own file.
    EXPECT_TRUE(logged("rateBox storage file name : com.vayrelle.salon_1.0.0"));
    ASSERT_NE(prompt->storage(), nullptr);
    EXPECT_EQ(prompt->storage()->name(), "com.vayrelle.salon_1.0.0");
    EXPECT_EQ(prompt->storage()->data().at(RateBoxExample::KEY_COUNTER).toNumber(-1), 0);
}

TEST_F(RateBoxTest, ApplicationIdGoesToTheInstallersImplementation) {
    const struct {
        Store store;
        RatingExtension::Implementation expected;
    } cases[] = {
        {Store::AppStore, RatingExtension::Implementation::Ios},
        {Store::Unidentified, RatingExtension::Implementation::Ios},
        {Store::GooglePlay, RatingExtension::Implementation::Android},
        {Store::Amazon, RatingExtension::Implementation::Android},
        {Store::Other, RatingExtension::Implementation::Android},
    };
    for (const auto& c : cases) {
        // Set before construction, because the constructor hands the id over and picks the
        // implementation from the store. An unidentified store is treated like the App Store here.
        rating->store = c.store;
        RateBoxExample prompt("1234567");
        EXPECT_EQ(rating->idImplementation, c.expected) << RatingExtension::storeName(c.store);
        EXPECT_EQ(rating->applicationId, "1234567");
    }
}

TEST_F(RateBoxTest, InAppReviewWithinTheStoresLimitThenTheRatingDialog) {
    // Reviews and dialogs add up to the requests in every row. On the App Store, six requests give
    // four reviews and then two dialogs, with the limit event sent once, not once per dialog.
    // Google Play gives two reviews and then a dialog, without the event. Where reviews are
    // unsupported, each request goes to the dialog.
    const struct {
        Store store;
        bool reviewSupported;
        int requests;
        int reviews;
        int dialogs;
        int limitEvents;
    } cases[] = {
        {Store::AppStore, true, 6, 4, 2, 1},     {Store::GooglePlay, true, 3, 2, 1, 0},
        {Store::Unidentified, true, 3, 2, 1, 0}, {Store::Amazon, true, 2, 0, 2, 0},
        {Store::Other, true, 1, 0, 1, 0},        {Store::AppStore, false, 2, 0, 2, 0},
    };
    int version = 0;
    for (const auto& c : cases) {
        // A new version name for each row means a new store, so the review counter starts at 0 and
        // earlier rows do not use up the limit.
        setVersion("com.vayrelle.salon", "case" + std::to_string(version++));
        rating->store = c.store;
        rating->reviewSupported = c.reviewSupported;
        rating->reviewRequests = rating->dialogShows = 0;
        limitEvents = 0;
        auto prompt = makePrompt();
        for (int i = 0; i < c.requests; ++i) prompt->showRatingDialog();
        const std::string what = RatingExtension::storeName(c.store) + (c.reviewSupported ? "" : " without review");
        EXPECT_EQ(rating->reviewRequests, c.reviews) << what;
        EXPECT_EQ(rating->dialogShows, c.dialogs) << what;
        EXPECT_EQ(limitEvents, c.limitEvents) << what;
        EXPECT_EQ(prompt->reviewControllerCounter(), c.reviews) << what;
    }
}

TEST_F(RateBoxTest, CounterIsFlushedAndEachVersionStartsAfresh) {
    rating->store = Store::AppStore;
    // The prompt is a temporary and is gone at the end of this statement. The counter must
    // therefore have been written out without any later call.
    makePrompt()->showRatingDialog();
    // Drops the stores held in memory, so the next prompt can find the count only in the file.
    engine::LocalStore::dropAllForTests();
    EXPECT_EQ(makePrompt()->reviewControllerCounter(), 1) << "read back from the file";
    setVersion("com.vayrelle.salon", "1.0.1");
    auto next = makePrompt();
    EXPECT_EQ(next->reviewControllerCounter(), 0);
    EXPECT_FALSE(next->didRateCurrentVersion());
}

TEST_F(RateBoxTest, LimitReachedByStore) {
    // The App Store limit is reached at a count of 4 and Google Play's at 1. Amazon and
    // unidentified installs have none, so even 9 is not enough.
    const struct {
        Store store;
        int counter;
        bool reached;
    } cases[] = {
        {Store::AppStore, 3, false},  {Store::AppStore, 4, true}, {Store::GooglePlay, 0, false},
        {Store::GooglePlay, 1, true}, {Store::Amazon, 9, false},  {Store::Unidentified, 9, false},
    };
    auto prompt = makePrompt();
    for (const auto& c : cases) {
        rating->store = c.store;
        // Writes the counter directly, without showing reviews. One prompt serves all rows, so
        // both the store and the count must be read at the time of the call.
        prompt->storage()->data()[RateBoxExample::KEY_COUNTER] = c.counter;
        EXPECT_EQ(prompt->isRatingControllerLimitReached(), c.reached)
            << RatingExtension::storeName(c.store) << " " << c.counter;
    }
}

TEST_F(RateBoxTest, InAppReviewHoldsPreloaderActiveForTenSeconds) {
    // Needed first, since during the start-up guard the writes to preloaderActive could not be
    // seen as they are.
    toStartScreenPastGuard();
    auto root = game->root();
    root->preloaderActive = false;
    auto prompt = makePrompt();
    prompt->showRatingDialog();
    EXPECT_TRUE(root->preloaderActive.toBool());
    game->advance(6000);
    prompt->showRatingDialog();  // a second review: its own ten seconds
    // Now at 9900 ms, just short of the first timer's end at 10000. The next 200 ms pass it,
    // although the second review's timer runs on to 16000.
    game->advance(3900);
    EXPECT_TRUE(root->preloaderActive.toBool());
    game->advance(200);
    EXPECT_FALSE(root->preloaderActive.toBool()) << "the first timer clears it";
    EXPECT_TRUE(logged("[RateBox] Timer stopped"));
    // Raised by hand at 10100 ms. The following 6000 ms lead past 16000, where the second timer
    // lowers it again.
    root->preloaderActive = true;
    game->advance(6000);
    EXPECT_FALSE(root->preloaderActive.toBool()) << "and the second one again";
}

TEST_F(RateBoxTest, RateChoiceIsStoredAndReported) {
    auto prompt = makePrompt();
    // Choosing later or never is only logged; the version counts as rated, and the event is sent,
    // after the rate choice alone.
    rating->report(RatingExtension::LATER_SELECTED);
    rating->report(RatingExtension::NEVER_SELECTED);
    EXPECT_TRUE(logged("[RateBox] user declined to rate."));
    EXPECT_TRUE(logged("[RateBox] user will never rate!"));
    EXPECT_FALSE(prompt->didRateCurrentVersion());
    rating->report(RatingExtension::RATE_SELECTED);
    EXPECT_TRUE(logged("[RateBox] User did rate!"));
    EXPECT_EQ(didRateEvents, 1);
    EXPECT_TRUE(prompt->didRateCurrentVersion());
    // As with the counter, emptying the memory forces the new prompt to read the flag from the
    // file.
    engine::LocalStore::dropAllForTests();
    EXPECT_TRUE(makePrompt()->didRateCurrentVersion()) << "flushed";
}

TEST_F(RateBoxTest, EventsAndLaunchesReachTheService) {
    auto prompt = makePrompt();
    rating->conditionsMet = true;
    EXPECT_TRUE(prompt->areRatingConditionsMet());
    prompt->incrementEventCounter();
    EXPECT_EQ(rating->significantEvents, 1);
    EXPECT_TRUE(logged("[RateBox] incremented event count."));
    // Going to the background and coming back counts as one launch.
    engine::Application::instance().deactivate();
    engine::Application::instance().activate();
    EXPECT_EQ(rating->launches, 1);
    // Releases the prompt, after which the same round trip must leave the launch count at 1.
    prompt.reset();
    engine::Application::instance().deactivate();
    engine::Application::instance().activate();
    EXPECT_EQ(rating->launches, 1) << "a prompt that is gone listens no more";
}
