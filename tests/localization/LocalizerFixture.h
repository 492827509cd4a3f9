/*
 * Isolates each localization test from the state that the engine keeps for the whole process: data
 * folder, loaded stores, device facts, text measurer and log. SetUp puts all of these in a known
 * state before the test body builds a Localization, and TearDown clears the stores and facts
 * again. The static helpers build fields and read back sizes and the saved choice.
 */
#pragma once
// A fresh start for every test: an empty data folder (so the store "localization" starts
// empty), a known device language and the fixed-advance text measurer.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/display/TextField.h"
#include "engine/display/TextMeasurer.h"
#include "engine/io/DataFolder.h"
#include "engine/io/LocalStore.h"

class LocalizerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / ("vay-loc-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        engine::DataFolder::setRoot(dir_);
        // Stores already loaded would still hold the previous test's data, so they are dropped
        // once the root points to the empty folder.
        engine::LocalStore::dropAllForTests();
        setDeviceLanguage("en");
        engine::TextMeasurer::install(nullptr);
        quiet_ = std::make_unique<engine::LogCapture>();
    }

    void TearDown() override {
        quiet_.reset();
        engine::LocalStore::dropAllForTests();
        engine::DataFolder::setRoot({});
        engine::DeviceInfo::setFacts(engine::DeviceFacts{});
        std::filesystem::remove_all(dir_);
    }

    static void setDeviceLanguage(const std::string& code) {
        // Starts from empty facts, so each call replaces the previous ones entirely and does not
        // merge with them.
        engine::DeviceFacts facts;
        facts.language.code = code;
        facts.language.tag = code;
        engine::DeviceInfo::setFacts(facts);
    }

    // A fresh start of the app: stores are read from their files again.
    static void restart() { engine::LocalStore::dropAllForTests(); }

    // Refers to the store as currently loaded; call it again after restart() instead of keeping
    // the reference.
    static engine::ValueMap& savedChoice() { return engine::LocalStore::getLocal("localization")->data(); }

    static std::shared_ptr<engine::TextField> makeField(double width, double height, double size, double y = 0) {
        auto field = std::make_shared<engine::TextField>();
        field->setBoxWidth(width);
        field->setBoxHeight(height);
        engine::TextFormat format;
        format.size = size;
        field->setDefaultTextFormat(format);
        field->setY(y);
        return field;
    }

    // The format at the first character must have a size, because it is dereferenced unchecked.
    // Fields from makeField have one.
    static double sizeOf(const engine::TextField& field) { return *field.getTextFormat(0).size; }

    engine::LogCapture& log() { return *quiet_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::LogCapture> quiet_;
};
