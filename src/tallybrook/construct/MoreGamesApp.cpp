/*
 * Runs the more-games panel: a scrolling list drawn by a fixed set of recycled buttons, backed by
 * a disk cache and a queue of icon downloads. At construction the cached list fills records_ and
 * viewList_; a server list later adds or replaces records, and missing icons go through queue_,
 * which the frame handler works off even while the panel is hidden. Pointer events set the press,
 * arrow and speed state that the same frame handler turns into scrolling. Buttons keep raw
 * pointers to records, so a change to records_ has to be followed by redrawAll.
 */
#include "src/tallybrook/construct/MoreGamesApp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/display/Bitmap.h"
#include "engine/display/BitmapData.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/io/FileRoots.h"
#include "engine/io/Json.h"
#include "engine/library/Library.h"
#include "engine/net/WebService.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/construct/PictureDecode.h"
#include "src/tallybrook/localization/LocTALLYBROOK.h"
#include "src/tallybrook/utils/SafeName.h"
#include "src/tallybrook/utils/TallyBrookConsent.h"

using engine::Value;

// One recycled row of the list. The parts found by name may be null when the skin lacks them.
// index is the list position it now shows, -1 before the first layout; shownRecord points into
// records_ without owning, and drawButton renews it.
struct MoreGamesApp::Button {
    std::shared_ptr<engine::MovieClip> clip;
    std::shared_ptr<engine::TextField> title;
    std::shared_ptr<engine::DisplayObject> featured;
    std::shared_ptr<engine::Sprite> ico;
    std::shared_ptr<engine::DisplayObject> skeleton;
    std::shared_ptr<engine::MovieClip> circle;
    std::shared_ptr<engine::Bitmap> icon;
    int index = -1;
    const GameInfo* shownRecord = nullptr;
};

namespace {

// A missing library or class gives an empty clip rather than null, so the panel still works, just
// without that artwork.
std::shared_ptr<engine::MovieClip> makeClip(const char* name) {
    engine::Library* library = engine::Library::shared();
    std::shared_ptr<engine::MovieClip> clip = library ? library->createAs<engine::MovieClip>(name) : nullptr;
    if (!clip) {
        engine::log(std::string("[TallyBrook] missing clip ") + name);
        clip = std::make_shared<engine::MovieClip>();
    }
    return clip;
}

// Gives null for a null parent, a parent that is no container, a missing name or a child of
// another type. Lookups can therefore be nested without checks in between.
template <class T>
std::shared_ptr<T> child(const std::shared_ptr<engine::DisplayObject>& parent, std::string_view name) {
    auto container = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(parent);
    return container ? std::dynamic_pointer_cast<T>(container->getChildByName(name)) : nullptr;
}

}  // namespace

// The order matters: loadCache redraws, so the buttons must exist, and it reads through cache_, so
// the folder must be probed first. The frame listener comes last and runs from then on, which lets
// icons download before the panel is first shown.
MoreGamesApp::MoreGamesApp(const std::string& gameKey, TallyBrookComponents::ClickReport onClick)
    : gameKey_(gameKey), onClick_(std::move(onClick)) {
    buildView();
    cache_ = CacheFolder::probe("moreApps", TallyBrookConsent::storageSupported());
    loadCache();
    ticker_ = std::make_shared<engine::Sprite>();
    frameListener_ =
        ticker_->addEventListener(engine::DisplayEvents::ENTER_FRAME, [this](engine::Event&) { onFrame(); });
}

// The listeners and download callbacks capture this, so they are detached or cancelled here.
// queue_ is walked as well as records_ because a key repeated in the list file replaces the record
// in the map while the earlier one still waits in the queue. Clearing the flag tells an onFrame
// still on the stack to stop.
MoreGamesApp::~MoreGamesApp() {
    *alive_ = false;
    if (ticker_) ticker_->removeEventListener(frameListener_);
    for (auto& record : queue_)
        if (record->loader) engine::WebService::current().cancel(record->loader);
    for (auto& [key, record] : records_)
        if (record->loader) engine::WebService::current().cancel(record->loader);
    if (auto st = stage_.lock()) {
        st->removeEventListener(pressListener_);
        st->removeEventListener(releaseListener_);
    }
}

// ---------------------------------------------------------------- view

