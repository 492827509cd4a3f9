/*
 * Runs the game's root timeline: start-up on frame 1, then one script per screen, with navigation,
 * house-ad reactions and sound beside them. Start-up waits for two things, the progress count in
 * progressing and the timer that sets interstitialSkip, and doLoadGame polls until the pause
 * overlay is also out of the way before it plays on. From there the buttons each screen binds jump
 * by frame label, and the chooser transMc supplies the label of the picked game. The handlers
 * share preloaderActive, raised during start-up and the play advert, and TallyBrookOutClick, which
 * remembers that a house-ad click muted the sound.
 */
#include "src/shell/main.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>

#include "engine/BuildSettings.h"
#include "engine/anim/Timer.h"
#include "engine/anim/TimerEvent.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/DeviceInfo.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/io/LocalStore.h"
#include "engine/library/Library.h"
#include "engine/media/Sound.h"
#include "engine/media/SoundChannel.h"
#include "src/ads/AdMobAsV3.h"
#include "src/ads/NPushNotification.h"
#include "src/ads/RateBoxExample.h"
#include "src/consent/AdvertConsent.h"
#include "src/consent/BootUp.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/shell/GameContent.h"
#include "src/shell/LeaveUi.h"
#include "src/shell/NNetwork.h"
#include "src/shell/NetworkInfoState.h"
#include "src/shell/SoundPlayControl.h"
#include "src/storage/GalleryWallpaper.h"
#include "src/studio/TranstionEvent.h"
#include "src/studio/UITransitionPage.h"
#include "src/tallybrook/TallyBrook.h"

main* main::instanse = nullptr;

namespace {

using engine::Event;
using engine::Value;

// Ad unit ids and the App Store id are settings of the build.
constexpr const char* kAndroidInterstitialId = buildsettings::kAdMobAndroidInterstitial;
constexpr const char* kAndroidRewardId = buildsettings::kAdMobAndroidRewarded;
constexpr const char* kAppStoreId = buildsettings::kAppStoreId;

constexpr double kMaskFadeSeconds = 1.5;
// Has to stay longer than the fade: the mask is fully transparent after 1500 ms and leaves the
// display list 500 ms later, so its removal is not seen.
constexpr double kMaskRemoveMs = 2000;
// The largest signed 32-bit value, passed as a repeat count so high that the loop in practice ends
// only when it is stopped.
constexpr std::int64_t kLoopForever = 2147483647;

// The game store's keys with their defaults, in the order frame 1 writes them.
const std::vector<std::pair<std::string, Value>>& storeDefaults() {
    // Built once, on the first call. The two loops give ad1 to ad10 and add1 to add10, which with
    // totlock and the six machine keys makes 27 entries. The names are the saved store's keys, so
    // renaming one would leave a player's stored value behind under the old name.
    static const std::vector<std::pair<std::string, Value>> keys = [] {
        std::vector<std::pair<std::string, Value>> k;
        k.emplace_back("totlock", 0);
        for (int i = 1; i <= 10; ++i) k.emplace_back("ad" + std::to_string(i), 0);
        k.emplace_back("machine1", 0);
        k.emplace_back("machine1ColorArray", engine::ValueList{});
        k.emplace_back("machine1PatternArray", engine::ValueList{});
        k.emplace_back("machine2", 0);
        k.emplace_back("machine2ColorArray", engine::ValueList{});
        k.emplace_back("machine2PatternArray", engine::ValueList{});
        for (int i = 1; i <= 10; ++i) k.emplace_back("add" + std::to_string(i), 0);
        return k;
    }();
    return keys;
}

bool isLoudEffect(const std::string& name) {
    static const std::array<const char*, 8> loud = {"cream", "well", "click", "exel", "fan", "nic", "sup", "jobb"};
    // Compares whole names, so a longer name that merely begins with one of these does not count
    // as loud.
    return std::any_of(loud.begin(), loud.end(), [&](const char* n) { return name == n; });
}

void setHidden(const std::shared_ptr<engine::DisplayObject>& object) {
    if (object) object->setVisible(false);
}

}  // namespace

