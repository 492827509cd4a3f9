// The design slots inside the whole game: the page on the root's toenail frame, saving into
// free and used slots (the overwrite prompt, the saved notice and "saveFile.svf"), loading a
// slot back onto the feet, the thumbnails, and the screens' calls that open the page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/display/Bitmap.h"
#include "engine/display/BitmapData.h"
#include "engine/display/TextField.h"
#include "engine/io/FileRoots.h"
#include "engine/render/Render.h"
#include "src/shell/ChildrenMethod.h"
#include "src/shell/main.h"
#include "src/storage/GalleryWallpaper.h"
#include "src/studio/ColorRect.h"
#include "src/studio/GameData2.h"
#include "src/studio/HandSkin.h"
#include "src/studio/NailBox.h"
#include "src/studio/NailClip.h"
#include "src/studio/RegisterSlots.h"
#include "src/studio/ShowSkin.h"
#include "src/studio/StudioRoot.h"
#include "src/studio/Stuff.h"
#include "src/studio/UISlotPage2.h"
#include "tests/support/GameHarness.h"

namespace {

// The class registration travels in the options because the harness receives them in its
// constructor, before a test can reach the library.
GameHarness::Options withSlots() {
    GameHarness::Options o;
    o.registerExtra = [](engine::Library& lib) { registerSlotsClasses(lib); };
    return o;
}

// A sticker to place on the feet. The id also picks the class through Stuff::classOf, so it must
// be one that has a class: 7 does, 3 does not.
struct Sticker {
    int id;
    double x, y, scale, rotation;
};

class SlotPage : public ::testing::Test {
protected:
    // This body runs after the members, game included, are built, and before SetUp. The slots
    // outlive a page, so they are reset here and again in the destructor to keep one test's
    // designs out of the next.
    SlotPage() {
        engine::Render::init(VAY_SOURCE_DIR "/assets");
        UISlotPage2::resetForTests();
    }
    ~SlotPage() override { UISlotPage2::resetForTests(); }

    void SetUp() override {
        ASSERT_TRUE(game.toStartScreen());
        toChain();
    }
    // Also called to enter the chain a second time. The root makes a new page on each entry, so
    // page and feet have to be fetched again or the test would go on using the old page.
    void toChain() {
        game.root()->gotoAndStop("game1");
        game.frames(1);
        page = game.findAs<UISlotPage2>("slotMc2");
        ASSERT_TRUE(page);
        feet = HandSkin::getInstanse();
    }

    // --- the design on the feet ---
    void design(int shape, int skin, std::initializer_list<Sticker> stickers) {
        // Shape is the frame of zjBox and skin the frame of handColorMc; shape 1 is the one
        // without nails. Existing stickers go first, so the list given is the whole set
        // afterwards. Nail polish is left as it was.
        feet->zjBox()->gotoAndStop(shape);
        feet->handColorMc()->gotoAndStop(skin);
        ChildrenMethod::removeChildren(feet->stuffBox());
        for (const Sticker& s : stickers) addSticker(s);
    }
    std::shared_ptr<Stuff> addSticker(const Sticker& s) {
        auto sticker = game.library().createAs<Stuff>(Stuff::classOf(std::to_string(s.id)));
        EXPECT_TRUE(sticker) << s.id;
        // The id is stored as text, and it is what a restore uses to find the class again.
        sticker->id = std::to_string(s.id);
        sticker->setName(Stuff::STICKER_NAME);
        sticker->gotoAndStop(Stuff::OPEN);
        sticker->setX(s.x);
        sticker->setY(s.y);
        sticker->setScaleX(s.scale);
        sticker->setScaleY(s.scale * 0.5);  // a slot keeps scaleX for both axes
        sticker->setRotation(s.rotation);
        feet->stuffBox()->addChild(sticker);
        return sticker;
    }
    // Puts a fresh picture of the swatch in place of whatever the nail's box held and records its
    // number. The two must agree, because a slot saves the number and not the picture.
    void paint(int nail, int swatch) {
        auto box = NailClip::boxOf(feet->nail(nail).get());
        ASSERT_TRUE(box);
        ChildrenMethod::removeChildren(box);
        box->addChild(sheet->getBitMap(swatch));
        box->colorId = swatch;
    }
    // Sets the frames of the nail's colour and pattern clips. It does not touch colorId, so the
    // nail still counts as unpainted in that respect.
    void customColour(int nail, int colour, int pattern) {
        NailClip::machineColorOf(feet->nail(nail).get())->gotoAndStop(colour);
        NailClip::partternOf(feet->nail(nail).get())->gotoAndStop(pattern);
    }
    // An empty result means a nail that was never painted, while 0 means one that was wiped. The
    // tests rely on telling these apart.
    std::optional<int> colorIdOf(int nail) const { return NailClip::boxOf(feet->nail(nail).get())->colorId; }
    int boxChildren(int nail) const { return NailClip::boxOf(feet->nail(nail).get())->numChildren(); }
    // Children that are not stickers are left out. The result follows the layer's order from
    // bottom to top, so the tests can compare it by index with what was placed.
    std::vector<std::shared_ptr<Stuff>> stickersOnFeet() const {
        std::vector<std::shared_ptr<Stuff>> out;
        auto layer = feet->stuffBox();
        for (int i = 0; i < layer->numChildren(); ++i)
            if (auto s = std::dynamic_pointer_cast<Stuff>(layer->getChildAt(i))) out.push_back(s);
        return out;
    }