void MoreGamesApp::buildView() {
    view_ = makeClip("McMoreGamesAppSkin");
    view_->setVisible(false);
    content_ = std::make_shared<engine::Sprite>();
    content_->setName("content");
    content_->setY(REST_Y);
    // Above the background, below the head and arrows.
    view_->addChildAt(content_, std::min(1, view_->numChildren()));
    // Each row is built once and starts hidden; layoutButtons later gives it a list position and
    // drawButton decides whether it shows.
    for (int i = 0; i < BUTTONS; ++i) {
        auto b = std::make_unique<Button>();
        b->clip = makeClip("McMoreGamesAppBtn");
        b->clip->setY(i * PITCH);
        b->title = child<engine::TextField>(b->clip, "txtTitle");
        b->featured = child<engine::DisplayObject>(b->clip, "featured");
        b->ico = child<engine::Sprite>(b->clip, "ico");
        b->skeleton = child<engine::DisplayObject>(b->ico, "skeleton");
        b->circle = child<engine::MovieClip>(b->clip, "loadingCircle");
        if (b->circle) b->circle->stop();
        LocTALLYBROOK& loc = LocTALLYBROOK::INS();
        if (auto t = child<engine::TextField>(b->featured, "txt"))
            loc.locText(t, LocTALLYBROOK::IDS_TR_NEW, 1, true, "caseUp");
        if (auto t = child<engine::TextField>(child<engine::DisplayObject>(b->clip, "btnInstall"), "txt"))
            loc.locText(t, LocTALLYBROOK::IDS_TR_INSTALL, 1, true, "caseUp");
        b->clip->setVisible(false);
        content_->addChild(b->clip);
        buttons_.push_back(std::move(b));
    }
    auto head = child<engine::DisplayObject>(view_, "mcHead");
    if (auto t = child<engine::TextField>(head, "txt"))
        LocTALLYBROOK::INS().locText(t, LocTALLYBROOK::IDS_TR_MORE_GAMES, 1, true, "caseUp");
    btnClose_ = child<engine::DisplayObject>(head, "btnClose");
    btnUp_ = child<engine::DisplayObject>(view_, "btnUp");
    btnDown_ = child<engine::DisplayObject>(view_, "btnDown");
    // The head and arrows stay above the list.
    if (head) view_->addChild(head);
    if (btnUp_) view_->addChild(btnUp_);
    if (btnDown_) view_->addChild(btnDown_);
    updateArrows();
}

// Null for a position outside the list, which is how rows beyond a short list become hidden. The
// pointer holds only until that record is replaced.
const GameInfo* MoreGamesApp::getGameInfo(int index) const {
    if (index < 0 || index >= static_cast<int>(viewList_.size())) return nullptr;
    auto it = records_.find(viewList_[static_cast<std::size_t>(index)]);
    return it == records_.end() ? nullptr : it->second.get();
}

// Fills a row from its record. Until the icon is there, the skeleton and the loading circle stand
// in for it; then the picture takes over the skeleton's position and size.
void MoreGamesApp::drawButton(Button& b) {
    const GameInfo* record = getGameInfo(b.index);
    b.shownRecord = record;
    if (!record) {
        b.clip->setVisible(false);
        if (b.title) b.title->setText("");
        return;
    }
    b.clip->setVisible(true);
    if (b.title) b.title->setText(record->title);
    if (b.featured) b.featured->setVisible(record->featured != 0);
    if (b.ico && b.icon) b.ico->removeChild(b.icon);
    // The old picture is dropped even if no new one is ready, since a recycled row would otherwise
    // show the icon of its previous game.
    b.icon.reset();
    if (b.skeleton) b.skeleton->setVisible(true);
    if (b.circle) b.circle->setVisible(true);
    if (record->icon_bmp && b.ico) {
        b.icon = std::make_shared<engine::Bitmap>(record->icon_bmp, true);
        if (b.skeleton) {
            b.icon->setX(b.skeleton->x());
            b.icon->setY(b.skeleton->y());
            b.icon->setWidth(b.skeleton->width());
            b.icon->setHeight(b.skeleton->height());
            b.skeleton->setVisible(false);
        }
        b.ico->addChild(b.icon);
        if (b.circle) b.circle->setVisible(false);
    }
}

// Gives each row its list position, redrawing just the rows whose position changed unless
// redrawEvery is set, as it must be when records changed under the same positions.
void MoreGamesApp::layoutButtons(bool redrawEvery) {
    for (int j = 0; j < BUTTONS; ++j) {
        Button& b = *buttons_[static_cast<std::size_t>(j)];
        // Buttons recycle in pairs: each 256 px scrolled moves the two that left the top to
        // the bottom, so button j always shows one of the 11 entries from firstIndex_ on.
        int index = firstIndex_ + ((j - firstIndex_) % BUTTONS + BUTTONS) % BUTTONS;
        const bool moved = index != b.index;
        b.index = index;
        b.clip->setY(index * PITCH);
        if (moved || redrawEvery) drawButton(b);
    }
}