main::main() {
    // Frame scripts are keyed by frame number, so the order of these calls does not matter. Frames
    // 4 and 7 share one script, and each screen after frame 1 has the overlay prepared before its
    // own set-up; frame 1 is left out because it is what creates the overlay.
    addFrameScript(1, [this] { frame1(); });
    addFrameScript(2, [this] { prepareOverlay(); frame2(); });
    addFrameScript(3, [this] { prepareOverlay(); frame3(); });
    addFrameScript(5, [this] { prepareOverlay(); frame5(); });
    addFrameScript(4, [this] { prepareOverlay(); frameSpa(); });
    addFrameScript(6, [this] { prepareOverlay(); frame6(); });
    addFrameScript(7, [this] { prepareOverlay(); frameSpa(); });
    addFrameScript(8, [this] { prepareOverlay(); frame8(); });

    // The mask covers the design stage at the root's origin and lets every tap through.
    mask_ = std::make_shared<engine::Sprite>();
    mask_->setName("blackMask");
    mask_->graphics().beginFill(0x000000, 1);
    mask_->graphics().drawRect(0, 0, 1280, 768);
    mask_->graphics().endFill();
    mask_->setMouseEnabled(false);
    mask_->setMouseChildren(false);
}

main::~main() {
    // Clears the shared pointer only if it still names this root, so destroying an old root cannot
    // wipe out a newer one that has taken its place.
    if (instanse == this) instanse = nullptr;
    if (timerPreloader) timerPreloader->stop();
    if (timerPreloaderFirebase) timerPreloaderFirebase->stop();
    // A nonzero handle means the start-up poll is still running; doLoadGame sets it back to zero
    // once it has cleared the interval.
    if (loadGamePoll) engine::clearInterval(loadGamePoll);
    engine::Application::instance().removeEventListener(engine::Application::ACTIVATE, this,
                                                        &main::tallybrookOnActivate);
    engine::Application::instance().removeEventListener(engine::Application::EXITING, this, &main::onExiting);
}

std::shared_ptr<engine::MovieClip> main::clip(std::string_view name) const {
    return getChildAs<engine::MovieClip>(name);
}

void main::locTx(const std::shared_ptr<engine::TextField>& field, std::string_view key, int lineLimit, bool setY,
                 std::string_view caseOption) {
    // Does nothing without a string table or field, so callers can pass the result of a child
    // lookup straight in.
    if (LOC && field) LOC->locText(field, key, lineLimit, setY, caseOption);
}

// ---------------------------------------------------------------- frame 1: start-up