    // The first object of that name under `from`, depth first.
    static std::shared_ptr<engine::DisplayObject> findNamed(const engine::DisplayObjectContainer& from,
                                                            std::string_view name) {
        // A child is tested before its own descendants, and those before the next sibling, so with
        // duplicate names the first branch wins. Null comes back when nothing matches.
        for (int i = 0; i < from.numChildren(); ++i) {
            auto child = from.getChildAt(i);
            if (child->name() == name) return child;
            if (auto holder = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(child))
                if (auto found = findNamed(*holder, name)) return found;
        }
        return nullptr;
    }
    // Opens a screen of the chain the way the root does and presses one of its buttons.
    void pressOnScreen(const char* screen, std::string_view button) {
        game.root()->addGameContent(screen);
        // Gives the new screen a second of game time before its button is looked up and pressed.
        game.advance(1000);
        auto layer = game.findAs<engine::DisplayObjectContainer>("gameLayer");
        ASSERT_TRUE(layer);
        auto target = findNamed(*layer, button);
        ASSERT_TRUE(target) << button;
        engine::Rectangle b = target->getBounds(nullptr);
        // The press goes through the host at the button's centre in stage coordinates, with a
        // frame between down and up, so it takes the same route as a player's touch.
        game.host().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        game.frames(1);
        game.host().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
        game.frames(1);
    }

    // --- the page ---
    void pressSlot(int k) {
        ASSERT_TRUE(game.press("slotMc2.b" + std::to_string(k)));
        game.frames(1);
    }
    void pressPrompt(const char* button) {
        ASSERT_TRUE(game.press(std::string("slotMc2.overwriteMc.bsMc.") + button));
        game.frames(1);
    }
    // The prompt is a permanent child of the page, so its visibility, not its presence, says
    // whether it is asking.
    bool promptShown() const { return page->getChildByName("overwriteMc")->visible(); }
    std::shared_ptr<engine::MovieClip> slot(int k) const {
        return page->getChildAs<engine::MovieClip>("b" + std::to_string(k));
    }
    std::shared_ptr<engine::MovieClip> savedNotice() const {
        return GalleryWallpaper::instance().notice(GalleryWallpaper::SAVED);
    }
    static std::string slotFile() {
        auto bytes = engine::FileRoots::readBytes(engine::FileRoot::AppStorage, "saveFile.svf");
        // A file that does not exist reads as "<missing>", which keeps it distinct from one that
        // exists but is empty.
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
    }
    static bool samePixels(const engine::BitmapData& a, const engine::BitmapData& b) {
        // The sizes are compared first, so the pixel comparison cannot run past the end of the
        // second picture.
        return a.width() == b.width() && a.height() == b.height() &&
               std::equal(a.data(), a.data() + a.width() * a.height(), b.data());
    }

    GameHarness game{withSlots()};
    std::shared_ptr<UISlotPage2> page;
    std::shared_ptr<HandSkin> feet;
    // A sheet of plain swatches, separate from any the screens use, so it can also serve as the
    // reference picture for restored polish.
    std::shared_ptr<ColorRect> sheet = ColorRect::make();
};

}  // namespace

// ---------------------------------------------------------------- the page

TEST_F(SlotPage, ThePageStartsHiddenWithItsTitleAndFourFreeSlots) {
    EXPECT_FALSE(page->visible());
    EXPECT_TRUE(page->isLoad);
    EXPECT_FALSE(promptShown());
    EXPECT_EQ(page->getChildAs<engine::TextField>("txt")->text(), "CHOOSE A SLOT");
    for (int k = 1; k <= 4; ++k) {
        ASSERT_TRUE(slot(k)) << k;
        EXPECT_FALSE(page->inUse(k));
        EXPECT_EQ(slot(k)->currentFrame(), UISlotPage2::FREE_FRAME);
    }
    EXPECT_FALSE(page->getChildByName("b5"));
    // Slots are numbered 1 to 4. Index 0 exists in the saved arrays but is not a slot, so it
    // reports unused just as 5 does.
    EXPECT_FALSE(page->inUse(0));
    EXPECT_FALSE(page->inUse(5));
}

