/*
 * Runs the first frame of the market clip, built from its real clip definition, under two kinds of
 * parent. With a main as parent the clip stops, fills its text field from the localized title and
 * turns the parent into a hand-cursor target; with a plain clip as parent it stops and leaves the
 * parent's button mode alone. The fixture points process-wide engine settings at a temporary
 * folder and puts them back afterwards.
 */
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
#include "engine/library/Library.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/shell/McMarket.h"
#include "src/shell/RegisterShellParts.h"
#include "src/shell/main.h"

namespace {

class McMarketTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id gives each test process its own folder, so parallel runs do not delete
        // each other's data.
        dir_ = std::filesystem::temp_directory_path() / ("vay-market-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        engine::DataFolder::setRoot(dir_);
        engine::LocalStore::dropAllForTests();
        engine::DeviceFacts facts;
        facts.language = {"en", "en"};
        engine::DeviceInfo::setFacts(facts);
        engine::TextMeasurer::install(nullptr);
        // Held as a member so that the capture lasts through the test body until TearDown.
        quiet_ = std::make_unique<engine::LogCapture>();
        LocalizationGAMETITLE::setAssetRoot(VAY_SOURCE_DIR "/assets");

        library = std::make_unique<engine::Library>(VAY_SOURCE_DIR "/assets");
        ASSERT_TRUE(library->loadFile(VAY_SOURCE_DIR "/assets/clips/shell/market.json"));
        registerShellPartsClasses(*library);
    }
    void TearDown() override {
        quiet_.reset();
        engine::LocalStore::dropAllForTests();
        engine::DataFolder::setRoot({});
        engine::DeviceInfo::setFacts(engine::DeviceFacts{});
        std::filesystem::remove_all(dir_);
    }

    std::unique_ptr<engine::Library> library;

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::LogCapture> quiet_;
};

}  // namespace

TEST_F(McMarketTest, FirstFrameStopsWritesTheTitleAndGivesTheRootAHand) {
    auto root = std::make_shared<main>();
    root->LOC = std::make_shared<LocalizationGAMETITLE>();
    auto market = library->createAs<McMarket>(McMarket::LIBRARY_NAME);
    ASSERT_TRUE(market);
    market->setName("mcMarket");
    root->addChild(market);
    // Switched off beforehand, so the mouseEnabled() check below passes only if the first frame
    // switches it on.
    root->setMouseEnabled(false);
    market->runPendingFirstFrame();

    EXPECT_FALSE(market->isPlaying());
    auto txt = market->getChildAs<engine::TextField>("txt");
    ASSERT_TRUE(txt);
    auto title = root->LOC->getTxt(LocalizationGAMETITLE::IDS_TR_STORE);
    // Guards the dereference below and keeps two empty strings from counting as a match.
    ASSERT_TRUE(title && !title->empty());
    EXPECT_EQ(txt->text(), Localization::applyCase(*title, Localization::CASE_UP));
    EXPECT_TRUE(root->mouseEnabled());
    EXPECT_TRUE(root->buttonMode());
}

TEST_F(McMarketTest, OutsideTheRootItOnlyStops) {
    auto holder = std::make_shared<engine::MovieClip>();
    auto market = library->createAs<McMarket>(McMarket::LIBRARY_NAME);
    holder->addChild(market);
    market->runPendingFirstFrame();
    EXPECT_FALSE(market->isPlaying());
    EXPECT_FALSE(holder->buttonMode());
}