void main::frame1() {
    stop();
    addChild(BootUp::init());

    // Channels are made as sounds start; start-up begins in silence.
    oneShot_.reset();
    loop_.reset();
    engine::Sound::mixer().stopAll();

    writeStoreDefaults();
    machine1 = 0;

    if (!LOC) LOC = std::make_shared<LocalizationGAMETITLE>();

    auto st = stage();
    // The ad manager is made once and survives a return to frame 1, where only its current ad is
    // destroyed. The fallback size is the design stage's 1280 by 768, for a root that is not on a
    // stage yet.
    if (!adMob) {
        AdMobAsV3::rewardOverwriteByInterstitial = true;
        const int w = st ? static_cast<int>(st->stageWidth()) : 1280;
        const int h = st ? static_cast<int>(st->stageHeight()) : 768;
        adMob = std::make_shared<AdMobAsV3>(st, "", kAndroidInterstitialId, "", "", w, h, false, false, true, "",
                                            kAndroidRewardId, "");
    } else if (adMob->isSupported()) {
        adMob->destroyAd();
    }

    preloaderActive = true;

    // The guard holds preloaderActive through the first seven seconds; its end clears it.
    timerPreloaderFirebase = std::make_shared<engine::Timer>(100, 70);
    timerPreloaderFirebase->addEventListener(engine::TimerEvent::TIMER_COMPLETE, this, &main::guardEnd);
    timerPreloaderFirebase->addEventListener(engine::TimerEvent::TIMER, this, &main::guardTick);
    timerPreloaderFirebase->start();

    // Push registration follows the advertising consent's personalised-selection decision.
    NPushNotification::selectPersonalisedAdsSupported = [] {
        // The exists() test comes first so that instance() is not used before there is a consent
        // object; until then the answer is no. As a callback it is evaluated when push
        // registration asks, not here, so it reflects the decision at that time.
        return AdvertConsent::exists() && AdvertConsent::instance()->selectPersonalisedAdsSupported();
    };
    BootUp::instance()->addEventListener(BootUp::CONSENT_ACQUIRE, this, &main::startFirebase);
    engine::Application::instance().addEventListener(engine::Application::EXITING, this, &main::onExiting);

    TallyBrook::init(std::static_pointer_cast<engine::DisplayObjectContainer>(self()), gameKey());
    tallybrookInterstitial = false;
    auto& hub = TallyBrook::DISPACHER();
    hub.addEventListener(TallyBrook::MOREAPPS_CLICKED, this, &main::talMoreAppsClicked, 10);
    hub.addEventListener(TallyBrook::MOREAPPS_DISMISSED, this, &main::talMoreAppsDismissed, 10);
    hub.addEventListener(TallyBrook::BANNER_CLICKED, this, &main::talBannerClicked, 10);
    hub.addEventListener(TallyBrook::INTERSTITIAL_CLICKED, this, &main::talInterstitialsClicked, 10);
    hub.addEventListener(TallyBrook::INTERSTITIAL_DISMISSED, this, &main::talInterstitialsDismissed, 10);
    hub.addEventListener(TallyBrook::INTERSTITIAL_DISPLAYED, this, &main::talInterstitialsDisplayed, 10);
    TallyBrookOutClick = false;

    // The rating box exists only where ads are supported and is made once. Elsewhere it stays
    // null, so code that uses it tests the pointer first. Resetting countPlay here ties the visit
    // count to the box's creation, not to each pass through frame 1.
    if (adMob->isSupported() && !rateBox) {
        countPlay = 0;
        if (engine::DeviceInfo::manufacturer().find("Android") != std::string::npos) {
            engine::log("[rating] android enabled");
            rateBox = std::make_shared<RateBoxExample>();
        } else {
            rateBox = std::make_shared<RateBoxExample>(kAppStoreId);
            rateBox->enableInlineStoreView();
        }
    }

    if (st) {
        st->setAlign("TL");
        st->setScaleMode("exactFit");
        st->setDisplayState("fullScreenInteractive");
    }

    addEventListener(engine::DisplayEvents::ENTER_FRAME, this, &main::progressing);
    totalFrameToLoad = 0;
    frameLoaded = 0;
    percentage = 0;
    // Seconds of start-up, used twice: timerPreloader below fires after 5 × 1000 ms, and
    // progressing multiplies it by the frame rate to get the number of frames the bar takes.
    // Changing it moves both together.
    delaycount = 5;
    auto bar = clip("bar_content");
    if (bar) {
        if (auto t = bar->getChildAs<engine::TextField>("Loader_txt")) t->setText("");
        if (auto loadbar = bar->getChildAs<engine::DisplayObjectContainer>("loadbar"))
            if (auto fill = loadbar->getChildByName("bar")) fill->setScaleX(0);
    }
    // Zero keeps doLoadGame from leaving frame 1; startGamePreloader sets it to 1 when the timer
    // fires.
    interstitialSkip = 0;

    preloaderActive = true;

    timerPreloader = std::make_shared<engine::Timer>(delaycount * 1000.0, 1);
    timerPreloader->addEventListener(engine::TimerEvent::TIMER, this, &main::startGamePreloader);
    timerPreloader->start();

    // Kept across returns to frame 1, because the overlay listens to keys and focus for the whole
    // run and a second one would answer the same events again.
    if (!leaveui) leaveui = std::make_shared<LeaveUi>(st, self());

    if (bar) {
        if (auto t = bar->getChildAs<engine::TextField>("loading"))
            locTx(t, LocalizationGAMETITLE::IDS_TR_LOADING, 1, true, "caseUp");
        if (auto t = bar->getChildAs<engine::TextField>("wait")) locTx(t, LocalizationGAMETITLE::IDS_TR_PLEASE_WAIT, 1);
        bar->gotoAndStop(2);
    }
}