TEST_F(SlotPage, ThePromptCarriesItsLocalizedCaptions) {
    auto prompt = page->getChildAs<engine::DisplayObjectContainer>("overwriteMc");
    auto caption = prompt->getChildAs<engine::DisplayObjectContainer>("caption");
    auto buttons = prompt->getChildAs<engine::DisplayObjectContainer>("bsMc");
    EXPECT_EQ(caption->getChildAs<engine::TextField>("txt")->text(), "REPLACE THIS DESIGN?");
    EXPECT_EQ(
        buttons->getChildAs<engine::DisplayObjectContainer>("yesBtn")->getChildAs<engine::TextField>("txt")->text(),
        "YES");
    EXPECT_EQ(
        buttons->getChildAs<engine::DisplayObjectContainer>("noBtn")->getChildAs<engine::TextField>("txt")->text(),
        "NO");
}

TEST_F(SlotPage, TheScreensOpenThePageInTheirMode) {
    StudioRoot::openSlotLoad();
    EXPECT_TRUE(page->visible());
    EXPECT_TRUE(page->isLoad);
    EXPECT_TRUE(page->buttonMode());
    pressSlot(1);  // free: nothing, the page stays
    EXPECT_TRUE(page->visible());
    // slotSave is a hook that the result screen calls to open the page, so it has to be set before
    // it can be called.
    ASSERT_TRUE(ShowSkin::slotSave);
    ShowSkin::slotSave(*page);
    EXPECT_FALSE(page->isLoad);
    game.press("slotMc2.closeBtn");
    game.frames(1);
    EXPECT_FALSE(page->visible());
    EXPECT_FALSE(page->isLoad) << "the mode holds until the next call";
}

TEST_F(SlotPage, TheResultScreensSlotButtonSavesAndThePolishScreensLoadButtonLoads) {
    design(3, 2, {{7, 100, 300, 1, 0}});
    pressOnScreen("ShowSkin", "saveBtn");
    EXPECT_TRUE(page->visible());
    EXPECT_FALSE(page->isLoad);
    pressSlot(1);
    EXPECT_TRUE(page->inUse(1));
    game.press("slotMc2.closeBtn");
    game.frames(1);
    // The feet get another shape and no stickers, so finding shape 3 and one sticker after the
    // load can come only from the slot.
    design(5, 1, {});
    pressOnScreen("Game2", "loadBtn");
    EXPECT_TRUE(page->visible());
    EXPECT_TRUE(page->isLoad);
    pressSlot(1);
    EXPECT_FALSE(page->visible());
    EXPECT_EQ(feet->shapeFrame(), 3);
    EXPECT_EQ(stickersOnFeet().size(), 1u);
}

TEST_F(SlotPage, PressesOutsideTheSlotsAndOutOfRangeSlotsDoNothing) {
    page->save();
    // pressSlot is called directly because the page has no b0 or b5 to press.
    page->pressSlot(0);
    page->pressSlot(5);
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(page->inUse(k));
    EXPECT_FALSE(GameData2::handSlot[0]);
}

// ---------------------------------------------------------------- saving

TEST_F(SlotPage, FillingAFreeSlotAsksNothingShowsNoNoticeAndWritesNoFile) {
    design(3, 2, {{7, 100, 200, 1.2, 15}});
    page->save();
    game.frames(2);
    pressSlot(2);
    EXPECT_FALSE(promptShown());
    EXPECT_TRUE(page->inUse(2));
    EXPECT_TRUE(page->visible()) << "the page stays open";
    // Filling a free slot changes memory only; the file is written when an overwrite is confirmed.
    EXPECT_EQ(slotFile(), "<missing>");
    // At rest the notice stands on its last frame, so being there shows that it was not replayed.
    EXPECT_EQ(savedNotice()->currentFrame(), savedNotice()->totalFrames());
    EXPECT_EQ(page->num, 2);
    EXPECT_FALSE(feet->bgMc()->visible()) << "the background shows only while the press is handled";

    // The thumbnail: 320 × 210, topmost in the slot, at (−157, −108).
    auto thumb = page->bitmapArr[2];
    ASSERT_TRUE(thumb);
    EXPECT_EQ(slot(2)->getChildAt(slot(2)->numChildren() - 1), thumb);
    EXPECT_EQ(thumb->x(), -157);
    EXPECT_EQ(thumb->y(), -108);
    EXPECT_EQ(thumb->bitmapData()->width(), 320);
    EXPECT_EQ(thumb->bitmapData()->height(), 210);
    EXPECT_EQ(slot(2)->currentFrame(), UISlotPage2::USED_FRAME);

    // design(3, 2) gave shape 3 and skin 2: the skin goes to legCurFrame and the shape to
    // currentLegNail.
    EXPECT_EQ(GameData2::legCurFrame[2], 2);
    EXPECT_EQ(GameData2::currentLegNail[2], 3);
    ASSERT_TRUE(GameData2::handSlot[2]);
    EXPECT_EQ(GameData2::handSlot[2]->size(), 1u);
    // A design with nails stores ten entries, one for each nail, even though none was painted
    // here.
    EXPECT_EQ(GameData2::nailColorId[2].size(), 10u);
}