void MoreGamesApp::redrawAll() {
    layoutButtons(true);
    updateArrows();
}

// The scroll at which the top of the last entry reaches LAST_TOP_LIMIT. A list too short to get
// there, or an empty one, gives 0 and cannot scroll.
int MoreGamesApp::maxScroll() const {
    const int n = static_cast<int>(viewList_.size());
    return std::max(0, REST_Y + (n - 1) * PITCH - LAST_TOP_LIMIT);
}

void MoreGamesApp::moveBy(int dy) {
    // dy > 0 moves the content up.
    scroll_ = std::clamp(scroll_ + dy, 0, maxScroll());
    content_->setY(REST_Y - scroll_);
    // The integer division rounds down to an even entry. At 256 px per pair, a scroll of 300 gives
    // 2 and one of 255 gives 0, so rows are moved only when a whole pair has passed.
    const int first = (scroll_ / (2 * PITCH)) * 2;
    if (first != firstIndex_) {
        firstIndex_ = first;
        layoutButtons(false);
    }
    updateArrows();
}

// An arrow shows only for a list longer than MAX_WITHOUT_ARROWS and only while there is distance
// left in its direction. A hidden arrow is also dead to presses, see onPress.
void MoreGamesApp::updateArrows() {
    const bool many = static_cast<int>(viewList_.size()) > MAX_WITHOUT_ARROWS;
    if (btnUp_) btnUp_->setVisible(many && scroll_ > 0);
    if (btnDown_) btnDown_->setVisible(many && static_cast<double>(maxScroll() - scroll_) > 78.6);
}

// ---------------------------------------------------------------- frames

void MoreGamesApp::onFrame() {
    // Starting a download may end with this panel destroyed. The local copy keeps the flag
    // readable, so the loop can leave without touching members.
    auto alive = alive_;
    // Going from the back keeps the indexes still to visit valid when the current entry is erased,
    // here or by an icon that arrives during startDownload.
    for (int i = static_cast<int>(queue_.size()) - 1; i >= 0; --i) {
        auto record = queue_[static_cast<std::size_t>(i)];
        if (record->icon_loaded) {
            queue_.erase(queue_.begin() + i);
            continue;
        }
        // The wait grows with each try: BACKOFF_FRAMES after the first, twice that after the
        // second. A record stays queued while it downloads, so a request still running when the
        // wait ends is cancelled and begun again.
        if (--record->icon_load_timer <= 0) {
            ++record->icon_load_try;
            record->icon_load_timer = record->icon_load_try * BACKOFF_FRAMES;
            startDownload(record);
            if (!*alive) return;
        }
    }
    if (!shown_) return;
    scrollFrame();
    // Frames count from 1 and wrap after CIRCLE_FRAMES; one shared counter keeps the visible
    // circles in step.
    circleFrame_ = circleFrame_ >= CIRCLE_FRAMES ? 1 : circleFrame_ + 1;
    for (auto& b : buttons_)
        if (b->circle && b->circle->visible()) b->circle->gotoAndStop(circleFrame_);
}

// Turns the pointer state into movement once per frame. A held arrow sets a constant speed, a drag
// follows the pointer, and after release the speed fades by a tenth per frame until it falls below
// 1.
void MoreGamesApp::scrollFrame() {
    auto st = stage_.lock();
    if (!st) return;
    const double y = st->pointerY();
    if (arrow_ != 0) {
        speed_ = arrow_ * ARROW_SPEED;
    } else if (pressed_) {
        // Positive when the finger moves up, which matches moveBy. More than 3 px within one frame
        // makes the press a scroll, so its release no longer counts as a click.
        speed_ = lastPointerY_ - y;
        if (std::fabs(speed_) > std::fabs(maxPressSpeed_)) maxPressSpeed_ = speed_;
        if (std::fabs(speed_) > 3) pressIsScroll_ = true;
    }
    lastPointerY_ = y;
    if (pressed_ && arrow_ == 0) {
        // Halving makes the remembered peak fade while the finger rests. A 40 px flick leaves 20
        // after its own frame, then 10 and 5 on still frames, so a drag that stops before release
        // hardly glides on.
        maxPressSpeed_ /= 2;
    } else {
        speed_ *= 0.9;
    }
    if (std::fabs(speed_) < 1) return;
    int move = static_cast<int>(speed_);
    // Moves at most one row height at a time, so a single moveBy shifts the window by no more than
    // one pair of rows. At 128 px a move of 300 runs as 128, 128 and 44.
    while (move != 0) {
        const int step = std::clamp(move, -PITCH, PITCH);
        moveBy(step);
        move -= step;
    }
}

