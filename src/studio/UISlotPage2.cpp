/*
 * Saves and restores foot designs in numbered slots, with a small picture for each. A slot press
 * runs `pressSlot`, which depends on the mode set by `load` or `save`: it restores a used slot,
 * fills a free one, or raises the overwrite prompt, whose yes button repeats the save. A save is
 * two steps on the same slot number: `drawThumbnail` renders the feet into `thumbnails_`, and
 * `capture` copies stickers, nail states, skin and nail shape into the `GameData2` tables.
 * `restore` reads those tables back onto the same `HandSkin` instance, so the entries both methods
 * use must keep the same order and meaning.
 */
#include "src/studio/UISlotPage2.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/display/Bitmap.h"
#include "engine/display/BitmapData.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/library/Library.h"
#include "src/shell/ChildrenMethod.h"
#include "src/shell/main.h"
#include "src/storage/GalleryWallpaper.h"
#include "src/studio/ColorRect.h"
#include "src/studio/HandSkin.h"
#include "src/studio/NailBox.h"
#include "src/studio/NailClip.h"
#include "src/studio/Stuff.h"

using engine::MouseEvent;

GameData2::Table<std::shared_ptr<engine::BitmapData>> UISlotPage2::thumbnails_{};

namespace {

// Empty text counts as not digits, so a record without a number is turned away before a class name
// is built from it.
bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Index 0 of the tables is no slot, and `num` is 0 until the first press, so this check also stops
// an answer to the prompt that no press came before.
bool validSlot(int k) { return k >= 1 && k <= GameData2::SLOTS; }

// What a slot keeps of a sticker: a detached record of its number, class, place, turn and
// scale at the capture, so a sticker moved or removed after the save comes back as saved.
std::shared_ptr<engine::DisplayObject> snapshotOf(const engine::MovieClip& sticker) {
    auto record = std::make_shared<Stuff>();
    if (const auto* stuff = dynamic_cast<const Stuff*>(&sticker)) record->id = stuff->id;
    record->setName(Stuff::STICKER_NAME);
    record->setClassName(sticker.className());
    record->setX(sticker.x());
    record->setY(sticker.y());
    record->setRotation(sticker.rotation());
    record->setScaleX(sticker.scaleX());
    record->setScaleY(sticker.scaleY());
    return record;
}

}  // namespace

UISlotPage2::UISlotPage2() {
    addFrameScript(1, [this] { frame1(); });
}

// Only the pictures go; the designs stay in `GameData2`. They are out of reach of a press all the
// same, because `inUse` looks at the pictures alone.
void UISlotPage2::resetForTests() { thumbnails_ = {}; }

// The listeners are bound here and not in the constructor because `shared_from_this` needs a page
// that a shared pointer already owns. Each listener holds the page weakly: the page owns its
// controls and they own their listeners, so a strong pointer would keep the page alive forever.
void UISlotPage2::childrenReady() {
    colorRect = ColorRect::make();
    showPrompt(false);
    feet_ = HandSkin::getInstanse();
    // Each control is one press target, whatever its art is made of.
    auto bind = [this](const std::shared_ptr<engine::DisplayObjectContainer>& control, auto handler) {
        if (!control) return;
        control->setMouseChildren(false);
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(control)) sprite->setButtonMode(true);
        std::weak_ptr<UISlotPage2> weak = std::static_pointer_cast<UISlotPage2>(shared_from_this());
        control->addEventListener(MouseEvent::MOUSE_DOWN, [weak, handler](engine::Event& e) {
            if (auto page = weak.lock()) handler(*page, e);
        });
    };
    bind(getChildAs<engine::DisplayObjectContainer>("closeBtn"), [](UISlotPage2& p, engine::Event&) { p.close(); });
    if (auto prompt = getChildAs<engine::DisplayObjectContainer>("overwriteMc")) {
        if (auto buttons = prompt->getChildAs<engine::DisplayObjectContainer>("bsMc")) {
            bind(buttons->getChildAs<engine::DisplayObjectContainer>("yesBtn"),
                 [](UISlotPage2& p, engine::Event&) { p.yes(); });
            bind(buttons->getChildAs<engine::DisplayObjectContainer>("noBtn"),
                 [](UISlotPage2& p, engine::Event&) { p.no(); });
        }
    }
    for (int k = 1; k <= SLOTS; ++k) {
        auto button = slotButton(k);
        if (!button) continue;
        // The free look comes first, since `showThumbnail` below moves a used slot on to its used
        // frame.
        button->gotoAndStop(FREE_FRAME);
        bind(button, [](UISlotPage2& p, engine::Event& e) {
            if (auto* mouse = dynamic_cast<MouseEvent*>(&e)) p.onSlotDown(*mouse);
        });
        if (thumbnails_[k]) showThumbnail(k, thumbnails_[k]);
    }
}

