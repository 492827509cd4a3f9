/*
 * Runs the clip Library against a small set of fixture clips, loaded afresh for each test, and
 * against JSON text written in the tests. Objects are made by name from a definition, a registered
 * C++ class or both, and the tests look at the resulting display tree. Unsound, cyclic or
 * oversized items must be refused with a log line naming their file while their sound neighbours
 * stay usable. The last test puts a created clip on a Stage, ticks it once and checks the JSON
 * dump and the path lookup against the same tree.
 */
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
        // The script is only registered here. It runs when the timeline is ticked, so frame1Runs
        // is still 0 right after create().
        addFrameScript(1, [this] { frame1Runs++; });
    }
    // Looks up a child that comes from the definition, to show that the placed children already
    // exist when this hook is called.
    void childrenReady() override { sawBarInReady = getChildByName("bar_content") != nullptr; }
    int frame1Runs = 0;
    bool sawBarInReady = false;
};

// Registered under a name that has no definition, so it shows what a class alone provides.
class CodeOnly : public MovieClip {};

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        lib.setAssetRoot(kFixtures);
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on with an
        // empty library.
        ASSERT_TRUE(lib.loadClips());
    }
    Library lib;
};

}  // namespace

TEST_F(LibraryTest, CreateByDefinitionClassOrBoth) {
    // "main" also has a definition in the fixtures, so create() must combine the two: the C++ type
    // is Main, while the four frames and the children come from the definition.
    lib.registerClass<Main>("main");
    lib.registerClass<CodeOnly>("code.Game1");

    auto main = std::dynamic_pointer_cast<Main>(lib.create("main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->className(), "main");
    EXPECT_EQ(main->totalFrames(), 4);
    EXPECT_TRUE(main->sawBarInReady);
    EXPECT_EQ(main->frame1Runs, 0);  // waits for the first tick

    auto plain = lib.create("BarContent");
    // With a definition and no registered class, the object is a plain MovieClip that still
    // reports its library name.
    ASSERT_NE(std::dynamic_pointer_cast<MovieClip>(plain), nullptr);
    EXPECT_EQ(plain->className(), "BarContent");

    auto game = lib.create("code.Game1");
    ASSERT_NE(std::dynamic_pointer_cast<CodeOnly>(game), nullptr);
    // Without a definition there is no timeline data, and the clip has a single frame.
    EXPECT_EQ(std::dynamic_pointer_cast<MovieClip>(game)->totalFrames(), 1);

    auto button = lib.createAs<SimpleButton>("PlayButton");
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->overState(), nullptr);
    // A button state that the definition does not give stays null, so callers have to expect that.
    EXPECT_EQ(button->downState(), nullptr);
}

TEST_F(LibraryTest, NamesPresenceAndUnknown) {
    lib.registerClass<CodeOnly>("code.Game1");
    EXPECT_TRUE(lib.hasClass("元件6_55"));
    EXPECT_TRUE(lib.hasClass("code.Game1"));
    EXPECT_FALSE(lib.hasClass("com.nnetwork.NNetwork"));
    // hasClass() also counts registered classes; hasDefinition() counts loaded definitions only.
    EXPECT_FALSE(lib.hasDefinition("code.Game1"));
    // Definitions and registered classes are merged into one list in byte order: capitals come
    // before small letters, and the non-ASCII name comes last.
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"BarContent", "PlayButton", "code.Game1", "main", "元件6_55"}));
    // The capture has to exist before the call whose message it should hold.
    LogCapture logs;
    EXPECT_EQ(lib.create("Nope"), nullptr);
    EXPECT_TRUE(logs.contains("Nope"));
}

TEST_F(LibraryTest, PlacedChildrenOfEveryKind) {
    auto main = lib.createAs<MovieClip>("main");
    auto bar = main->getChildAs<MovieClip>("bar_content");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->className(), "BarContent");
    // The position belongs to the placement inside "main", not to the BarContent definition.
    EXPECT_DOUBLE_EQ(bar->x(), 100);
    EXPECT_FALSE(bar->isPlaying());  // its frame-1 stop ran when it was placed
    auto loadbar = bar->getChildAs<MovieClip>("loadbar");
    ASSERT_NE(loadbar, nullptr);
    auto shape = loadbar->getChildAs<Shape>("bar");
    ASSERT_NE(shape, nullptr);
    EXPECT_DOUBLE_EQ(shape->width(), 200);
    auto txt = bar->getChildAs<TextField>("Loader_txt");
    ASSERT_NE(txt, nullptr);
    // The format fields are optional, hence the dereference.
    EXPECT_EQ(*txt->defaultTextFormat().size, 18);
    EXPECT_EQ(*txt->getTextFormat().color, 0x5B3A55u);
    EXPECT_DOUBLE_EQ(txt->boxWidth(), 80);
    auto art = main->getChildAs<Picture>("art");
    ASSERT_NE(art, nullptr);
    EXPECT_DOUBLE_EQ(art->width(), 40);
    EXPECT_DOUBLE_EQ(art->height(), 30);
    // Children are tied to frames. "gameLayer" is absent on the first frame and appears after the
    // jump to "start", which also removes "bar_content".
    EXPECT_EQ(main->getChildByName("gameLayer"), nullptr);
    main->gotoAndStop("start");
    EXPECT_EQ(main->getChildByName("bar_content"), nullptr);
    EXPECT_NE(main->getChildByName("gameLayer"), nullptr);
    EXPECT_NE(main->getChildAs<SimpleButton>("play_btn"), nullptr);
}

