/*
 * Puts the run's shared feet into the result screen and serves its buttons from one press handler.
 * A press is told apart by the name of its target and leads to a JPEG, a printed page, the slot
 * page, a cleared design or the decoration screen. Saving and printing both start from the same
 * rendering of the content clip, so they give the same image. The feet outlive this screen: going
 * back leaves the design on them, while replay strips them before the screen is disposed.
 */
#include "src/studio/ShowSkin.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/device/PrintJob.h"
#include "engine/device/SaveDialog.h"
#include "engine/display/BitmapData.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/Sprite.h"
#include "engine/media/JpegCodec.h"
#include "src/ads/AdMobAsV3.h"
#include "src/shell/ChildrenMethod.h"
#include "src/shell/main.h"
#include "src/studio/Game1.h"
#include "src/studio/HandSkin.h"
#include "src/studio/NailClip.h"
#include "src/studio/StudioRoot.h"
#include "src/tallybrook/TallyBrook.h"

using engine::MouseEvent;

std::function<void(engine::DisplayObject&)> ShowSkin::slotSave;

void ShowSkin::init() {
    if (auto home = StudioRoot::child("bt_mc")) home->setVisible(false);

    setX(SCREEN_X);
    setY(SCREEN_Y);
    auto feet = HandSkin::getInstanse();
    // The feet are one instance for the whole run, so a tween begun on another screen could still
    // be moving them and would fight the placement below.
    engine::Tweens::killTweensOf(feet);
    feet->setX(FEET_X);
    feet->setScaleX(FEET_SCALE);
    feet->setScaleY(FEET_SCALE);
    // The feet start at -308.8 - 600 = -908.8 and the tween at the end of this block brings them
    // down to -308.8. Without `con` or its `handBox` they are still placed and tweened, but stay
    // under whatever parent they had.
    feet->setY(FEET_Y - ENTRY_RISE);
    if (auto content = con())
        if (auto holder = content->getChildAs<engine::DisplayObjectContainer>("handBox")) holder->addChild(feet);
    engine::Tweens::to(feet, ENTRY_SECONDS, {{"y", FEET_Y}});

    StudioRoot::caption(getChildByName("saveBt").get(), "IDS_TR_SAVE");
    StudioRoot::caption(getChildByName("printBt").get(), "IDS_TR_PRINT");
    // The slots keep designs like an album; LOAD would promise the opposite of what it does.
    StudioRoot::caption(getChildByName("saveBtn").get(), "IDS_TR_PHOTO_ALBUM");
    StudioRoot::caption(getChildByName("replayBt").get(), "IDS_TR_REPLAY");
    StudioRoot::caption(getChildByName("btBack").get(), "IDS_TR_BACK");

    addEventListener(MouseEvent::MOUSE_DOWN, this, &ShowSkin::onDown);
    if (main::instanse) {
        if (main::instanse->adMob) main::instanse->adMob->setVisibility(false);
        TallyBrook::showInterstitialAds(main::instanse->self());
    }
    disposeWhenOffStage();
}

// `saveBt` writes a picture file, whereas `saveBtn` opens the slot page. The last two buttons also
// accept a press on a direct child, such as their caption.
void ShowSkin::onDown(MouseEvent& e) {
    auto target = e.targetAs<engine::DisplayObject>();
    if (!target) return;
    const std::string& name = target->name();
    if (name == "saveBt") {
        savePicture();
    } else if (name == "printBt") {
        print();
    } else if (name == "saveBtn") {
        auto page = StudioRoot::child("slotMc2");
        if (!page) return;
        if (slotSave) slotSave(*page);
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(page)) sprite->setButtonMode(true);
    } else if (namedOrParent(*target, "replayBt")) {
        replay();
    } else if (namedOrParent(*target, "btBack")) {
        // This screen lets go of its handler and its parent before the next one is added and takes
        // over the same feet.
        dispose();
        StudioRoot::addGameContent("Game3");
    }
}

std::shared_ptr<engine::BitmapData> ShowSkin::picture() const {
    auto content = con();
    auto bitmap = std::make_shared<engine::BitmapData>(PICTURE_WIDTH, PICTURE_HEIGHT, false, 0xFFFFFFFF);
    if (!content) return bitmap;
    // The stage's top-left corner falls on the picture's.
    const engine::Point p = content->globalToLocal({0, 0});
    // The matrix moves the stage corner, expressed in the content's own space, to pixel (0, 0). If
    // that corner lies at (-725.4, -658.05) there, the drawing shifts by (725.4, 658.05).
    engine::Matrix m;
    m.tx = -p.x;
    m.ty = -p.y;
    bitmap->draw(*content, m, nullptr, true);
    return bitmap;
}

void ShowSkin::savePicture() {
    auto bitmap = picture();
    // The picture's bitmap holds no transparency: its pixels go to the encoder as they lie.
    std::vector<std::uint8_t> bytes = engine::JpegCodec::encode(bitmap->data(), bitmap->width(), bitmap->height(),
                                                                bitmap->stride(), JPEG_QUALITY, 0xFFFFFF,
                                                                !bitmap->transparent());
    if (bytes.empty()) {
        engine::log("[ShowSkin] the picture could not be encoded");
        return;
    }
    // The callback captures nothing from the screen, so it stays valid if the answer comes after
    // dispose. Cancelling is a normal outcome and is not logged.
    engine::SaveDialog::current().save(std::move(bytes), FILE_NAME, [](const engine::SaveResult& result) {
        if (!result.saved && !result.cancelled) engine::log("[ShowSkin] the picture was not saved: " + result.error);
    });
}

void ShowSkin::print() {
    try {
        auto bitmap = picture();
        engine::PrintJob::current().printPage(bitmap->width(), bitmap->height(), bitmap->data(), bitmap->stride(),
                                              PRINT_JOB, [](const engine::PrintResult& result) {
                                                  // A page saved as PDF instead of printed counts as
                                                  // success, so only a result with neither is logged
                                                  // as an error.
                                                  if (result.cancelled)
                                                      engine::log("[ShowSkin] print: cancelled");
                                                  else if (!result.printed && !result.savedPdf)
                                                      engine::log("[ShowSkin] print: " + result.error);
                                              });
    } catch (const std::exception& e) {
        engine::log(std::string("[ShowSkin] print: ") + e.what());
    }
}

void ShowSkin::replay() {
    auto feet = HandSkin::getInstanse();
    if (auto stickers = feet->stuffBox()) ChildrenMethod::removeChildren(stickers);
    // Polish must go while a nail shape is still shown: `zjCon` is null once the holder is on the
    // no-nails frame, and this block would then be skipped.
    if (auto nails = feet->zjCon()) {
        std::vector<std::shared_ptr<engine::DisplayObject>> all(nails->children().begin(), nails->children().end());
        for (const auto& child : all) {
            auto nail = std::dynamic_pointer_cast<engine::MovieClip>(child);
            // The length test keeps `compare` from throwing on a very short name. In "mczj0" the
            // characters at 2 and 3 are "zj", so it passes.
            if (!nail || nail->name().size() < 4 || nail->name().compare(2, 2, "zj") != 0) continue;
            if (auto box = nail->getChildAs<engine::DisplayObjectContainer>("box")) ChildrenMethod::removeChildren(box);
        }
    }
    if (auto holder = feet->zjBox()) holder->gotoAndStop(HandSkin::NO_NAILS);
    if (main::instanse) main::instanse->playpagefun();
    Game1::clearProgress();
    dispose();
}

void ShowSkin::onDispose() { removeEventListener(MouseEvent::MOUSE_DOWN, this, &ShowSkin::onDown); }