void UISlotPage2::frame1() {
    setVisible(false);
    // Falls back to the display root when the static instance is not set; with neither, the title
    // is left as it is.
    main* root = main::instanse ? main::instanse : dynamic_cast<main*>(this->root().get());
    auto field = getChildAs<engine::TextField>("txt");
    if (root && field) root->locTx(field, TITLE_KEY, 3, true, "caseUp");
}

void UISlotPage2::load() {
    isLoad = true;
    showPage(true);
}

void UISlotPage2::save() {
    isLoad = false;
    showPage(true);
}

// The home button's look is noted only on the change from hidden to shown. If `load` and then
// `save` ran on an open page, noting it again would record the button as hidden, and closing would
// never bring it back.
void UISlotPage2::showPage(bool shown) {
    // The root's home button stands right beside the page's close: while the page covers the
    // screen the home button stands aside, so a press meant for the close never leaves the chain.
    auto holder = parent();
    auto home = holder ? holder->getChildByName(HOME_BUTTON) : nullptr;
    if (home && shown && !visible()) {
        homeWasShown_ = home->visible();
        home->setVisible(false);
    } else if (home && !shown && visible()) {
        home->setVisible(homeWasShown_);
    }
    setVisible(shown);
}

bool UISlotPage2::inUse(int k) const { return validSlot(k) && thumbnails_[k] != nullptr; }

std::shared_ptr<engine::MovieClip> UISlotPage2::slotButton(int k) const {
    return getChildAs<engine::MovieClip>("b" + std::to_string(k));
}

// The slot number is the second character of the button's name: "b3" gives '3' and so 3. Shorter
// names and digits outside the slots are ignored.
void UISlotPage2::onSlotDown(MouseEvent& e) {
    auto* button = dynamic_cast<engine::DisplayObject*>(e.currentTarget());
    if (!button || button->name().size() < 2) return;
    const char digit = button->name()[1];
    if (digit < '1' || digit > '0' + SLOTS) return;
    pressSlot(digit - '0');
}

// The feet's background is shown around the whole step so that the thumbnail includes it, and
// hidden again on each path past the slot check. In load mode a press on a free slot changes only
// `num` and leaves the page open.
void UISlotPage2::pressSlot(int k) {
    if (!validSlot(k)) return;
    num = k;
    showFeetBackground(true);
    if (isLoad) {
        if (inUse(k)) {
            restore(k);
            showPage(false);
        }
    } else if (!inUse(k)) {
        drawThumbnail(k);
        capture(k);
    } else {
        showPrompt(true);
    }
    showFeetBackground(false);
}

// The background was hidden again when the prompt came up, so it is shown anew for the drawing.
// `capture` must run before `slotList`, which reads the sticker table that `capture` has just
// replaced.
void UISlotPage2::yes() {
    showPrompt(false);
    if (!validSlot(num)) return;
    showFeetBackground(true);
    drawThumbnail(num);
    capture(num);
    GalleryWallpaper::instance().e_saveArr(slotList());
    showFeetBackground(false);
}

void UISlotPage2::no() { showPrompt(false); }

void UISlotPage2::close() { showPage(false); }

void UISlotPage2::showPrompt(bool shown) {
    if (auto prompt = getChildByName("overwriteMc")) prompt->setVisible(shown);
}

void UISlotPage2::showFeetBackground(bool shown) {
    if (auto bg = feet_ ? feet_->bgMc() : nullptr) bg->setVisible(shown);
}

// ---------------------------------------------------------------- capture and restore

