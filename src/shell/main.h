#pragma once
// The root clip of the app. Its frames are the shell's screens; it owns the objects that
// live for the whole run (ad manager, rating prompt, pause overlay, localizer, game store)
// and every screen, clip and service reaches them through it by member name.
//
// Frame layout (labels in quotes; the clip definition is assets/clips/shell/main.json):
//   1              preloader: start-up and the progress bar `bar_content`
//   2 "start"      start screen: Play, rate-us, the toggles, the more-games link `moreGamesBtn`
//                  (hidden without a game key), the settings button's holder, the hidden `mcMarket`
//   3 "levelselect" mode choice: `game1_mc` opens the chooser, `game2_mc` leads to "game2"
//   4 "game2_level1" foot spa, first level (`cleanbg`)
//   5 "levelselectpage" the mode-choice backdrop the chooser opens over (no script of its own)
//   6 "game2"      foot-spa level screen: `play1`, `play2`
//   7 "game2_level2" foot spa, second level (`cleanbg`)
//   8 "game1"      host of the toenail chain: `gameLayer`, the home button `bt_mc`
// The toggles `musicBt`/`sfxbtn` and the chooser `transMc` span frames 2 to 8, so they keep
// their state (and a running slide) across screen changes; `loadingMc` spans every frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/Timeouts.h"
#include "engine/core/Value.h"
#include "engine/display/MovieClip.h"

namespace engine {
class Event;
class LocalStore;
class Sprite;
class SoundChannel;
class TextField;
class Timer;
}  // namespace engine

class AdMobAsV3;
class LeaveUi;
class NPushNotification;
class LocalizationGAMETITLE;
class RateBoxExample;

class main : public engine::MovieClip {
public:
    // The root object; null until the preloader hands over to the start screen (initCover).
    static main* instanse;
    // Where the toggles stand over the foot spa: in the strip between its tool tray and its tub.
    static constexpr double SPA_SFX_X = 350, SPA_MUSIC_X = 424, SPA_TOGGLES_Y = 4;
    // Where they stand over the mode choice's backdrop (its own screen and the chooser's).
    static constexpr double MODE_SFX_X = 1058, MODE_MUSIC_X = 1148, MODE_TOGGLES_Y = 5;

    main();
    ~main() override;

    // --- members other parts read and write ---
    std::shared_ptr<AdMobAsV3> adMob;
    std::shared_ptr<RateBoxExample> rateBox;  // null on a device without ad support
    std::shared_ptr<LeaveUi> leaveui;
    std::shared_ptr<LocalizationGAMETITLE> LOC;    // the root's own localizer (not the shared one)
    std::shared_ptr<engine::LocalStore> _storage;  // the game store "corvallet"
    // An ad, a system prompt or the preloader has the screen; writers use true/false and 1/0,
    // readers test it by truth.
    engine::Value preloaderActive = false;
    bool tallybrookInterstitial = false;  // a house ad has taken the screen
    bool TallyBrookOutClick = false;      // the player left the app through a house-ad click
    engine::Value machine1 = 0;           // 1 once the colour machine has been assembled this run
    bool wtVar = false;                   // a loop started through commonSnd is playing
    int countPlay = 0;                    // start-screen and level-screen visits

    // LOC's locText: the key's text into the field, fitted.
    void locTx(const std::shared_ptr<engine::TextField>& field, std::string_view key, int lineLimit = 3,
               bool setY = true, std::string_view caseOption = "caseNo");

    // --- sounds ---
    void playSound(const std::string& name);
    void stopSound();
    void commonSnd(const std::string& name);
    void stopCommon();
    // Ends the looping effect whatever the effects toggle shows: effects switched off, the app
    // exiting. A later commonSnd starts it again.
    void endLoop();
    void activateSound(bool on);

    // --- navigation ---
    // Builds the screen "code." + name into gameLayer under the black mask's fade.
    void addGameContent(const std::string& name);
    // Every screen change has the pause overlay's pictures made ahead (the screen's own may
    // have pushed them out of the cache).
    void prepareOverlay();
    void playpagefun();
    void choosepagefun();
    void nextnew();
    void onFullIn(engine::Event& event);
    // The more-games link; the event (when given) stops propagating.
    void btnLinkHandler(engine::Event* event = nullptr);
    void tallybrookMoreGames();
    void initCover();

    // The cross-promotion game key: the build setting, unless a test gave another.
    static std::string gameKey();
    static void setGameKeyForTests(std::optional<std::string> key);

    // --- house-ad handlers (on TallyBrook's event hub) ---
    void talMoreAppsClicked(engine::Event& event);
    void talMoreAppsDismissed(engine::Event& event);
    void talBannerClicked(engine::Event& event);
    void talInterstitialsClicked(engine::Event& event);
    void talInterstitialsDismissed(engine::Event& event);
    void talInterstitialsDisplayed(engine::Event& event);
    void tallybrookOnActivate(engine::Event& event);

    // --- preloader state ---
    double totalFrameToLoad = 0;
    double frameLoaded = 0;
    double percentage = 0;
    int delaycount = 5;                             // seconds of the minimum preloader time and of the bar's run
    int interstitialSkip = 0;                       // 1 once the minimum preloader time is over
    std::shared_ptr<engine::Timer> timerPreloader;  // delaycount × 1000 ms, one tick
    std::shared_ptr<engine::Timer> timerPreloaderFirebase;  // the start-up guard: 100 ms × 70
    engine::TimeoutId loadGamePoll = 0;                     // the one-second doLoadGame poll

    // The newest screen made by addGameContent (null before the first, and once it is gone: the
    // root does not keep a screen that has left alive).
    std::shared_ptr<engine::DisplayObject> currentContent() const { return content_.lock(); }
    // The black mask laid over every screen change of the toenail chain.
    const std::shared_ptr<engine::Sprite>& blackMask() const { return mask_; }

    // Placed children by instance name, typed; null when the current frame lacks them.
    std::shared_ptr<engine::MovieClip> clip(std::string_view name) const;
    std::shared_ptr<engine::DisplayObject> child(std::string_view name) const { return getChildByName(name); }

private:
    void frame1();
    void frame2();
    void frame3();
    void frame5();
    void frame6();
    // The foot spa's two scenes (frames 4 and 7).
    void frameSpa();
    void frame8();

    void writeStoreDefaults();
    void progressing(engine::Event& event);
    void startGamePreloader(engine::Event& event);
    void doLoadGame();
    void startFirebase(engine::Event& event);
    void guardTick(engine::Event& event);
    void guardEnd(engine::Event& event);
    void onExiting(engine::Event& event);

    void onPlay(engine::Event& event);
    void playEnd(engine::Event& event);
    void onGame1(engine::Event& event);
    void onGame2(engine::Event& event);
    void onPlay1(engine::Event& event);
    void onPlay2(engine::Event& event);
    void onHome(engine::Event& event);
    // Press handler, hand cursor; binding again has no further effect.
    void bindButton(std::string_view name, void (main::*handler)(engine::Event&));
    void placeToggles(double sfxX, double sfxY, double musicX, double musicY);
    // The toggle's frame is 1 (a missing toggle counts as on).
    bool effectsOn() const;

    std::shared_ptr<engine::SoundChannel> oneShot_;
    std::shared_ptr<engine::SoundChannel> loop_;
    double volume_ = 1;
    std::weak_ptr<engine::DisplayObject> content_;
    std::shared_ptr<engine::Sprite> mask_;
    std::shared_ptr<NPushNotification> push_;
};
