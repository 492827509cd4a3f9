#pragma once
// The rewarded-unlock clip of the game-store flag `ad1`: frame 1 the locked look with the button
// `video_bt`, frame 2 the unlocked look. A press asks the ad manager for a rewarded ad (sound off,
// preloaderActive set, listening for REWARDED_CLOSED and FAILED_LOAD); the flag is set and flushed
// only when the ad manager reports a reward. Without ad support a press unlocks nothing.

#include "engine/display/MovieClip.h"

class main;

class Symbol127_6 : public engine::MovieClip {
public:
    static constexpr const char* LIBRARY_NAME = "Symbol127_6";
    static constexpr const char* STORE_KEY = "ad1";

    Symbol127_6();
    ~Symbol127_6() override;

private:
    void frame1();
    void onPress(engine::Event& event);
    void onEnd(engine::Event& event);
    void end();
    main* gameRoot() const;
    bool unlocked() const;
};