// ---------------------------------------------------------------- pointer

bool MoreGamesApp::isWithin(const engine::DisplayObject* target, const engine::DisplayObject* object) {
    if (!object) return false;
    for (const engine::DisplayObject* o = target; o; o = o->parent().get())
        if (o == object) return true;
    return false;
}

MoreGamesApp::Button* MoreGamesApp::buttonOf(const engine::DisplayObject* target) {
    for (auto& b : buttons_)
        if (isWithin(target, b->clip.get())) return b.get();
    return nullptr;
}

void MoreGamesApp::onPress(engine::Event& event) {
    auto* target = dynamic_cast<engine::DisplayObject*>(event.target());
    auto st = stage_.lock();
    lastPointerY_ = st ? st->pointerY() : 0;
    // isWithin is false for a missing arrow, which keeps the visibility test from reaching a null
    // pointer. A press on a hidden arrow goes on as an ordinary press on the list.
    if (isWithin(target, btnUp_.get()) && btnUp_->visible()) {
        arrow_ = -1;
        return;
    }
    if (isWithin(target, btnDown_.get()) && btnDown_->visible()) {
        arrow_ = 1;
        return;
    }
    // The close button acts on release, so its press must not begin a drag.
    if (isWithin(target, btnClose_.get())) return;
    pressed_ = true;
    pressIsScroll_ = false;
    maxPressSpeed_ = 0;
    speed_ = 0;
    pressedButton_ = buttonOf(target);
}

// Handles the end of a press in a fixed order: a held arrow first, wherever the pointer is by now,
// then the close button, then a click or the end of a drag.
void MoreGamesApp::onRelease(engine::Event& event) {
    auto* target = dynamic_cast<engine::DisplayObject*>(event.target());
    if (arrow_ != 0) {
        arrow_ = 0;
        return;
    }
    if (isWithin(target, btnClose_.get())) {
        pressed_ = false;
        hide();
        return;
    }
    if (!pressed_) return;
    pressed_ = false;
    // The drag hands its faded peak speed to the glide that scrollFrame continues; a click sets it
    // back to 0 below.
    speed_ = maxPressSpeed_;
    Button* b = buttonOf(target);
    // A click needs press and release on the same row, no scrolling in between and a record on
    // that row.
    if (b && b == pressedButton_ && !pressIsScroll_ && b->shownRecord) {
        pressedButton_ = nullptr;
        speed_ = 0;
        event.stopPropagation();
        // The callback gets a copy, so it stays valid even if the handler changes the list or
        // closes the panel.
        const Value record = b->shownRecord->toValue();
        if (onClick_) onClick_(&record);
        return;
    }
    pressedButton_ = nullptr;
}

// ---------------------------------------------------------------- show and hide

void MoreGamesApp::show(const std::shared_ptr<engine::DisplayObject>& holder) {
    auto st = holder ? holder->stage() : nullptr;
    if (!st) return;
    // Showing an already open panel again would otherwise leave two sets of listeners and handle
    // each press twice.
    if (auto old = stage_.lock()) {
        old->removeEventListener(pressListener_);
        old->removeEventListener(releaseListener_);
    }
    stage_ = st;
    pressListener_ = st->addEventListener(engine::MouseEvent::MOUSE_DOWN, [this](engine::Event& e) { onPress(e); });
    releaseListener_ = st->addEventListener(engine::MouseEvent::MOUSE_UP, [this](engine::Event& e) { onRelease(e); });
    LocTALLYBROOK::INS().loadCookiesOrUseOSlangOrSetDefault();
    view_->setScaleX(st->stageWidth() / CANVAS_WIDTH);
    view_->setScaleY(st->stageHeight() / CANVAS_HEIGHT);
    view_->setX(0);
    view_->setY(0);
    view_->setVisible(true);
    st->addChild(view_);
    // Motion left over from the last showing is cleared, but scroll_ is not, so the list reopens
    // where it was left.
    speed_ = 0;
    pressed_ = false;
    arrow_ = 0;
    pressedButton_ = nullptr;
    shown_ = true;
    redrawAll();
}

