#pragma once
// The studio's screens on a bare headless stage: the clip library from the repository's assets
// with the studio's classes, a recording mixer, the renderer's hooks (pictures hit by their
// drawing, BitmapData drawing) and a stepped clock. No root object: the screens' calls into the
// root do nothing here (the navigation tests use the whole game instead).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/Scheduler.h"
#include "engine/anim/Tweens.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/host/HeadlessHost.h"
#include "engine/library/Library.h"
#include "engine/media/RecordingMixer.h"
#include "engine/media/Sound.h"
#include "engine/render/Render.h"
#include "src/shell/SoundPlayControllevel2.h"
#include "src/studio/Game1.h"
#include "src/studio/GameData2.h"
#include "src/studio/HandSkin.h"
#include "src/studio/RegisterStudio.h"

// Puts the studio's run-long state back to a new run's.
inline void resetStudio() {
    HandSkin::resetForTests();
    Game1::clearProgress();
    GameData2::resetForTests();
    SoundPlayControllevel2::resetForTests();
}

class StudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Render::init(VAY_SOURCE_DIR "/assets");
        engine::Scheduler::instance().resetForTests();
        engine::Tweens::instance().resetForTests();
        engine::Sprite::cancelDrag();
        resetStudio();
        library = std::make_unique<engine::Library>(VAY_SOURCE_DIR "/assets");
        library->loadClips();
        registerStudioClasses(*library);
        engine::Library::setShared(library.get());
        mixer = std::make_shared<engine::RecordingMixer>(VAY_SOURCE_DIR "/assets/sounds");
        engine::Sound::install(mixer);
        stage = std::make_shared<engine::Stage>();
        host = std::make_unique<engine::HeadlessHost>(stage);
    }

    void TearDown() override {
        stage->removeChildren();
        host.reset();
        resetStudio();
        engine::Scheduler::instance().resetForTests();
        engine::Tweens::instance().resetForTests();
        engine::Sound::install(nullptr);
        engine::Library::setShared(nullptr);
    }

    // A screen made the way the root makes it: by name, init(), then into the tree.
    template <class T>
    std::shared_ptr<T> open(const char* className) {
        auto screen = library->createAs<T>(className);
        EXPECT_TRUE(screen) << className;
        if (!screen) return nullptr;
        screen->init();
        stage->addChild(screen);
        host->step();
        return screen;
    }

    static engine::Point centre(const engine::DisplayObject& o) {
        engine::Rectangle b = o.getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    static engine::Point origin(const engine::DisplayObject& o) { return o.localToGlobal({0, 0}); }

    void moveTo(engine::Point p) {
        host->pointerMove(p.x, p.y);
        host->step();
    }
    void press(engine::Point p) {
        host->pointerDown(p.x, p.y);
        host->step();
        host->pointerUp(p.x, p.y);
        host->step();
    }
    void press(const std::shared_ptr<engine::DisplayObject>& o) {
        ASSERT_TRUE(o);
        press(centre(*o));
    }
    // `count` pointer moves that stay on the nail, starting with the one that enters it.
    void rub(const engine::DisplayObject& nail, int count) {
        const engine::Point c = origin(nail);
        for (int k = 0; k < count; ++k) moveTo({c.x + (k % 2 ? 3 : -3), c.y + (k % 3) - 1});
    }
    // Off every nail, onto the feet below the toes.
    void leaveNails() { moveTo({640, 560}); }

    int plays(std::string_view op) const {
        return int(std::count_if(mixer->operations().begin(), mixer->operations().end(),
                                 [&](const std::string& line) { return line.rfind(op, 0) == 0; }));
    }

    std::unique_ptr<engine::Library> library;
    std::shared_ptr<engine::RecordingMixer> mixer;
    std::shared_ptr<engine::Stage> stage;
    std::unique_ptr<engine::HeadlessHost> host;
};