TEST_F(LibraryTest, BadTextIsReportedAndGoodItemsStay) {
    LogCapture logs;
    EXPECT_FALSE(lib.loadText("{ not json"));
    // The result is false as soon as one item is refused, even though "Good" from the same array
    // is kept. A false return therefore does not mean that nothing was loaded.
    EXPECT_FALSE(lib.loadText(R"([{"name": "Bad", "children": [{"shape": [["wiggle", 1]]}]}, {"name": "Good"}])"));
    EXPECT_FALSE(lib.hasClass("Bad"));
    EXPECT_TRUE(lib.hasClass("Good"));
    EXPECT_TRUE(logs.contains("wiggle"));
}

// Clip files are outside input: an item that is not sound is logged with its file and name
// (or its place in the file) and skipped; the good items of the same file stay.
TEST_F(LibraryTest, EachBadItemIsLoggedWithItsFileAndSkipped) {
    struct Case {
        const char* item;
        const char* logged;
    };
    // The second column is what the log must say after "bad item": the quoted name when the item
    // has a usable one, otherwise its place counted from 1. Several numbers sit just outside or
    // far beyond what an int holds: -2147483649 is one below the 32-bit minimum. The last path
    // enters one directory and climbs three, ending two levels above its start.
    const Case cases[] = {
        {R"({"name": 5})", "#1"},
        {R"({"name": {"a": 1}, "frames": 2})", "#1"},
        {R"({"frames": 2})", "#1"},
        {R"("just text")", "#1"},
        {R"({"name": "NegColour", "children": [{"shape": [["beginFill", -1]]}]})", "\"NegColour\""},
        {R"({"name": "HugeColour", "children": [{"shape": [["beginFill", 1e20]]}]})", "\"HugeColour\""},
        {R"({"name": "HugeFrames", "frames": 1e10})", "\"HugeFrames\""},
        {R"({"name": "HalfFrames", "frames": 2.5})", "\"HalfFrames\""},
        {R"({"name": "NoFrames", "frames": 0})", "\"NoFrames\""},
        {R"({"name": "HugeLabel", "frames": 2, "labels": {"a": 1e10}})", "\"HugeLabel\""},
        {R"({"name": "NegStop", "stop": [-2147483649]})", "\"NegStop\""},
        {R"({"name": "HugeSpan", "frames": 2, "children": [{"frames": [1, 1e12]}]})", "\"HugeSpan\""},
        {R"({"name": "HugeStart", "children": [{"symbol": "BarContent", "start": 1e10}]})", "\"HugeStart\""},
        {R"({"name": "FarAway", "children": [{"x": 1e300}]})", "\"FarAway\""},
        {R"({"name": "TextScale", "children": [{"scaleX": "2"}]})", "\"TextScale\""},
        {R"({"name": "BigText", "children": [{"text": {"text": "a", "size": 1e9}}]})", "\"BigText\""},
        {R"({"name": "WideText", "children": [{"text": {"text": "a", "width": -5}}]})", "\"WideText\""},
        {R"({"name": "BadTint", "children": [{"colorTransform": {"redOffset": 1e300}}]})", "\"BadTint\""},
        {R"({"name": "BadPath", "children": [{"shape": [["moveTo", 1e300, 0]]}]})", "\"BadPath\""},
        {R"({"name": "BadName", "children": [{"name": 7}]})", "\"BadName\""},
        {R"({"name": "BadKids", "children": 3})", "\"BadKids\""},
        {R"({"name": "Device", "children": [{"picture": "/dev/zero"}]})", "\"Device\""},
        {R"({"name": "Outside", "children": [{"picture": "shell/../../../secret.svg"}]})", "\"Outside\""},
    };
    for (const Case& c : cases) {
        // A fresh capture per row, so a match can only come from this row's item.
        LogCapture logs;
        // The bad item goes first, which makes its place "#1", and a good one follows. The first
        // row becomes [{"name": 5}, {"name": "StillHere"}].
        const std::string text = std::string("[") + c.item + R"(, {"name": "StillHere"}])";
        EXPECT_FALSE(lib.loadText(text, "clips/bad.json")) << c.item;
        EXPECT_TRUE(lib.hasDefinition("StillHere")) << c.item;
        EXPECT_TRUE(logs.contains("clips/bad.json: bad item " + std::string(c.logged))) << c.item;
        // The library lives through the whole loop, so checking all the bad names each time also
        // shows that no earlier row's item turns up later.
        for (const std::string name : {"NegColour", "HugeColour", "HugeFrames", "HalfFrames", "NoFrames", "HugeLabel",
                                       "NegStop", "HugeSpan", "HugeStart", "FarAway", "TextScale", "BigText",
                                       "WideText", "BadTint", "BadPath", "BadName", "BadKids", "Device", "Outside"})
            EXPECT_FALSE(lib.hasDefinition(name)) << c.item;
    }
    // The bounds themselves are taken.
    EXPECT_TRUE(lib.loadText(R"({"name": "Edge", "frames": 10000, "labels": {"end": 10000},
        "children": [{"x": -1000000, "frames": [1, 10000], "start": 10000,
                      "shape": [["beginFill", 4294967295], ["drawRect", 0, 0, 1000000, 1]]}]})"));
    // The text above is a single object instead of an array, which loadText() takes too. It puts
    // the frame count, label, span and start at 10000 and the colour at 2^32 - 1, and must load
    // without complaint.
    EXPECT_EQ(lib.createAs<MovieClip>("Edge")->totalFrames(), 10000);
}