// Does nothing and answers false when the panel is not open, so one showing gives one dismissed
// event. shown_ is cleared before the dispatch, so a listener that calls hide again gets false.
bool MoreGamesApp::hide() {
    if (!shown_) return false;
    shown_ = false;
    if (auto st = stage_.lock()) {
        st->removeEventListener(pressListener_);
        st->removeEventListener(releaseListener_);
        st->removeChild(view_);
    }
    view_->setVisible(false);
    speed_ = 0;
    pressed_ = false;
    arrow_ = 0;
    pressedButton_ = nullptr;
    engine::Event dismissed(TallyBrook::MOREAPPS_DISMISSED);
    TallyBrook::DISPACHER().dispatchEvent(dismissed);
    return true;
}

// ---------------------------------------------------------------- list

void MoreGamesApp::newGamesListFromServer(const Value& list) {
    const Value* totalValue = list.isMap() ? list.find("total") : nullptr;
    const Value* games = list.isMap() ? list.find("games") : nullptr;
    const std::int64_t total = GameInfo::toInt(totalValue);
    std::vector<std::string> serverKeys;
    bool changed = false;
    if (games && games->isList()) {
        const auto& items = games->asList();
        for (std::int64_t i = 0; i < total && i < static_cast<std::int64_t>(items.size()); ++i) {
            auto fresh = std::make_shared<GameInfo>(GameInfo::fromValue(items[static_cast<std::size_t>(i)]));
            const std::string key = fresh->key();
            serverKeys.push_back(key);
            auto it = records_.find(key);
            if (it == records_.end()) {
                changed = true;
                records_[key] = fresh;
                // Marked as loaded so that the icon file on disk is tried first; loadIconFile
                // takes the mark back and queues a download if there is no usable file.
                fresh->icon_loaded = true;
                loadIconFile(fresh);
            } else if (GameInfo::isNewer(fresh->icon_last_update, it->second->icon_last_update) ||
                       fresh->featured != it->second->featured) {
                changed = true;
                // The old record's request and queue place must go before it is replaced, or its
                // icon would still be fetched for a record no longer shown.
                if (it->second->loader) engine::WebService::current().cancel(it->second->loader);
                std::erase(queue_, it->second);
                it->second = fresh;
                fresh->icon_loaded = false;
                queueDownload(fresh);
            }
        }
    }
    // A game the server no longer lists also counts as a change. It stays in the open list for
    // this run, but the rewritten list file leaves it out at the next start.
    for (const auto& [key, record] : records_)
        if (std::find(serverKeys.begin(), serverKeys.end(), key) == serverKeys.end()) changed = true;
    if (changed) writeList(serverKeys);
    // New games go to the end and known ones keep their place, so rows do not jump under the
    // player.
    for (const std::string& key : serverKeys)
        if (std::find(viewList_.begin(), viewList_.end(), key) == viewList_.end()) viewList_.push_back(key);
    redrawAll();
}

// ---------------------------------------------------------------- cache

std::string MoreGamesApp::entryPath(const GameInfo& record, const char* file) const {
    return cache_.folder() + "/" + std::to_string(record.campaign_id) + "/" + std::to_string(record.id_game) + "/" +
           file;
}

// Reads the list file, a comma-separated row of keys, then the info file of each key. An entry
// with a bad key or unreadable info is skipped and the rest still load.
void MoreGamesApp::loadCache() {
    if (cache_.usable()) {
        const std::string listPath = cache_.pathOf("list_" + gameKey_ + ".jsn");
        auto text = listPath.empty() ? std::nullopt : engine::FileRoots::readUTF(cache_.root(), listPath);
        std::size_t start = 0;
        while (text && !text->empty() && start <= text->size()) {
            std::size_t comma = text->find(',', start);
            if (comma == std::string::npos) comma = text->size();
            const std::string key = text->substr(start, comma - start);
            // Advanced before the checks, so each continue moves on to the next key. After the
            // last key it lies past the end, which ends the loop.
            start = comma + 1;
            const std::size_t sep = key.find('_');
            if (sep == std::string::npos) continue;
            GameInfo probe;
            probe.campaign_id = std::atoll(key.substr(0, sep).c_str());
            probe.id_game = std::atoll(key.substr(sep + 1).c_str());
            // Only keys that are exactly two integers name a folder of the cache.
            if (probe.key() != key) continue;
            auto info = engine::FileRoots::readUTF(cache_.root(), entryPath(probe, "info.jsn"));
            if (!info || info->empty()) continue;
            auto parsed = engine::parseJson(*info);
            if (!parsed || !parsed->isMap()) continue;
            auto record = std::make_shared<GameInfo>(GameInfo::fromValue(*parsed));
            records_[record->key()] = record;
            if (record->icon_loaded) {
                loadIconFile(record);
            } else {
                queueDownload(record);
            }
            if (std::find(viewList_.begin(), viewList_.end(), record->key()) == viewList_.end())
                viewList_.push_back(record->key());
        }
    }
    TallyBrook::moreGamesEnable = !viewList_.empty();
    redrawAll();
}