void UISlotPage2::capture(int k) {
    if (!validSlot(k) || !feet_) return;
    GameData2::StickerList stickers;
    if (auto layer = feet_->stuffBox()) {
        for (int i = 0; i < layer->numChildren(); ++i) {
            auto clip = std::dynamic_pointer_cast<engine::MovieClip>(layer->getChildAt(i));
            // Only children with the sticker name are kept, in layer order, so adding them back
            // one by one rebuilds the same stacking.
            if (clip && clip->name() == Stuff::STICKER_NAME) stickers.push_back(snapshotOf(*clip));
        }
    }
    GameData2::handSlot[k] = std::move(stickers);

    std::vector<std::optional<int>> colorIds;
    std::vector<int> colorFrames, patternFrames;
    // With the nails not shown the three lists stay empty, and `restore` then finds no entry for
    // any nail and leaves them alone.
    if (feet_->nailsShown()) {
        for (int j = 0; j < HandSkin::NAILS; ++j) {
            auto nail = feet_->nail(j);
            auto color = NailClip::machineColorOf(nail.get());
            auto pattern = NailClip::partternOf(nail.get());
            auto box = NailClip::boxOf(nail.get());
            // A frame a nail cannot give is kept as 0 (restored as nothing), so entry j stays
            // nail j's.
            colorFrames.push_back(color ? color->currentFrame() : 0);
            patternFrames.push_back(pattern ? pattern->currentFrame() : 0);
            colorIds.push_back(box ? box->colorId : std::nullopt);
        }
    }
    GameData2::nailColorId[k] = std::move(colorIds);
    GameData2::nailColorCurFrame[k] = std::move(colorFrames);
    GameData2::nailPatternCurFrame[k] = std::move(patternFrames);

    auto skin = feet_->handColorMc();
    GameData2::legCurFrame[k] = skin ? skin->currentFrame() : 1;
    GameData2::currentLegNail[k] = feet_->shapeFrame();
}

void UISlotPage2::restore(int k) {
    if (!validSlot(k) || !feet_) return;
    auto layer = feet_->stuffBox();
    auto* library = engine::Library::shared();
    if (layer) {
        // The layer is emptied even when the slot holds no stickers, so those of the current
        // design never mix with the restored ones.
        ChildrenMethod::removeChildren(layer);
        if (const auto& stickers = GameData2::handSlot[k]) {
            for (const auto& entry : *stickers) {
                const auto* record = dynamic_cast<const Stuff*>(entry.get());
                // A record with no sticker class behind it is skipped; the rest still comes back.
                if (!record || !isDigits(record->id) || record->id.size() > 2) continue;
                auto sticker = library ? library->createAs<Stuff>(Stuff::classOf(record->id)) : nullptr;
                if (!sticker) {
                    engine::log("[UISlotPage2] no sticker class " + Stuff::classOf(record->id));
                    continue;
                }
                sticker->setName(Stuff::STICKER_NAME);
                sticker->id = record->id;
                sticker->setX(record->x());
                sticker->setY(record->y());
                sticker->setRotation(record->rotation());
                sticker->setScaleX(record->scaleX());
                sticker->setScaleY(record->scaleX());
                sticker->gotoAndStop(Stuff::OPEN);
                sticker->setClassName(record->className());
                sticker->setButtonMode(true);
                layer->addChild(sticker);
            }
        }
        layer->setVisible(true);
    }
    if (auto skin = feet_->handColorMc()) skin->gotoAndStop(GameData2::legCurFrame[k]);
    if (auto holder = feet_->zjBox()) holder->gotoAndStop(GameData2::currentLegNail[k]);

    if (feet_->nailsShown()) {
        const auto& colorIds = GameData2::nailColorId[k];
        const auto& colorFrames = GameData2::nailColorCurFrame[k];
        const auto& patternFrames = GameData2::nailPatternCurFrame[k];
        for (int j = 0; j < HandSkin::NAILS; ++j) {
            auto nail = feet_->nail(j);
            if (!nail) continue;
            const auto at = static_cast<std::size_t>(j);
            // Both the list length and a frame of 0 are checked, so a short list or a nail that
            // had no such clip at the save leaves the present frame untouched.
            if (auto color = NailClip::machineColorOf(nail.get()); color && at < colorFrames.size() && colorFrames[at])
                color->gotoAndStop(colorFrames[at]);
            if (auto pattern = NailClip::partternOf(nail.get());
                pattern && at < patternFrames.size() && patternFrames[at])
                pattern->gotoAndStop(patternFrames[at]);
            if (at >= colorIds.size()) continue;
            const std::optional<int>& polish = colorIds[at];
            // 0 (wiped by the remover) leaves whatever polish the nail shows now.
            if (polish == 0) continue;
            auto box = NailClip::boxOf(nail.get());
            if (!box) continue;
            ChildrenMethod::removeChildren(box);
            // A polish of 5 puts swatch 5 in the emptied box and records 5, provided 5 is within
            // the swatch count. No value, or one out of range, leaves the box empty.
            if (polish && *polish >= 1 && *polish <= ColorRect::SWATCHES && colorRect) {
                box->addChild(colorRect->getBitMap(*polish));
                box->colorId = *polish;
            } else {
                // A bare nail is one that was never painted, so a later capture records it so.
                box->colorId.reset();
            }
        }
    }
    feet_->refresh();
}