void main::writeStoreDefaults() {
    _storage = engine::LocalStore::getLocal("corvallet");
    auto& data = _storage->data();
    // A key that was never written, or holds null, takes its default; everything else stays.
    for (const auto& [key, value] : storeDefaults()) {
        // One lookup covers both cases. A stored 0 or empty list is not null, so it counts as
        // written and is kept.
        auto it = data.find(key);
        if (it == data.end() || it->second.isNull()) data[key] = value;
    }
}

// Raises the flag at each 100 ms tick instead of once, so code that clears it inside the guard
// window is overruled at the next tick. Only guardEnd, after the last tick, lets it stay down.
void main::guardTick(Event&) { preloaderActive = true; }

void main::guardEnd(Event&) { preloaderActive = false; }

void main::startGamePreloader(Event&) {
    if (timerPreloader) timerPreloader->removeEventListener(engine::TimerEvent::TIMER, this, &main::startGamePreloader);
    interstitialSkip = 1;
}

void main::startFirebase(Event&) {
    engine::log("startFirebase consent acquired");
    // Consent may be reported more than once; dropping the listener keeps push registration to a
    // single request.
    if (auto& boot = BootUp::instance()) boot->removeEventListener(BootUp::CONSENT_ACQUIRE, this, &main::startFirebase);
    push_ = std::make_shared<NPushNotification>(self());
    push_->askAuthorisation();
}

void main::progressing(Event&) {
    try {
        // Frames are counted only once BootUp is ready, so the bar stands at its start while
        // consent is pending, however long that takes. The timer behind interstitialSkip runs on
        // regardless.
        if (!BootUp::instance()->isInit()) return;
        TallyBrook::initByEvent();
        auto st = stage();
        // At 30 frames a second this is 30 × 5 = 150 frames, so frame 75 shows 50% and frame 150
        // shows 100%. It is worked out again on every frame, so a changed stage frame rate alters
        // the remaining time.
        totalFrameToLoad = (st ? st->frameRate() : 30.0) * delaycount;
        frameLoaded += 1;
        percentage = frameLoaded / totalFrameToLoad;
        // Whole-number arithmetic first, so 150 steps of 150 read exactly 100.
        const int shown = static_cast<int>(std::floor(frameLoaded * 100.0 / totalFrameToLoad));
        if (auto bar = clip("bar_content")) {
            if (auto t = bar->getChildAs<engine::TextField>("Loader_txt")) t->setText(std::to_string(shown) + "%");
            if (auto loadbar = bar->getChildAs<engine::DisplayObjectContainer>("loadbar"))
                if (auto fill = loadbar->getChildByName("bar")) fill->setScaleX(percentage);
        }
        // The listener goes before the poll starts, so only one interval is ever set from here.
        // The first attempt to leave comes a second after the bar is full.
        if (shown >= 100) {
            removeEventListener(engine::DisplayEvents::ENTER_FRAME, this, &main::progressing);
            // The interval can outlast the root, so it holds a weak pointer and does nothing once
            // the root is gone.
            std::weak_ptr<main> weak = std::static_pointer_cast<main>(self());
            loadGamePoll = engine::setInterval(
                [weak] {
                    if (auto me = weak.lock()) me->doLoadGame();
                },
                1000);
        }
    } catch (const std::exception&) {
        // The next tick tries again.
    }
}