TEST_F(SlotPage, SeveralFreeSlotsFillInARow) {
    page->save();
    for (int k = 1; k <= 4; ++k) {
        // The shapes run 3, 4, 5, 2 for slots 1 to 4, so they differ and avoid shape 1, which has
        // no nails.
        design(k % 4 + 2, k, {});
        pressSlot(k);
        EXPECT_FALSE(promptShown()) << k;
    }
    // Checked in a second pass, after all four saves, so a save that disturbed an earlier slot
    // would show.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_TRUE(page->inUse(k));
        EXPECT_EQ(GameData2::legCurFrame[k], k);
    }
}

TEST_F(SlotPage, AUsedSlotAsksBeforeOverwritingAndNoKeepsIt) {
    design(2, 3, {{9, 50, 60, 1, 0}});
    page->save();
    pressSlot(1);
    auto thumb = page->bitmapArr[1];
    // The pixels are copied, so redrawing the same picture in place would be noticed as well as
    // replacing it.
    const std::vector<std::uint32_t> before = thumb->bitmapData()->pixels();

    // Skin, shape and sticker count all differ from the saved design, so a save made before the
    // answer would be visible in the checks below.
    design(4, 5, {});
    pressSlot(1);
    EXPECT_TRUE(promptShown());
    EXPECT_EQ(GameData2::legCurFrame[1], 3) << "nothing changes before the answer";
    pressPrompt("noBtn");
    EXPECT_FALSE(promptShown());
    EXPECT_EQ(page->bitmapArr[1], thumb);
    EXPECT_EQ(thumb->bitmapData()->pixels(), before);
    EXPECT_EQ(GameData2::legCurFrame[1], 3);
    EXPECT_EQ(GameData2::currentLegNail[1], 2);
    EXPECT_EQ(GameData2::handSlot[1]->size(), 1u);
    EXPECT_EQ(slotFile(), "<missing>");
}

TEST_F(SlotPage, YesOverwritesTheSlotWritesTheFileAndPlaysTheSavedNotice) {
    design(2, 3, {{9, 50, 60, 1, 0}});
    page->save();
    pressSlot(1);
    design(3, 1, {{12, 0, 0, 1, 0}, {7, 10, 10, 1, 0}});
    pressSlot(3);
    auto oldThumb = page->bitmapArr[1];
    // The count must be the same after the overwrite: the new thumbnail takes the old one's place
    // and does not pile up on top of it.
    const int children = slot(1)->numChildren();

    design(4, 5, {{30, 5, 5, 1, 0}});
    pressSlot(1);
    pressPrompt("yesBtn");
    EXPECT_FALSE(promptShown());
    EXPECT_EQ(GameData2::legCurFrame[1], 5);
    EXPECT_EQ(GameData2::currentLegNail[1], 4);
    EXPECT_NE(page->bitmapArr[1], oldThumb);
    EXPECT_FALSE(oldThumb->parent()) << "the old thumbnail is taken off";
    EXPECT_EQ(slot(1)->numChildren(), children);
    EXPECT_FALSE(feet->bgMc()->visible());
    // Index 0 and the free slots are empty pieces; a used slot lists its stickers.
    const std::string text = ",Stuff30,,Stuff12,Stuff7,";
    // The file is a two-byte length, high byte first, followed by the text. This text has 25
    // characters, so the bytes are 0 and 25. The zero byte is built with an explicit size because
    // a plain C string would end at it.
    EXPECT_EQ(slotFile(), std::string("\x00", 1) + static_cast<char>(text.size()) + text);
    EXPECT_LE(savedNotice()->currentFrame(), 3) << "replayed from its first frame";
    EXPECT_TRUE(savedNotice()->isPlaying());

    // A second overwrite in a row replaces the file whole and restarts the notice.
    game.frames(4);
    // The notice must have moved past frame 3 by now, or the check for a low frame after the
    // second overwrite would pass without a restart.
    ASSERT_GE(savedNotice()->currentFrame(), 6);
    design(5, 2, {});
    pressSlot(3);
    pressPrompt("yesBtn");
    // Slot 3 now has no stickers, so its piece is empty too: 11 characters in all. Slot 1 is
    // written again from memory, since the file holds the list for all slots.
    const std::string second = ",Stuff30,,,";
    EXPECT_EQ(slotFile(), std::string("\x00", 1) + static_cast<char>(second.size()) + second);
    EXPECT_LE(savedNotice()->currentFrame(), 3);
}

