// The hint hands as a child sees them over a whole visit: at every tool the tray's hand points
// at the armed item, and at steps 7 and 12 the scene's hand points at the foot or the
// hourglass; each must be drawn whole: inside the stage, under no mask, and with no part of
// the glove cut off by its picture's own edges. At the finish Done comes in whole and captioned.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/display/BitmapData.h"
#include "engine/display/Picture.h"
#include "engine/display/TextField.h"
#include "engine/render/Render.h"
#include "tests/spa/SpaFixture.h"

namespace {

class SpaHintHands : public SpaFixture {
protected:
    void SetUp() override {
        engine::Render::init(GameHarness::assetRoot().string());
        ASSERT_TRUE(game.toStartScreen());
        walkIn("play1");
    }

    // Inside the stage and under no mask, up to the stage.
    static void expectWhole(const engine::DisplayObject& hand, const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_TRUE(hand.visible());
        const engine::Rectangle b = hand.getBounds(nullptr);
        EXPECT_GE(b.x, 0);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.x + b.width, 1280);
        EXPECT_LE(b.y + b.height, 768);
        for (const engine::DisplayObject* o = &hand; o; o = o->parentRaw()) EXPECT_FALSE(o->mask()) << o->name();
    }
};

// The glove's pictures leave a clear margin: a drawing that runs into the picture's edge has
// been cut there.
TEST_F(SpaHintHands, TheGlovePicturesLeaveAClearEdge) {
    for (const char* file : {"spa/hint_hand_left.svg", "spa/hint_hand_down.svg"}) {
        SCOPED_TRACE(file);
        auto picture = engine::Picture::load(GameHarness::assetRoot() / "pictures" / file);
        ASSERT_TRUE(picture);
        const int w = int(picture->box().width), h = int(picture->box().height);
        engine::BitmapData bitmap(w, h, true, 0);
        bitmap.draw(*picture);
        int cut = 0;
        for (int x = 0; x < w; ++x) cut += (bitmap.getPixel32(x, 0) >> 24) > 8 ? 1 : 0;
        for (int x = 0; x < w; ++x) cut += (bitmap.getPixel32(x, h - 1) >> 24) > 8 ? 1 : 0;
        for (int y = 0; y < h; ++y) cut += (bitmap.getPixel32(0, y) >> 24) > 8 ? 1 : 0;
        for (int y = 0; y < h; ++y) cut += (bitmap.getPixel32(w - 1, y) >> 24) > 8 ? 1 : 0;
        EXPECT_EQ(cut, 0) << "opaque pixels on the picture's edge";
        std::uint32_t inside = 0;
        for (int y = 0; y < h; y += 4)
            for (int x = 0; x < w; x += 4) inside += (bitmap.getPixel32(x, y) >> 24) > 8 ? 1 : 0;
        EXPECT_GT(inside, 100u) << "the glove is drawn";
    }
}

TEST_F(SpaHintHands, EveryToolsHintIsDrawnWhole) {
    int checked = 0;
    for (int guard = 0; guard < 30 && scene->nxtVar < SpaSteps::FINISHED; ++guard) {
        const int n = scene->nxtVar;
        const std::string where = "step " + std::to_string(n) + (scene->legcount ? " (right foot)" : "");
        ASSERT_TRUE(waitArmed(n)) << where;
        auto trayHand = child("panel")->getChildByName("hand_mc");
        ASSERT_TRUE(trayHand);
        expectWhole(*trayHand, where + ", tray");
        ++checked;
        if (n == 7 || n == 12) {
            ASSERT_TRUE(pick(n));
            expectWhole(*scene->getChildByName("hand_mc"), where + ", scene");
            // Put the tool back where the step's driver expects to pick it.
            game.frames(1);
            auto spot = n == 7 ? leg(scene->legcount == 0 ? "place41" : "place42") : leg("leg");
            releaseOver(*spot);
            ASSERT_TRUE(waitFor([&] { return scene->nxtVar != n; }, 8000)) << where;
            continue;
        }
        playStep();
        ASSERT_FALSE(HasFatalFailure()) << where;
    }
    EXPECT_EQ(checked, 22);

    // At the finish Done slides in whole, with its caption.
    game.advance(1500);
    auto done = scene->clip("done_bt");
    ASSERT_TRUE(done);
    expectWhole(*done, "Done");
    auto caption = game.findAs<engine::TextField>("cleanbg.done_bt.caption.txt");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "DONE");
}

}  // namespace
