/*
 * Ties the music to the clip's two frames, delaying setup until the toggle is on the stage.
 */
#include "src/shell/MusicToggle.h"

#include "engine/display/DisplayEvents.h"
#include "engine/display/MouseEvent.h"
#include "src/shell/SoundPlayControl.h"

MusicToggle::MusicToggle() {
    addFrameScript(1, [this] { frame1(); });
}

void MusicToggle::frame1() {
    if (stageRaw()) {
        engine::Event now(engine::DisplayEvents::ADDED_TO_STAGE);
        // Already on the stage, so no event is awaited; setUp is called directly with a
        // stand-alone one.
        setUp(now);
    } else {
        addEventListener(engine::DisplayEvents::ADDED_TO_STAGE, this, &MusicToggle::setUp);
    }
}

void MusicToggle::setUp(engine::Event&) {
    // Setup after a wait must run once per wait, not at every later arrival; on the direct path
    // there may be nothing to remove.
    removeEventListener(engine::DisplayEvents::ADDED_TO_STAGE, this, &MusicToggle::setUp);
    stop();
    SoundPlayControl::playMusic(MUSIC);
    setButtonMode(true);
    setMouseChildren(false);
    addEventListener(engine::MouseEvent::CLICK, this, &MusicToggle::onClick);
}

void MusicToggle::onClick(engine::Event&) {
    if (currentFrame() == 1) {
        gotoAndStop(2);
        SoundPlayControl::stopMusic();
    } else {
        // Frame 1's script starts the music again (a no-op here once it plays).
        gotoAndStop(1);
        SoundPlayControl::playMusic(MUSIC);
    }
}