// ---------------------------------------------------------------- loading

TEST_F(SlotPage, ASavedDesignComesBackWhole) {
    design(3, 4, {{7, 120, 340, 1.3, 25}, {46, -40, 500, 0.7, -10}});
    // Nails 0 and 4 carry polish numbers, while 1 and 9 carry colour and pattern frames, so both
    // ways of decorating a nail go through the slot.
    paint(0, 12);
    paint(4, 55);
    customColour(1, 5, 3);
    customColour(9, 28, 10);
    page->save();
    pressSlot(4);

    // The player goes on: another shape, skin, stickers, polish.
    design(5, 1, {{2, 0, 0, 1, 0}});
    paint(0, 1);
    // Opening in load mode makes the next press on the used slot restore it instead of asking to
    // overwrite it.
    StudioRoot::openSlotLoad();
    pressSlot(4);
    EXPECT_FALSE(page->visible()) << "a restore closes the page";

    EXPECT_EQ(feet->shapeFrame(), 3);
    EXPECT_EQ(feet->handColorMc()->currentFrame(), 4);
    EXPECT_TRUE(feet->stuffBox()->visible());
    auto stickers = stickersOnFeet();
    ASSERT_EQ(stickers.size(), 2u);
    const Sticker expected[] = {{7, 120, 340, 1.3, 25}, {46, -40, 500, 0.7, -10}};
    // The stickers must come back in the order they were placed, because that order decides which
    // one covers another.
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stickers[i]->id, std::to_string(expected[i].id));
        EXPECT_EQ(stickers[i]->className(), Stuff::classOf(stickers[i]->id));
        EXPECT_EQ(stickers[i]->name(), "stuff");
        EXPECT_EQ(stickers[i]->currentFrame(), Stuff::OPEN);
        EXPECT_DOUBLE_EQ(stickers[i]->x(), expected[i].x);
        EXPECT_DOUBLE_EQ(stickers[i]->y(), expected[i].y);
        EXPECT_NEAR(stickers[i]->rotation(), expected[i].rotation, 1e-9);
        EXPECT_DOUBLE_EQ(stickers[i]->scaleX(), expected[i].scale);
        EXPECT_DOUBLE_EQ(stickers[i]->scaleY(), expected[i].scale) << "both axes take scaleX";
    }
    EXPECT_EQ(colorIdOf(0), 12);
    EXPECT_EQ(colorIdOf(4), 55);
    EXPECT_EQ(boxChildren(0), 1);
    EXPECT_EQ(NailClip::machineColorOf(feet->nail(1).get())->currentFrame(), 5);
    EXPECT_EQ(NailClip::partternOf(feet->nail(1).get())->currentFrame(), 3);
    EXPECT_EQ(NailClip::machineColorOf(feet->nail(9).get())->currentFrame(), 28);
    EXPECT_EQ(NailClip::partternOf(feet->nail(9).get())->currentFrame(), 10);
    // The nail has to come back with no number at all, not with 0, which would mean wiped.
    EXPECT_FALSE(colorIdOf(2)) << "never painted";
}

TEST_F(SlotPage, ASlotKeepsTheStickersAsTheyWereAtTheSave) {
    design(2, 1, {});
    // The pointer is kept so that the very sticker that was saved can be changed afterwards.
    auto sticker = addSticker({7, 100, 100, 1, 0});
    page->save();
    pressSlot(1);
    // The live sticker is moved, turned and taken off after the save. The slot must hold its own
    // records, or the restore would bring back x 500 instead of 100.
    sticker->setX(500);
    sticker->setRotation(90);
    feet->stuffBox()->removeChild(sticker);
    page->load();
    pressSlot(1);
    auto stickers = stickersOnFeet();
    ASSERT_EQ(stickers.size(), 1u);
    EXPECT_DOUBLE_EQ(stickers[0]->x(), 100);
    EXPECT_NEAR(stickers[0]->rotation(), 0, 1e-9);
}

TEST_F(SlotPage, RestoringReplacesEveryStickerEvenWithNoneSaved) {
    design(2, 2, {});
    page->save();
    pressSlot(1);
    // Two stickers are put on after an empty design was saved. An empty saved list must still
    // clear the layer, not be taken as nothing to do.
    design(2, 2, {{7, 0, 0, 1, 0}, {9, 10, 10, 1, 0}});
    page->load();
    pressSlot(1);
    EXPECT_EQ(feet->stuffBox()->numChildren(), 0);
}