// Without keys the file is written empty, which loadCache reads as no games.
void MoreGamesApp::writeList(const std::vector<std::string>& keys) {
    if (!cache_.usable()) return;
    std::string text;
    for (const std::string& k : keys) text += (text.empty() ? "" : ",") + k;
    const std::string path = cache_.pathOf("list_" + gameKey_ + ".jsn");
    if (path.empty() || !engine::FileRoots::writeUTF(cache_.root(), path, text))
        TallyBrook::debugLog("[MoreGamesApp] could not write the list file");
}

// Called once an icon has arrived, so a game whose icon never came has no info file and is passed
// over by loadCache.
void MoreGamesApp::writeInfo(const GameInfo& record) {
    if (!cache_.usable()) return;
    if (!engine::FileRoots::writeUTF(cache_.root(), entryPath(record, "info.jsn"), engine::toJson(record.toValue())))
        TallyBrook::debugLog("[MoreGamesApp] could not write an info file");
}

void MoreGamesApp::loadIconFile(const std::shared_ptr<GameInfo>& record) {
    std::optional<engine::Bytes> bytes;
    if (cache_.usable()) bytes = engine::FileRoots::readBytes(cache_.root(), entryPath(*record, "ico.ibm"));
    if (!bytes || bytes->empty()) {
        // The mark has to be cleared first, because queueDownload ignores records that count as
        // loaded.
        record->icon_loaded = false;
        queueDownload(record);
        return;
    }
    if (auto picture = PictureDecode::decode(*bytes)) {
        record->icon_bmp = picture;
        redrawAll();
    } else {
        record->icon_loaded = false;
        queueDownload(record);
    }
}

// ---------------------------------------------------------------- downloads

void MoreGamesApp::queueDownload(const std::shared_ptr<GameInfo>& record) {
    if (record->icon_loaded) return;
    if (std::find(queue_.begin(), queue_.end(), record) != queue_.end()) return;
    queue_.push_back(record);
    record->icon_load_timer = static_cast<int>(1 + queue_.size()) * 15;
}

void MoreGamesApp::startDownload(const std::shared_ptr<GameInfo>& record) {
    auto& web = engine::WebService::current();
    if (record->loader) web.cancel(record->loader);
    // The reply may come after the panel or the record is gone; the weak references let it notice
    // and do nothing.
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<GameInfo> weak = record;
    record->loader = web.loadBytes(record->icon_url, [this, alive, weak](const engine::WebResult& result) {
        if (alive.expired()) return;
        auto r = weak.lock();
        if (!r) return;
        // Zero means no running request, so later code does not cancel one that has ended. A
        // failed record is still in queue_ and is tried again when its timer runs out.
        r->loader = 0;
        if (!result.ok) {
            TallyBrook::debugLog("[MoreGamesApp] icon failed: " + SafeName::forLog(result.error));
            return;
        }
        iconArrived(r, result.body);
    });
}

void MoreGamesApp::iconArrived(const std::shared_ptr<GameInfo>& record, const engine::Bytes& bytes) {
    if (record->icon_loaded) {
        std::erase(queue_, record);
        return;
    }
    // Not a picture: it stays queued for the next turn of the back-off.
    auto picture = PictureDecode::decode(bytes);
    if (!picture) return;
    std::erase(queue_, record);
    record->icon_loaded = true;
    // The info file is written with icon_loaded already set, so the next start looks for the icon
    // on disk first. Should that file be missing, loadIconFile queues the download again.
    writeInfo(*record);
    record->icon_bmp = picture;
    redrawAll();
    if (cache_.usable()) {
        // Stored as a fresh PNG encoding of the decoded picture rather than the received bytes.
        // The icon is already on screen, so a failed write is only logged.
        const engine::Bytes png = PictureDecode::encodePng(*picture);
        if (png.empty() || !engine::FileRoots::writeWhole(cache_.root(), entryPath(*record, "ico.ibm"), png))
            TallyBrook::debugLog("[MoreGamesApp] could not write an icon file");
    }
}