// An item that places itself, directly or through others, would never finish being made;
// nor would one that nests too deep or multiplies into too many objects. They are refused
// when loaded (with their file), and what places them gets nothing in their place.
TEST_F(LibraryTest, ItemsThatPlaceThemselvesOrGrowWithoutBoundAreRefused) {
    LogCapture logs;
    // "Self" is what makes this load fail. "CycleA" names "CycleB", which is not known yet, so its
    // cycle cannot be seen until the next load.
    EXPECT_FALSE(lib.loadText(R"([
        {"name": "Self", "children": [{"symbol": "Self"}, {"symbol": "Self"}]},
        {"name": "CycleA", "children": [{"symbol": "CycleB"}]},
        {"name": "Holder", "children": [{"name": "a", "symbol": "CycleA"}, {"name": "bar", "symbol": "BarContent"}]}
    ])", "clips/cycle.json"));
    // The cycle closes in another file.
    EXPECT_FALSE(lib.loadText(R"({"name": "CycleB", "button": {"up": {"symbol": "CycleA"}}})", "clips/other.json"));
    EXPECT_TRUE(logs.contains("clips/cycle.json: item \"Self\" refused: it places itself"));
    // Loading the second file also removes "CycleA", which came from the first, and the message
    // names the file each item came from, not the one being loaded.
    EXPECT_TRUE(logs.contains("clips/cycle.json: item \"CycleA\" refused"));
    EXPECT_TRUE(logs.contains("clips/other.json: item \"CycleB\" refused"));
    for (const char* name : {"Self", "CycleA", "CycleB"}) EXPECT_FALSE(lib.hasDefinition(name)) << name;
    auto holder = lib.createAs<MovieClip>("Holder");
    ASSERT_NE(holder, nullptr);
    // "Holder" is sound itself and stays. Only the child that led into the cycle is left out, and
    // its sibling is still placed.
    EXPECT_EQ(holder->getChildByName("a"), nullptr);
    EXPECT_NE(holder->getChildByName("bar"), nullptr);

    // A refused item that replaces a sound one leaves the sound one in place.
    EXPECT_FALSE(lib.loadText(R"({"name": "BarContent", "children": [{"symbol": "BarContent"}]})", "clips/again.json"));
    EXPECT_TRUE(logs.contains("clips/again.json: \"BarContent\" keeps its earlier definition"));
    ASSERT_TRUE(lib.hasDefinition("BarContent"));
    // "loadbar" exists only in the fixture's definition, so finding it proves that the earlier one
    // is still in use.
    EXPECT_NE(lib.createAs<MovieClip>("BarContent")->getChildByName("loadbar"), nullptr);

    // A chain one deeper than the limit: only its top is refused.
    nlohmann::json chain = nlohmann::json::array();
    // The inclusive bound makes MAX_NESTING + 1 items, each placing the next, and the last has no
    // children. With a limit of 3 the chain would be Deep0 to Deep3: four levels from Deep0, which
    // is refused, and three from Deep1, which is kept.
    for (int i = 0; i <= Library::MAX_NESTING; ++i) {
        nlohmann::json item = {{"name", "Deep" + std::to_string(i)}};
        // The outermost braces make an array holding one object. With one pair fewer, "children"
        // would become the object itself.
        if (i < Library::MAX_NESTING) item["children"] = {{{"symbol", "Deep" + std::to_string(i + 1)}}};
        chain.push_back(item);
    }
    EXPECT_FALSE(lib.loadText(chain.dump(), "clips/deep.json"));
    EXPECT_FALSE(lib.hasDefinition("Deep0"));
    EXPECT_TRUE(lib.hasDefinition("Deep1"));
    EXPECT_TRUE(logs.contains("item \"Deep0\" refused: it nests deeper than"));

    // Ten levels of ten: 10^10 objects from one small file.
    nlohmann::json fan = nlohmann::json::array();
    // Fan0 to Fan9 each place ten of the next item and Fan10 is empty. The file holds just eleven
    // items and the nesting is shallow, so only a count that multiplies through the levels can
    // catch it.
    for (int i = 0; i < 10; ++i) {
        nlohmann::json kids = nlohmann::json::array();
        for (int k = 0; k < 10; ++k) kids.push_back({{"symbol", "Fan" + std::to_string(i + 1)}});
        fan.push_back({{"name", "Fan" + std::to_string(i)}, {"children", kids}});
    }
    fan.push_back({{"name", "Fan10"}});
    EXPECT_FALSE(lib.loadText(fan.dump(), "clips/fan.json"));
    EXPECT_FALSE(lib.hasDefinition("Fan0"));
    // Four levels lie below Fan6: 1 + 10 + 100 + 1,000 + 10,000.
    EXPECT_TRUE(lib.hasDefinition("Fan6"));  // 11,111 objects
    EXPECT_TRUE(logs.contains("item \"Fan0\" refused: it would make more than"));
}

