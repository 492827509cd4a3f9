// Pictures of the colour machine for a person to look at, written only when
// VAY_MACHINE_SHOTS names a folder.

#include <cstdlib>
#include <filesystem>

#include "src/studio/MachineTube.h"
#include "src/studio/Symbol310_518.h"
#include "tests/machine/MachineFixture.h"

namespace {

class MachineShots : public MachineFixture {
protected:
    void SetUp() override {
        const char* dir = std::getenv("VAY_MACHINE_SHOTS");
        if (!dir || !*dir) GTEST_SKIP() << "set VAY_MACHINE_SHOTS to a folder to write the screenshots";
        folder = dir;
        std::filesystem::create_directories(folder);
    }
    void shot(const std::string& name) { EXPECT_TRUE(game.host().saveScreenshot((folder / name).string())); }
    std::filesystem::path folder;
};

TEST_F(MachineShots, AssemblyMixAndResult) {
    ASSERT_TRUE(openMachine());
    game.advance(2100);
    shot("machine_assembly_offer.png");
    auto m = machine();
    // Part 1 in, part 2 on the pointer.
    tapOn(*part("panel", "item1"));
    moveTo({620, 420});
    shot("machine_assembly_carry.png");
    tap(centre(*m->tube(1)->getChildByName("hit1")));
    game.advance(400);
    shot("machine_assembly_tap_tube.png");
    // Closed half way, the next opening starts the assembly again.
    tapOn(*m->getChildByName("close_bt"));
    ASSERT_TRUE(openMachine());
    assemble();
    shot("machine_colours.png");

    pickSwatch(2, 9);
    shot("machine_patterns.png");
    pickPatternOrClose(3);
    tapMix();
    tapOn(*machine()->tube(1)->getChildByName("hit1"));
    game.advance(200);
    shot("machine_mid_mix.png");
    tapOn(*machine()->tube(2)->getChildByName("hit1"));
    tapOn(*machine()->tube(3)->getChildByName("hit1"));
    game.advance(100);
    tapFinish();
    game.advance(1100);
    shot("machine_result.png");
    tapOn(*machine()->getChildByName("done_bt"));
    game.advance(300);
    shot("machine_slots_after.png");
}

}  // namespace