void main::doLoadGame() {
    // Returning early leaves the interval running, so the same test is made again a second later.
    // Start-up therefore waits while the app is in the background or the resume panel is open, and
    // goes on by itself afterwards.
    if (!interstitialSkip || !leaveui || leaveui->resumeOn || leaveui->backgroundMode) return;
    preloaderActive = false;
    engine::clearInterval(loadGamePoll);
    loadGamePoll = 0;
    // Sets instanse before the timeline moves, so that it is in place for the screens and captions
    // that reach the root through it.
    initCover();
    play();
}

void main::initCover() { instanse = this; }

namespace {
std::optional<std::string>& gameKeySlot() {
    static std::optional<std::string> key;
    return key;
}
}  // namespace

// Only an absent override falls back to the build's key. An override holding an empty string is
// used as it is, which is how a run without a key can be tried.
std::string main::gameKey() { return gameKeySlot().value_or(buildsettings::kTallyBrookGameKey); }

void main::setGameKeyForTests(std::optional<std::string> key) { gameKeySlot() = std::move(key); }

// ---------------------------------------------------------------- screens

void main::bindButton(std::string_view name, void (main::*handler)(Event&)) {
    auto button = child(name);
    // A name that the current frame does not place is skipped. Button mode exists only on sprites,
    // but any display object found gets the listener, and it answers on press, not on release.
    if (!button) return;
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(button)) sprite->setButtonMode(true);
    button->addEventListener(engine::MouseEvent::MOUSE_DOWN, this, handler);
}

void main::placeToggles(double sfxX, double sfxY, double musicX, double musicY) {
    if (auto sfx = child("sfxbtn")) {
        sfx->setX(sfxX);
        sfx->setY(sfxY);
    }
    if (auto music = child("musicBt")) {
        music->setX(musicX);
        music->setY(musicY);
    }
}

void main::frame2() {
    stop();
    const bool ads = adMob && adMob->isSupported();
    if (ads && rateBox) {
        // The conditions are checked before this visit is counted, so a visit that reaches the
        // threshold brings up the dialog at the next one.
        if (rateBox->areRatingConditionsMet() && !rateBox->didRateCurrentVersion()) rateBox->showRatingDialog();
        rateBox->incrementEventCounter();
    }
    ++countPlay;
    if (rateBox) {
        // On the first visit countPlay is 1 and the rate button stays hidden; from 2 on it shows
        // until this version is rated. The level screen of frame 6 adds to the same counter.
        if (auto rate = child("rateus_btn")) rate->setVisible(countPlay > 1 && !rateBox->didRateCurrentVersion());
    }
    GalleryWallpaper::instance().e_gameTitle("Corvallet3");
    GalleryWallpaper::instance().start(nullptr, self());
    if (auto st = stage()) st->setQuality("medium");
    setHidden(child("totscoremc"));
    setHidden(child("buyCoinBtn"));
    placeToggles(-12, 7, 62, 7);
    bindButton("play_btn", &main::onPlay);
    // Without a game key the cross-promotion server refuses the client: no link rather than
    // a link that does nothing.
    if (auto more = child("moreGamesBtn")) more->setVisible(!gameKey().empty());
}

void main::onPlay(Event& event) {
    playSound("click");
    if (!adMob || !adMob->isSupported()) {
        playEnd(event);
        return;
    }
    activateSound(false);
    preloaderActive = 1;
    // Both outcomes lead to playEnd, so the game goes on whether the ad was shown or failed to
    // load. The listeners are in place before the request, so a result reported at once is not
    // missed.
    adMob->addEventListener(AdMobAsV3::SCREEN_DISMISSED, this, &main::playEnd);
    adMob->addEventListener(AdMobAsV3::FAILED_LOAD, this, &main::playEnd);
    adMob->showInterstitialAd(true);
}

