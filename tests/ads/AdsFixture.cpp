/*
 * Puts a headless game together around a scripted ad extension, and gives the tests counters and
 * reads for what follows. start() installs the extension before the root exists, can give the root
 * a manager with test unit ids, and then runs to the start screen; startWithAds() also answers the
 * network's initialisation. The event, stage and log helpers go through the game, so they need
 * start() first.
 */
#include "tests/ads/AdsFixture.h"

#include "engine/display/Stage.h"
#include "src/ads/AdMobAsV3.h"
#include "src/ads/AdMobExtension.h"
#include "src/ads/RegisterAds.h"
#include "src/consent/BootUp.h"
#include "src/shell/SoundPlayControl.h"
#include "src/shell/main.h"

AdsFixture::AdsFixture() = default;

// Members are destroyed in reverse order, so without this `events` and `ads` would go before the
// game whose listeners write to them.
AdsFixture::~AdsFixture() { game.reset(); }

void AdsFixture::start(std::shared_ptr<ScriptedAdMob> extension, bool withUnitIds) {
    GameHarness::Options options;
    options.addRoot = false;
    options.registerExtra = [](engine::Library& library) { registerAdsClasses(library); };
    game = std::make_unique<GameHarness>(options);
    ads = std::move(extension);
    if (ads) AdMobExtension::install(ads);
    game->addRoot();
    if (withUnitIds) {
        // The build's unit ids may be empty; the root's frame 1 keeps a manager it already has.
        BootUp::init();
        AdMobAsV3::rewardOverwriteByInterstitial = true;
        auto stage = std::static_pointer_cast<engine::Stage>(game->stage().shared_from_this());
        game->root()->adMob = std::make_shared<AdMobAsV3>(stage, "", INTERSTITIAL_ID, "", "", 1280, 768, false, false,
                                                          true, "", REWARD_ID);
    }
    ASSERT_TRUE(game->toStartScreen());
}

void AdsFixture::startWithAds() {
    start(std::make_shared<ScriptedAdMob>());
    ads->completeInitialise();
    ASSERT_TRUE(ads->interstitial());
}

AdMobAsV3& AdsFixture::ad() const { return *game->root()->adMob; }

void AdsFixture::record(const std::string& type) {
    // `type` is captured by value, since the caller's string may be gone when the event comes.
    ad().addEventListener(type, [this, type](engine::Event&) { ++events[type]; });
}

int AdsFixture::heard(const std::string& type) const {
    auto it = events.find(type);
    return it == events.end() ? 0 : it->second;
}

std::shared_ptr<engine::DisplayObject> AdsFixture::overlayOnStage() const {
    return game->stage().getChildByName("loadingMessageAd");
}

bool AdsFixture::preloaderActive() const { return game->root()->preloaderActive.toBool(); }

bool AdsFixture::musicOn() { return SoundPlayControl::playmusicVar; }

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int AdsFixture::logCount(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : game->logs().lines())
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

// At 30 frames a second this is 90; a fraction is cut off.
int AdsFixture::overlayFrames() const { return static_cast<int>(game->stage().frameRate() * 3); }
