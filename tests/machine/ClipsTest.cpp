// The machine's clip definitions: every part the code looks up stands where it looks, and a
// custom colour looks the same on its chip and on a nail.

#include <fstream>
#include <sstream>

#include "engine/io/Json.h"
#include "src/studio/Symbol310_518.h"
#include "tests/machine/MachineFixture.h"

namespace {

class Clips : public MachineFixture {};

// The object at a dotted path of instance names below `from`.
std::shared_ptr<engine::DisplayObject> at(const engine::DisplayObjectContainer& from, std::string_view path) {
    // Takes one name per round: "machine_mc.s1.hit1" looks up machine_mc, then s1 in it, then hit1
    // in that. The result is null for an empty path, for a name that is not found, and for a path
    // that goes on below an object that is not a container.
    std::shared_ptr<engine::DisplayObject> o;
    const engine::DisplayObjectContainer* holder = &from;
    while (!path.empty()) {
        const auto dot = path.find('.');
        const std::string_view name = path.substr(0, dot);
        o = holder ? holder->getChildByName(name) : nullptr;
        if (!o) return nullptr;
        // Null when the object found has no children of its own. That is fine for the last name of
        // a path; with more names to come, the next round returns null.
        holder = dynamic_cast<const engine::DisplayObjectContainer*>(o.get());
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return o;
}

TEST_F(Clips, EveryPartTheMachineLooksUpIsThere) {
    auto m = machine();
    // Stops the test here, since the machine is dereferenced for every path below.
    ASSERT_TRUE(m);
    const char* paths[] = {"machine_mc.s1.hit1",
                           "machine_mc.s1.hand_mc",
                           "machine_mc.s2.hit1",
                           "machine_mc.s2.hand_mc",
                           "machine_mc.s3.hit1",
                           "machine_mc.s3.hand_mc",
                           "machine_mc.s4.hit1",
                           "machine_mc.s4.hit2",
                           "machine_mc.s4.hit3",
                           "machine_mc.s4.hand_mc",
                           "machine_mc.s4.hand_mcs4",
                           "machine_mc.s4.anim",
                           "panel.item1",
                           "panel.item2",
                           "panel.item3",
                           "panel.item4",
                           "panel.hand_mc",
                           "obj",
                           "hand_mc",
                           "panel1.s1",
                           "panel1.s2",
                           "panel1.s3",
                           "panel1.c1",
                           "panel1.c14",
                           "panel2.p1",
                           "panel2.p10",
                           "panel2.close_bt",
                           "tw_mc",
                           "tw_mc1",
                           "tw_mc5",
                           "final_mc.cc",
                           "final_mc.cc.pattern",
                           "done_bt",
                           "done_bt.txt",
                           "close_bt"};
    for (const char* path : paths) EXPECT_TRUE(at(*m, path)) << path;
    // Family 2's swatches stand on the colour tray's frame 2.
    auto tray = m->clip("panel1");
    // Children are looked up on the frame being shown, so the tray must be moved first. Finding no
    // c1 afterwards proves that the first family's swatches were replaced and not just covered.
    tray->gotoAndStop(2);
    for (int k = 1; k <= 14; ++k) EXPECT_TRUE(tray->getChildByName("g" + std::to_string(k))) << k;
    EXPECT_FALSE(tray->getChildByName("c1"));
}

// A file that is missing or does not parse gives an empty value instead of an error, so callers
// have to check for the content they need.
engine::Value readJson(const std::string& rel) {
    std::ifstream in(GameHarness::assetRoot() / rel);
    std::stringstream text;
    text << in.rdbuf();
    auto v = engine::parseJson(text.str());
    return v ? *v : engine::Value{};
}

// Compares the two asset files directly and needs no running machine, hence the plain TEST. The
// chip pictures and the nail layer each hold their own copy of the colours, so a colour changed in
// one file must be changed in the other.
TEST(CustomColours, TheNailShowsTheColourOfItsChip) {
    const auto chips = readJson("pictures/decor/chips.json");
    const auto feet = readJson("clips/studio/feet.json");
    ASSERT_TRUE(chips.has("chips"));
    const engine::Value* layer = nullptr;
    // The pointer leads into the parsed document, so feet has to stay alive and unchanged while
    // layer is in use.
    for (const auto& it : feet.find("items")->asList())
        if (it.find("name")->toText() == "StudioMachineColor") layer = &it;
    ASSERT_TRUE(layer);
    std::map<int, std::string> nailColour;
    for (const auto& child : layer->find("children")->asList()) {
        const auto* shape = child.find("shape");
        const auto* frames = child.find("frames");
        // Only children with a shape and a single frame number give a colour; the others are
        // passed over. If a frame has several fills, the last one read is kept.
        if (!shape || !frames || !frames->isNumber()) continue;
        for (const auto& cmd : shape->asList())
            if (cmd.asList()[0].toText() == "beginFill") nailColour[int(frames->toInt())] = cmd.asList()[1].toText();
    }
    int checked = 0;
    for (const auto& chip : chips.find("chips")->asList()) {
        const int frame = int(chip.find("frame")->toInt());
        // A frame with no nail colour yields an empty string from the map, so it shows up as a
        // mismatch under that chip's frame number.
        EXPECT_EQ(nailColour[frame], chip.find("colour")->toText()) << "chip " << frame;
        ++checked;
    }
    // Without the count, an empty or shortened chip list would pass with little or nothing
    // compared. Adding a chip means raising this number.
    EXPECT_EQ(checked, 28);
}

}  // namespace