void main::playEnd(Event&) {
    // Reached both from the ad events and directly from onPlay when ads are unsupported. Only the
    // ad path muted the sound and raised preloaderActive, so only that path undoes them. Removing
    // both listeners keeps a second ad event from jumping to the mode choice again later.
    if (adMob && adMob->isSupported() && adMob->hasEventListener(AdMobAsV3::SCREEN_DISMISSED)) {
        preloaderActive = 0;
        adMob->removeEventListener(AdMobAsV3::SCREEN_DISMISSED, this, &main::playEnd);
        adMob->removeEventListener(AdMobAsV3::FAILED_LOAD, this, &main::playEnd);
        activateSound(true);
    }
    gotoAndStop("levelselect");
}

void main::frame3() {
    setHidden(child("totscoremc"));
    setHidden(child("buyCoinBtn"));
    placeToggles(MODE_SFX_X, MODE_TOGGLES_Y, MODE_MUSIC_X, MODE_TOGGLES_Y);
    bindButton("game1_mc", &main::onGame1);
    bindButton("game2_mc", &main::onGame2);
}

void main::frame5() {
    // The chooser opens over this backdrop from a game's home button: the toggles leave the
    // place that game gave them and stand where the mode choice has them.
    placeToggles(MODE_SFX_X, MODE_TOGGLES_Y, MODE_MUSIC_X, MODE_TOGGLES_Y);
}

void main::onGame1(Event&) {
    playSound("click");
    // Opens the chooser on this same screen; the jump to the game follows in onFullIn once its
    // transition is complete.
    nextnew();
}

void main::onGame2(Event&) {
    playSound("click");
    // "levelselect" is this very screen: the spa card leads on to the spa's level screen.
    gotoAndStop("game2");
}

void main::frame6() {
    placeToggles(-12, 7, 62, 7);
    bindButton("play1", &main::onPlay1);
    ++countPlay;
    engine::log("count play : " + std::to_string(countPlay));
    bindButton("play2", &main::onPlay2);
}

void main::frameSpa() {
    // The spa's tool tray fills the left edge from the top, so the toggles stand in the free
    // strip between the tray and the tub.
    placeToggles(SPA_SFX_X, SPA_TOGGLES_Y, SPA_MUSIC_X, SPA_TOGGLES_Y);
}

void main::onPlay1(Event&) {
    playSound("click");
    gotoAndStop("game2_level1");
}

void main::onPlay2(Event&) {
    playSound("click");
    gotoAndStop("game2_level2");
}

// Uses the shared root when initCover has set it and otherwise this one, so the game is also added
// when the frame is reached without the normal start-up.
void main::frame8() {
    (instanse ? instanse : this)->addGameContent("Game1");
    placeToggles(-12, 9, 64, 9);
    bindButton("bt_mc", &main::onHome);
}

void main::onHome(Event&) {
    playSound("click");
    choosepagefun();
}

// ---------------------------------------------------------------- navigation

void main::prepareOverlay() {
    if (leaveui) leaveui->prepare();
}