TEST_F(SlotPage, ADesignWithoutNailsRestoresWithoutNails) {
    design(1, 3, {{7, 10, 20, 1, 0}});
    page->save();
    pressSlot(2);
    // Shape 1 has no nails, so the nail lists are empty rather than ten blank entries, and a
    // restore has to cope with that length.
    EXPECT_TRUE(GameData2::nailColorId[2].empty());
    EXPECT_TRUE(GameData2::nailColorCurFrame[2].empty());
    // The feet are given nails and polish in between, so the restore has to take the nails away
    // again.
    design(4, 1, {});
    paint(3, 9);
    page->load();
    pressSlot(2);
    EXPECT_FALSE(feet->nailsShown());
    EXPECT_EQ(feet->handColorMc()->currentFrame(), 3);
    EXPECT_EQ(stickersOnFeet().size(), 1u);
}

TEST_F(SlotPage, ATintedSwatchRestoresAsThePlainSwatch) {
    design(2, 1, {});
    // The polish screen's own sheet, with its tint on swatch 20.
    auto tinted = ColorRect::make();
    // Each row of the matrix makes one channel. Red is a constant 255, green and blue are 0 and
    // alpha is kept, so the swatch turns solid red where it is opaque.
    tinted->swatch(20)->setFilters(
        {engine::ColorMatrixFilter{{0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}}});
    auto box = NailClip::boxOf(feet->nail(6).get());
    box->addChild(tinted->getBitMap(20));
    box->colorId = 20;
    page->save();
    pressSlot(1);
    page->load();
    pressSlot(1);
    ASSERT_EQ(boxChildren(6), 1);
    auto shown = std::dynamic_pointer_cast<engine::Bitmap>(box->getChildAt(0));
    ASSERT_TRUE(shown);
    // The slot holds the number 20 and not the picture, so the restore draws the swatch from a
    // sheet without the tint.
    EXPECT_TRUE(samePixels(*shown->bitmapData(), *sheet->getBitMap(20)->bitmapData()));
    // Confirms that the tint really changes the pixels; otherwise the check above would prove
    // nothing.
    EXPECT_FALSE(samePixels(*shown->bitmapData(), *tinted->getBitMap(20)->bitmapData()));
}

TEST_F(SlotPage, WipedAndBareNailsRestoreAsTheyShouldMean) {
    design(2, 1, {});
    paint(0, 5);
    // Only the number is set to 0 and the picture stays in the box, so saving must go by colorId
    // and not by the box's children.
    NailClip::boxOf(feet->nail(0).get())->colorId = 0;  // wiped by the remover
    page->save();
    pressSlot(1);
    EXPECT_EQ(GameData2::nailColorId[1][0], 0);
    EXPECT_FALSE(GameData2::nailColorId[1][1]);

    // Both nails get new polish before the load, so leaving nail 0 alone and clearing nail 1 give
    // different results: 8 stays on the first and the second ends empty.
    paint(0, 8);
    paint(1, 9);
    page->load();
    pressSlot(1);
    // 0 leaves the polish the nail shows now; a never-painted nail is bare again.
    EXPECT_EQ(colorIdOf(0), 8);
    EXPECT_EQ(boxChildren(0), 1);
    EXPECT_EQ(boxChildren(1), 0);
    EXPECT_FALSE(colorIdOf(1)) << "a bare nail does not keep the number of the polish it lost";
}

TEST_F(SlotPage, ARestoredDesignSavedAgainCarriesTheSamePolishNumbers) {
    design(3, 2, {});
    paint(2, 33);
    paint(7, 4);
    page->save();
    pressSlot(1);
    design(4, 1, {});
    page->load();
    pressSlot(1);
    // The restore closed the page and left it in load mode. save() shows it again and switches the
    // mode, so the press on slot 3 stores the feet.
    page->save();
    pressSlot(3);
    // Whole lists are compared, so nails that were never painted must also stay without a number
    // after the round trip.
    EXPECT_EQ(GameData2::nailColorId[3], GameData2::nailColorId[1]);
    EXPECT_EQ(GameData2::nailColorCurFrame[3], GameData2::nailColorCurFrame[1]);
    EXPECT_EQ(GameData2::nailPatternCurFrame[3], GameData2::nailPatternCurFrame[1]);
}

