#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Picture.h"
#include "engine/display/Shape.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/library/DisplayTreeDump.h"
#include "engine/library/Library.h"

using namespace engine;

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(VAY_SOURCE_DIR) / "tests/engine/library/fixtures";

// A screen class that adds behaviour to its definition.
class Main : public MovieClip {
public:
    Main() {
        addFrameScript(1, [this] { frame1Runs++; });
    }
    void childrenReady() override { sawBarInReady = getChildByName("bar_content") != nullptr; }
    int frame1Runs = 0;
    bool sawBarInReady = false;
};

class CodeOnly : public MovieClip {};

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        lib.setAssetRoot(kFixtures);
        ASSERT_TRUE(lib.loadClips());
    }
    Library lib;
};

}  // namespace

TEST_F(LibraryTest, CreateByDefinitionClassOrBoth) {
    lib.registerClass<Main>("main");
    lib.registerClass<CodeOnly>("code.Game1");

    auto main = std::dynamic_pointer_cast<Main>(lib.create("main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->className(), "main");
    EXPECT_EQ(main->totalFrames(), 4);
    EXPECT_TRUE(main->sawBarInReady);
    EXPECT_EQ(main->frame1Runs, 0);  // waits for the first tick

    auto plain = lib.create("BarContent");
    ASSERT_NE(std::dynamic_pointer_cast<MovieClip>(plain), nullptr);
    EXPECT_EQ(plain->className(), "BarContent");

    auto game = lib.create("code.Game1");
    ASSERT_NE(std::dynamic_pointer_cast<CodeOnly>(game), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<MovieClip>(game)->totalFrames(), 1);

    auto button = lib.createAs<SimpleButton>("PlayButton");
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->overState(), nullptr);
    EXPECT_EQ(button->downState(), nullptr);
}

TEST_F(LibraryTest, NamesPresenceAndUnknown) {
    lib.registerClass<CodeOnly>("code.Game1");
    EXPECT_TRUE(lib.hasClass("元件6_55"));
    EXPECT_TRUE(lib.hasClass("code.Game1"));
    EXPECT_FALSE(lib.hasClass("com.nnetwork.NNetwork"));
    EXPECT_FALSE(lib.hasDefinition("code.Game1"));
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"BarContent", "PlayButton", "code.Game1", "main", "元件6_55"}));
    LogCapture logs;
    EXPECT_EQ(lib.create("Nope"), nullptr);
    EXPECT_TRUE(logs.contains("Nope"));
}

TEST_F(LibraryTest, PlacedChildrenOfEveryKind) {
    auto main = lib.createAs<MovieClip>("main");
    auto bar = main->getChildAs<MovieClip>("bar_content");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->className(), "BarContent");
    EXPECT_DOUBLE_EQ(bar->x(), 100);
    EXPECT_FALSE(bar->isPlaying());  // its frame-1 stop ran when it was placed
    auto loadbar = bar->getChildAs<MovieClip>("loadbar");
    ASSERT_NE(loadbar, nullptr);
    auto shape = loadbar->getChildAs<Shape>("bar");
    ASSERT_NE(shape, nullptr);
    EXPECT_DOUBLE_EQ(shape->width(), 200);
    auto txt = bar->getChildAs<TextField>("Loader_txt");
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(*txt->defaultTextFormat().size, 18);
    EXPECT_EQ(*txt->getTextFormat().color, 0x5B3A55u);
    EXPECT_DOUBLE_EQ(txt->boxWidth(), 80);
    auto art = main->getChildAs<Picture>("art");
    ASSERT_NE(art, nullptr);
    EXPECT_DOUBLE_EQ(art->width(), 40);
    EXPECT_DOUBLE_EQ(art->height(), 30);
    EXPECT_EQ(main->getChildByName("gameLayer"), nullptr);
    main->gotoAndStop("start");
    EXPECT_EQ(main->getChildByName("bar_content"), nullptr);
    EXPECT_NE(main->getChildByName("gameLayer"), nullptr);
    EXPECT_NE(main->getChildAs<SimpleButton>("play_btn"), nullptr);
}

TEST_F(LibraryTest, BadTextIsReportedAndGoodItemsStay) {
    LogCapture logs;
    EXPECT_FALSE(lib.loadText("{ not json"));
    EXPECT_FALSE(lib.loadText(R"([{"name": "Bad", "children": [{"shape": [["wiggle", 1]]}]}, {"name": "Good"}])"));
    EXPECT_FALSE(lib.hasClass("Bad"));
    EXPECT_TRUE(lib.hasClass("Good"));
    EXPECT_TRUE(logs.contains("wiggle"));
}

TEST_F(LibraryTest, DumpPathsAndResolver) {
    lib.registerClass<Main>("main");
    auto stage = std::make_shared<Stage>();
    auto main = lib.createAs<MovieClip>("main");
    stage->addChild(main);
    auto overlay = std::make_shared<Sprite>();
    overlay->setName("overlay");
    stage->addChild(overlay);
    overlay->addChild(std::make_shared<Sprite>());
    stage->advanceTimelines();
    main->getChildByName("art")->setVisible(false);

    const auto doc = nlohmann::json::parse(dumpDisplayTree(*stage));
    EXPECT_EQ(doc["frame"], 1);
    std::map<std::string, nlohmann::json> byPath;
    for (const auto& o : doc["objects"]) byPath[o["path"].get<std::string>()] = o;
    for (const char* p : {"root", "bar_content", "bar_content.loadbar.bar", "bar_content.Loader_txt", "art",
                          "stage.overlay", "stage.overlay.#0"})
        EXPECT_TRUE(byPath.count(p)) << p;
    EXPECT_EQ(byPath["bar_content"]["class"], "BarContent");
    EXPECT_EQ(byPath["bar_content"]["frame"], 1);
    EXPECT_FALSE(byPath["art"]["visible"].get<bool>());
    EXPECT_TRUE(byPath["bar_content"]["visible"].get<bool>());
    EXPECT_EQ(byPath["bar_content"]["bounds"][0].get<double>(), 100);
    EXPECT_FALSE(byPath["bar_content.loadbar"].contains("text"));

    EXPECT_EQ(resolveDisplayPath(*stage, "bar_content.loadbar.bar"),
              main->getChildAs<MovieClip>("bar_content")->getChildAs<MovieClip>("loadbar")->getChildByName("bar"));
    EXPECT_EQ(resolveDisplayPath(*stage, "root"), main);
    EXPECT_EQ(resolveDisplayPath(*stage, "stage.overlay.#0"), overlay->getChildAt(0));
    EXPECT_EQ(resolveDisplayPath(*stage, "stage"), stage);
    EXPECT_EQ(resolveDisplayPath(*stage, "bar_content.nothing"), nullptr);
}