void main::addGameContent(const std::string& name) {
    // The overlay's pictures are made before the new screen is built, so a loss of focus during
    // the game finds them ready.
    prepareOverlay();
    // The mask fades over every change; a later call restarts the fade, but the removal
    // each call schedules still comes two seconds after that call.
    addChild(mask_);
    mask_->setAlpha(1);
    engine::Tweens::to(mask_, kMaskFadeSeconds, {{"alpha", 0}});
    std::weak_ptr<engine::Sprite> weakMask = mask_;
    engine::setTimeout(
        [weakMask] {
            // The parent test matters when calls come close together: an earlier call's timer may
            // already have taken the mask away. The weak pointer covers a root destroyed within
            // the two seconds.
            if (auto m = weakMask.lock())
                if (auto p = m->parent()) p->removeChild(m);
        },
        kMaskRemoveMs);

    const std::string className = "code." + name;
    engine::Library* library = engine::Library::shared();
    // A missing class is logged and leaves the current screen as it is. The mask has been added by
    // then, so it still fades and is removed as usual.
    if (!library || !library->hasClass(className)) {
        engine::log("addGameContent: no screen " + className);
        return;
    }
    auto screen = library->create(className);
    if (!screen) return;
    // init() runs before the screen joins gameLayer, so content cannot count on having a parent or
    // a stage there. A created object that is not a GameContent is placed without that call.
    if (auto content = std::dynamic_pointer_cast<GameContent>(screen)) content->init();
    content_ = screen;
    if (auto layer = getChildAs<engine::DisplayObjectContainer>("gameLayer")) layer->addChild(screen);
}

void main::playpagefun() { gotoAndStop("start"); }

void main::choosepagefun() {
    gotoAndStop("levelselectpage");
    std::weak_ptr<main> weak = std::static_pointer_cast<main>(self());
    // nextnew looks for transMc among the current children, so it runs 10 ms after the jump
    // instead of inside the same call. If the root is gone by then, nothing happens.
    engine::setTimeout(
        [weak] {
            if (auto me = weak.lock()) me->nextnew();
        },
        10);
}

void main::nextnew() {
    auto chooser = getChildAs<UITransitionPage>("transMc");
    // Without a chooser on the current frame the call has no effect, which makes it harmless to
    // call from any screen.
    if (!chooser) return;
    chooser->prepare(2, 1);
    chooser->addEventListener(TranstionEvent::FULL_IN, this, &main::onFullIn);
}

void main::onFullIn(Event& event) {
    engine::log("onfullin");
    // The listener is good for one transition; nextnew adds it again each time the chooser opens.
    if (auto* from = event.currentTarget()) from->removeEventListener(TranstionEvent::FULL_IN, this, &main::onFullIn);
    std::string label;
    if (auto* transition = dynamic_cast<TranstionEvent*>(&event)) label = transition->sceneLabel;
    // The event's scene label decides which game opens. An empty label, or an event of another
    // type, goes to "game1".
    gotoAndStop(label.empty() ? std::string("game1") : label);
}

void main::btnLinkHandler(Event* event) {
    // The event is null when the link is called from code, as MoreGame does; there is then nothing
    // to stop.
    if (event) event->stopPropagation();
    // isReachable() is also false on a device without a network-state service, so isSupported()
    // has to be asked as well. Without it such a device would get the offline dialog every time
    // and never the link.
    if (NetworkInfoState::isSupported() && !NetworkInfoState::isReachable()) {
        // The no-network dialog is looked up by name and skipped when this build has none.
        NNetwork::showOffline(stage());
        return;
    }
    tallybrookMoreGames();
}

void main::tallybrookMoreGames() {
    engine::log("btnLinkHandler called");
    // Takes the ad banner away while the more-games panel is up; talMoreAppsDismissed brings it
    // back.
    if (adMob) adMob->setVisibility(false);
    TallyBrook::showMoreGamesApp(self());
}

// ---------------------------------------------------------------- house ads

void main::talMoreAppsClicked(Event& event) {
    engine::log(" +[EVENT]:" + event.type());
    // Marks that this click muted the sound. Whichever comes first, the app's activation or the
    // panel's dismissal, restores it and clears the mark, so the other does not do so again.
    TallyBrookOutClick = true;
    activateSound(false);
    tallybrookInterstitial = true;
    engine::Application::instance().addEventListener(engine::Application::ACTIVATE, this, &main::tallybrookOnActivate);
}

void main::talBannerClicked(Event& event) { talMoreAppsClicked(event); }