TEST_F(SlotPage, AStickerWithoutItsClassIsSkippedAndTheRestStillComesBack) {
    design(2, 1, {{7, 1, 1, 1, 0}, {9, 2, 2, 1, 0}});
    page->save();
    pressSlot(1);
    // A record whose class does not exist (3 is not a sticker) ahead of a good one.
    auto record = std::dynamic_pointer_cast<Stuff>((*GameData2::handSlot[1])[0]);
    ASSERT_TRUE(record);
    // This edits the stored record itself. Id 3 has no class, so creating the sticker fails for
    // the first record while the second, id 9, is still good.
    record->id = "3";
    // Changed from the saved skin 1, so seeing frame 5 later shows that the skin is restored in
    // spite of the bad record.
    GameData2::legCurFrame[1] = 5;
    design(4, 2, {});
    page->load();
    pressSlot(1);
    auto stickers = stickersOnFeet();
    ASSERT_EQ(stickers.size(), 1u);
    EXPECT_EQ(stickers[0]->id, "9");
    EXPECT_EQ(feet->handColorMc()->currentFrame(), 5);
    EXPECT_EQ(feet->shapeFrame(), 2);
}

TEST_F(SlotPage, LoadingAFreeSlotDoesNothing) {
    design(3, 2, {{7, 1, 1, 1, 0}});
    page->load();
    pressSlot(2);
    EXPECT_TRUE(page->visible());
    EXPECT_EQ(feet->shapeFrame(), 3);
    EXPECT_EQ(stickersOnFeet().size(), 1u);
}

// ---------------------------------------------------------------- thumbnails

TEST_F(SlotPage, TheThumbnailDrawsTheFeetWithTheirBackgroundWhereverTheyStand) {
    design(3, 2, {{7, 100, 300, 1, 0}});
    page->save();
    pressSlot(1);
    const std::shared_ptr<engine::BitmapData> first = page->bitmapArr[1]->bitmapData();
    // The background is in it: a point of it, (−100, 260) on the feet, is not the white of
    // the picture's ground.
    const engine::Point bg = UISlotPage2::thumbnailMatrix(*feet).apply({-100, 260});
    EXPECT_NE(first->getPixel(int(bg.x), int(bg.y)), 0xFFFFFFu);

    feet->setX(-300);
    feet->setY(42);
    feet->setScaleX(0.5);
    feet->setScaleY(0.5);
    // The slot is already in use, so the new picture is drawn only once the prompt is answered
    // with yes.
    pressSlot(1);
    pressPrompt("yesBtn");
    // The picture must be a new object, otherwise the pixel comparison would compare it with
    // itself.
    EXPECT_NE(page->bitmapArr[1]->bitmapData(), first);
    EXPECT_TRUE(samePixels(*page->bitmapArr[1]->bitmapData(), *first))
        << "the feet's place and scale on the screen play no part";
}

TEST_F(SlotPage, TheThumbnailShowsTheWholeDesignCentredInTheSlot) {
    // The feet's whole box, fitted into 320 × 210 and centred: its corners land on the
    // picture's edges (left and right, or top and bottom) with equal margins.
    design(1, 1, {});
    // The box is measured in the feet's own coordinates, so their place and scale on the stage do
    // not enter into it.
    const engine::Rectangle box = feet->getBounds(feet.get());
    const engine::Matrix m = UISlotPage2::thumbnailMatrix(*feet);
    const engine::Point tl = m.apply({box.x, box.y}), br = m.apply({box.right(), box.bottom()});
    // The left margin must equal the right one. For example, a box of 400 by 700 would be scaled
    // by 0.3, the smaller of 320/400 and 210/700. That gives 120 by 210, with 100 on each side and
    // 0 above and below.
    EXPECT_NEAR(tl.x, UISlotPage2::THUMB_WIDTH - br.x, 0.5) << "centred across";
    EXPECT_NEAR(tl.y, UISlotPage2::THUMB_HEIGHT - br.y, 0.5) << "centred down";
    EXPECT_GE(tl.x, -0.5);
    EXPECT_GE(tl.y, -0.5);
    // At least one margin is zero; if both were larger, the design could have been drawn bigger.
    EXPECT_TRUE(std::abs(tl.x) < 0.5 || std::abs(tl.y) < 0.5) << "as large as the picture holds it";
    EXPECT_NEAR((br.x - tl.x) / (br.y - tl.y), box.width / box.height, 1e-6) << "not stretched";

    // A point of the feet lands where the matrix says, in the drawn picture.
    feet->bgMc()->setVisible(false);
    auto marker = std::make_shared<engine::Sprite>();
    // A red square of 40 units centred on its own origin, so once placed its centre is (100, 200)
    // on the feet.
    marker->graphics().beginFill(0xFF0000, 1);
    marker->graphics().drawRect(-20, -20, 40, 40);
    marker->graphics().endFill();
    marker->setX(100);
    marker->setY(200);
    feet->addChild(marker);
    // Called directly instead of through a slot press, because a press shows the background while
    // it is handled and the marker needs white around it.
    page->drawThumbnail(1);
    const auto& pixels = *page->bitmapArr[1]->bitmapData();
    // The matrix is taken with the marker still on the feet, so it is worked out from the same
    // contents as the drawing.
    const engine::Point at = UISlotPage2::thumbnailMatrix(*feet).apply({100, 200});
    EXPECT_EQ(pixels.getPixel(int(at.x), int(at.y)), 0xFF0000u);
    // The marker reaches 20 units from its centre, so 12 pixels to the right is outside it as long
    // as the scale is below 0.6.
    EXPECT_EQ(pixels.getPixel(int(at.x) + 12, int(at.y)), 0xFFFFFFu);
    feet->removeChild(marker);
}