// ---------------------------------------------------------------- thumbnails

void UISlotPage2::drawThumbnail(int k) {
    if (!validSlot(k) || !feet_) return;
    // A new bitmap is made for each save, opaque and filled with white, so margins that the fitted
    // feet don't cover stay white.
    auto pixels = std::make_shared<engine::BitmapData>(THUMB_WIDTH, THUMB_HEIGHT, false, 0xFFFFFFFF);
    pixels->draw(*feet_, thumbnailMatrix(*feet_), nullptr, true);
    thumbnails_[k] = pixels;
    showThumbnail(k, pixels);
}

// A box of 640 by 300 at (-100, -50) gives s = min(320/640, 210/300) = 0.5, tx = 0 + 50 = 50 and
// ty = 30 + 25 = 55. The left edge then lands at 0, and the top and bottom at 30 and 180, which
// leaves equal margins of 30. Scaling comes before the move, so the offsets are in picture pixels.
// An empty box returns early, before the division by its size.
engine::Matrix UISlotPage2::thumbnailMatrix(const engine::DisplayObject& feet) {
    // The whole design (the feet with their background and stickers, in their own space, so
    // their place on the screen plays no part), as large as the slot's picture holds it and
    // centred in it.
    const engine::Rectangle box = feet.getBounds(&feet);
    if (box.isEmpty()) return {};
    const double s = std::min(THUMB_WIDTH / box.width, THUMB_HEIGHT / box.height);
    const double tx = (THUMB_WIDTH - box.width * s) / 2 - box.x * s;
    const double ty = (THUMB_HEIGHT - box.height * s) / 2 - box.y * s;
    return engine::Matrix::scaling(s, s).then(engine::Matrix::translation(tx, ty));
}

void UISlotPage2::showThumbnail(int k, const std::shared_ptr<engine::BitmapData>& pixels) {
    auto button = slotButton(k);
    if (!button) return;
    // The old thumbnail itself goes, whatever was added to the button after it.
    if (bitmapArr[k]) button->removeChild(bitmapArr[k]);
    button->gotoAndStop(USED_FRAME);
    auto thumbnail = std::make_shared<engine::Bitmap>(pixels, true);
    thumbnail->setX(THUMB_X);
    thumbnail->setY(THUMB_Y);
    button->addChild(thumbnail);
    bitmapArr[k] = thumbnail;
}

// A used slot without stickers gives an empty list, while a free slot gives an empty value, so the
// two stay distinct. A sticker without a number still adds an empty string, which keeps the
// positions in step with the stored stickers.
engine::ValueList UISlotPage2::slotList() {
    engine::ValueList list;
    for (const auto& stickers : GameData2::handSlot) {
        if (!stickers) {
            list.emplace_back();
            continue;
        }
        engine::ValueList names;
        for (const auto& sticker : *stickers) {
            const auto* record = dynamic_cast<const Stuff*>(sticker.get());
            names.emplace_back(record && !record->id.empty() ? Stuff::classOf(record->id) : std::string());
        }
        list.emplace_back(std::move(names));
    }
    return list;
}