TEST_F(LibraryTest, DumpPathsAndResolver) {
    lib.registerClass<Main>("main");
    auto stage = std::make_shared<Stage>();
    auto main = lib.createAs<MovieClip>("main");
    // "main" is added first and is the object that the path "root" stands for below. Its
    // descendants are addressed without a prefix, while other children of the stage start with
    // "stage.".
    stage->addChild(main);
    auto overlay = std::make_shared<Sprite>();
    overlay->setName("overlay");
    stage->addChild(overlay);
    // This sprite gets no name, so its path uses its index in the parent, "#0".
    overlay->addChild(std::make_shared<Sprite>());
    // One tick brings the stage to the frame 1 that the dump must report.
    stage->advanceTimelines();
    main->getChildByName("art")->setVisible(false);

    const auto doc = nlohmann::json::parse(dumpDisplayTree(*stage));
    EXPECT_EQ(doc["frame"], 1);
    std::map<std::string, nlohmann::json> byPath;
    for (const auto& o : doc["objects"]) byPath[o["path"].get<std::string>()] = o;
    // Presence is tested with count() before the lookups below, because operator[] on the map
    // would add a missing path and make the test pass.
    for (const char* p : {"root", "bar_content", "bar_content.loadbar.bar", "bar_content.Loader_txt", "art",
                          "stage.overlay", "stage.overlay.#0"})
        EXPECT_TRUE(byPath.count(p)) << p;
    EXPECT_EQ(byPath["bar_content"]["class"], "BarContent");
    EXPECT_EQ(byPath["bar_content"]["frame"], 1);
    EXPECT_FALSE(byPath["art"]["visible"].get<bool>());
    EXPECT_TRUE(byPath["bar_content"]["visible"].get<bool>());
    EXPECT_EQ(byPath["bar_content"]["bounds"][0].get<double>(), 100);
    // The "text" key is left out for an object without text, so readers of the dump must check for
    // it.
    EXPECT_FALSE(byPath["bar_content.loadbar"].contains("text"));

    // The resolver must return the very object that a walk by child names reaches, since the
    // pointers are compared.
    EXPECT_EQ(resolveDisplayPath(*stage, "bar_content.loadbar.bar"),
              main->getChildAs<MovieClip>("bar_content")->getChildAs<MovieClip>("loadbar")->getChildByName("bar"));
    EXPECT_EQ(resolveDisplayPath(*stage, "root"), main);
    EXPECT_EQ(resolveDisplayPath(*stage, "stage.overlay.#0"), overlay->getChildAt(0));
    EXPECT_EQ(resolveDisplayPath(*stage, "stage"), stage);
    EXPECT_EQ(resolveDisplayPath(*stage, "bar_content.nothing"), nullptr);
}
