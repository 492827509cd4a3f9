#pragma once
// The slot page `slotMc2`: four design slots kept for the run. In load mode (the polish and
// decoration screens' loadBtn) a press on a used slot puts its design back on the feet; in
// save mode (the result screen's saveBtn) a press on a free slot stores the current design
// and a press on a used slot asks first whether to overwrite it. A confirmed overwrite also
// hands the slots' sticker lists to the picture-export service, which plays its saved notice
// and writes "saveFile.svf".
//
// Placed children: b1 … b4 (the slots; the digit is the slot number), closeBtn, overwriteMc
// (the prompt, with bsMc holding yesBtn and noBtn) and txt (the title).
//
// The designs live in GameData2; a slot is in use exactly when it has a thumbnail. The root
// makes a new page each time its toenail frame is entered, so the thumbnails are kept for the
// run here and every new page shows them again.

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/display/MovieClip.h"
#include "src/studio/GameData2.h"

namespace engine {
class Bitmap;
class BitmapData;
class MouseEvent;
class TextField;
}  // namespace engine

class ColorRect;
class HandSkin;

class UISlotPage2 : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "UISlotPage2";
    static constexpr const char* TITLE_KEY = "IDS_TR_CHOOSE_A_SLOT";
    static constexpr int SLOTS = GameData2::SLOTS;
    static constexpr int THUMB_WIDTH = 320;
    static constexpr int THUMB_HEIGHT = 210;
    static constexpr double THUMB_X = -157;
    static constexpr double THUMB_Y = -108;
    // Slot button frames.
    static constexpr int FREE_FRAME = 1;
    static constexpr int USED_FRAME = 2;
    static constexpr const char* HOME_BUTTON = "bt_mc";

    UISlotPage2();
    void childrenReady() override;

    // Show the page in load mode or in save mode; the mode holds until the next call.
    void load();
    void save();

    bool isLoad = true;
    // The slot pressed last.
    int num = 0;
    // The thumbnail shown in each slot, null while the slot is free (index 0 unused).
    GameData2::Table<std::shared_ptr<engine::Bitmap>> bitmapArr{};
    // The page's own, untinted swatch sheet.
    std::shared_ptr<ColorRect> colorRect;

    bool inUse(int k) const;

    // Slot presses and the prompt's answers, as the press handlers run them.
    void pressSlot(int k);
    void yes();
    void no();
    void close();

    // The four steps the presses are made of.
    void capture(int k);
    void restore(int k);
    void drawThumbnail(int k);
    // How a thumbnail draws the feet: their whole box fitted into the picture and centred.
    static engine::Matrix thumbnailMatrix(const engine::DisplayObject& feet);
    // The slots' sticker lists as the list the picture-export service stores: one entry per
    // slot number (index 0 included, empty), a free slot empty, a used one the class names of
    // its stickers.
    static engine::ValueList slotList();

    // The thumbnails kept for the run go (a new run has every slot free).
    static void resetForTests();

private:
    void frame1();
    void onSlotDown(engine::MouseEvent& e);
    void showPrompt(bool shown);
    // Shows or hides the page, with the root's home button aside while it shows.
    void showPage(bool shown);
    void showFeetBackground(bool shown);
    std::shared_ptr<engine::MovieClip> slotButton(int k) const;
    void showThumbnail(int k, const std::shared_ptr<engine::BitmapData>& pixels);

    std::shared_ptr<HandSkin> feet_;
    bool homeWasShown_ = true;  // the home button's look before the page showed
    // The thumbnails' pixels for the run, shared by every page made.
    static GameData2::Table<std::shared_ptr<engine::BitmapData>> thumbnails_;
};