void main::talInterstitialsClicked(Event& event) { talMoreAppsClicked(event); }

void main::talInterstitialsDisplayed(Event& event) {
    engine::log(" +[EVENT]:" + event.type());
    tallybrookInterstitial = true;
    engine::Application::instance().addEventListener(engine::Application::ACTIVATE, this, &main::tallybrookOnActivate);
}

void main::talInterstitialsDismissed(Event& event) {
    engine::log(" +[EVENT]:" + event.type());
    TallyBrookOutClick = false;
    if (adMob) adMob->setVisibility(true);
    tallybrookInterstitial = false;
}

void main::talMoreAppsDismissed(Event& event) {
    engine::log(" +[EVENT]:" + event.type());
    if (TallyBrookOutClick) {
        activateSound(true);
        TallyBrookOutClick = false;
    }
    if (adMob) adMob->setVisibility(true);
}

void main::tallybrookOnActivate(Event&) {
    // One-shot: each click or displayed interstitial adds the listener anew, and ordinary
    // activations in between do not reach this handler.
    engine::Application::instance().removeEventListener(engine::Application::ACTIVATE, this,
                                                        &main::tallybrookOnActivate);
    if (TallyBrookOutClick) {
        // With the resume panel open the sound stays off, since that panel waits for a tap before
        // it lets sound return. The mark is cleared either way.
        if (!leaveui || !leaveui->resumeOn) activateSound(true);
        TallyBrookOutClick = false;
    }
}

// ---------------------------------------------------------------- sounds

bool main::effectsOn() const {
    auto sfx = clip("sfxbtn");
    // A screen without the toggle counts as having effects on; with one, frame 1 means on and any
    // other frame off.
    return !sfx || sfx->currentFrame() == 1;
}

void main::playSound(const std::string& name) {
    if (!effectsOn()) return;
    // oneShot_ keeps only the latest effect, so stopSound cannot reach an earlier one that is
    // still playing. Names in neither volume group play at the channel's own volume and leave
    // volume_ unchanged.
    oneShot_ = engine::Sound::mixer().play(name, 0, 0);
    if (isLoudEffect(name)) {
        volume_ = 6;
        oneShot_->setVolume(volume_);
    } else if (name == "hs") {
        volume_ = 4;
        oneShot_->setVolume(volume_);
    }
}

void main::stopSound() {
    if (effectsOn() && oneShot_) oneShot_->stop();
}

void main::commonSnd(const std::string& name) {
    if (!effectsOn()) {
        // Nothing loops, so the caller's mark comes down again: the next caller once effects
        // are back on starts the loop.
        wtVar = false;
        return;
    }
    loop_ = engine::Sound::mixer().play(name, 0, kLoopForever);
}

void main::stopCommon() {
    wtVar = false;
    // With effects off the loop is left alone and only the mark is cleared. Use endLoop where the
    // loop has to stop whatever the toggle says, as on exit.
    if (effectsOn() && loop_) loop_->stop();
}

void main::endLoop() {
    wtVar = false;
    if (loop_) loop_->stop();
}

void main::onExiting(Event&) { endLoop(); }

void main::activateSound(bool on) {
    auto music = clip("musicBt");
    if (!music) return;
    // Music starts only past the root's first frame and with the toggle on its first frame, so a
    // player who switched it off is not overruled. playMusic ignores the call if the music is
    // already playing.
    if (on && currentFrame() > 1 && music->currentFrame() == 1) {
        engine::log("activate music");
        SoundPlayControl::playMusic("BGM");
    } else if (music->currentFrame() == 1) {
        engine::log("mute all sounds");
        SoundPlayControl::stopMusic();
        SoundPlayControl::stopSound();
        // Also silences the mixer's other sounds, including effects and loops that
        // SoundPlayControl does not own. With the music toggle off neither branch runs, so those
        // sounds go on.
        engine::Sound::mixer().stopAll();
    }
}