TEST_F(SlotPage, UsedSlotsStayUsedWhenTheChainIsEnteredAgain) {
    design(2, 3, {{7, 1, 1, 1, 0}});
    page->save();
    pressSlot(2);
    const auto pixels = page->bitmapArr[2]->bitmapData();
    // Holding the old page keeps it alive, so a new page cannot be given the same address and the
    // comparison below means something.
    auto old = page;
    game.root()->gotoAndStop("levelselectpage");
    game.frames(1);
    toChain();
    ASSERT_NE(page, old) << "the root made a new page";
    EXPECT_TRUE(page->inUse(2));
    ASSERT_TRUE(page->bitmapArr[2]);
    // The same picture object is shown on the new page: the thumbnail is carried over, not drawn
    // again from the feet.
    EXPECT_EQ(page->bitmapArr[2]->bitmapData(), pixels);
    EXPECT_EQ(slot(2)->currentFrame(), UISlotPage2::USED_FRAME);
    EXPECT_FALSE(page->inUse(1));
    design(5, 1, {});
    page->load();
    pressSlot(2);
    EXPECT_EQ(feet->shapeFrame(), 2);
}

// ---------------------------------------------------------------- screenshots

// Pictures of the page for a person to look at, written only when VAY_SLOTS_SHOTS names a
// folder.
TEST_F(SlotPage, Screenshots) {
    const char* dir = std::getenv("VAY_SLOTS_SHOTS");
    // Without the variable, or with an empty one, the test is skipped and writes nothing.
    if (!dir || !*dir) GTEST_SKIP() << "set VAY_SLOTS_SHOTS to a folder to write the screenshots";
    std::filesystem::path folder = dir;
    std::filesystem::create_directories(folder);
    auto shot = [&](const char* name) { EXPECT_TRUE(game.host().saveScreenshot((folder / name).string())); };

    game.advance(1500);  // the root's black mask has faded
    page->save();
    game.frames(2);
    shot("slots_empty.png");
    design(3, 2, {{7, 60, 420, 1.2, -10}, {30, 300, 380, 1, 8}, {46, 110, 600, 1.1, 15}});
    // Nails 0, 2, 4, 6 and 8 get swatches 3, 13, 23, 33 and 43, far enough apart to tell in a
    // picture.
    for (int i = 0; i < 10; i += 2) paint(i, 5 * i + 3);
    customColour(1, 4, 2);
    pressSlot(1);
    design(5, 4, {{87, 380, 620, 0.9, 0}, {9, 240, 520, 1, -5}});
    for (int i = 1; i < 10; i += 2) paint(i, 40 + i);
    pressSlot(4);
    game.frames(2);
    shot("slots_two_used.png");
    // Slot 1 is already used, so this press brings up the prompt that the next picture shows.
    pressSlot(1);
    game.frames(2);
    shot("slots_overwrite.png");
    pressPrompt("yesBtn");
    game.frames(5);
    shot("slots_saved_notice.png");

    // From the result screen, stickers and all, then back into the decoration screen.
    game.press("slotMc2.closeBtn");
    game.frames(1);
    design(4, 3, {{7, 60, 420, 1.2, -10}, {30, 300, 380, 1, 8}, {46, 110, 600, 1.1, 15}});
    for (int i = 0; i < 10; ++i) paint(i, i * 5 + 2);
    // Opening from the result screen puts the page in save mode, so the press on the free slot 2
    // stores the design without asking.
    pressOnScreen("ShowSkin", "saveBtn");
    pressSlot(2);
    game.frames(2);
    shot("slots_from_result.png");
    game.press("slotMc2.closeBtn");
    game.frames(1);
    // The feet are stripped to shape 1 with no stickers, so the last picture shows what the slot
    // brought back.
    design(1, 1, {});
    pressOnScreen("Game3", "loadBtn");
    game.frames(2);
    shot("slots_load_over_decoration.png");
    pressSlot(2);
    game.advance(1000);
    shot("slots_restored_decoration.png");
}
