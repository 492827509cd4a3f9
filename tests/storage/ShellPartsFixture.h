#pragma once
// A stage on the headless host with the toggle and chooser clips loaded, a recording mixer
// that knows the game's sound names (each plays until stopped), and every singleton the parts
// touch reset.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Scheduler.h"
#include "engine/anim/Tweens.h"
#include "engine/device/Application.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/host/HeadlessHost.h"
#include "engine/library/Library.h"
#include "engine/media/RecordingMixer.h"
#include "engine/media/Sound.h"
#include "src/shell/RegisterShellParts.h"
#include "src/shell/SoundPlayControl.h"
#include "src/shell/SoundPlayControllevel2.h"

class ShellPartsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scheduler::instance().resetForTests();
        engine::Tweens::instance().resetForTests();
        engine::Application::resetForTests();
        SoundPlayControl::resetForTests();
        SoundPlayControllevel2::resetForTests();
        mixer = std::make_shared<engine::RecordingMixer>();
        for (const char* name : {"BGM", "click", "Game1Sound", "GoodSound", "ClickSound", "starmc"})
            mixer->addSound(name);
        engine::Sound::install(mixer);

        host = std::make_unique<engine::HeadlessHost>();
        library = std::make_unique<engine::Library>(VAY_SOURCE_DIR "/assets");
        ASSERT_TRUE(library->loadFile(VAY_SOURCE_DIR "/assets/clips/shell/toggles.json"));
        ASSERT_TRUE(library->loadFile(VAY_SOURCE_DIR "/assets/clips/shell/chooser.json"));
        registerShellPartsClasses(*library);
        engine::Library::setShared(library.get());
    }

    void TearDown() override {
        engine::Sprite::cancelDrag();
        engine::Library::setShared(nullptr);
        host.reset();
        engine::Scheduler::instance().resetForTests();
        engine::Tweens::instance().resetForTests();
        SoundPlayControl::resetForTests();
        SoundPlayControllevel2::resetForTests();
        engine::Sound::install(nullptr);
    }

    const std::shared_ptr<engine::Stage>& stage() const { return host->stage(); }

    // A press and release at a stage point, delivered on the next frame.
    void click(double x, double y) {
        host->pointerDown(x, y);
        host->pointerUp(x, y);
        host->step();
    }
    // A press alone, delivered on the next frame; the release follows a frame later.
    void press(double x, double y) {
        host->pointerDown(x, y);
        host->step();
        host->pointerUp(x, y);
        host->step();
    }

    // How many channels of `name` are playing.
    int playing(const std::string& name) const {
        int n = 0;
        for (const auto& record : mixer->active()) n += record.name == name;
        return n;
    }

    std::shared_ptr<engine::RecordingMixer> mixer;
    std::unique_ptr<engine::HeadlessHost> host;
    std::unique_ptr<engine::Library> library;
};
