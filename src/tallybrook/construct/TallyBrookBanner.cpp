/*
 * Shows a banner of up to three icons side by side, or a carousel with one game at a time. A set
 * of games first waits with its icons loading. show starts a delay, after which the waiting set
 * and its icons become the shown ones, the banner is built and the next campaign is requested. In
 * the carousel, onFrame and the arrows both go through showGame, which keeps index_, the icon and
 * the impressions together. hide detaches the icons but keeps the carousel clip for the next
 * build.
 */
#include "src/tallybrook/construct/TallyBrookBanner.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/Graphics.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Shape.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/display/TextFormat.h"
#include "engine/library/Library.h"
#include "src/localization/Localization.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/construct/Frame1.h"
#include "src/tallybrook/construct/GameInfo.h"
#include "src/tallybrook/construct/LoadThumb.h"
#include "src/tallybrook/localization/LocTALLYBROOK.h"

using engine::Value;

namespace {

// A fully transparent rectangle draws nothing but gives the sprite a size, which the later
// setWidth and setHeight calls rely on.
std::shared_ptr<engine::Sprite> hiddenBox(double w, double h) {
    auto box = std::make_shared<engine::Sprite>();
    auto shape = std::make_shared<engine::Shape>();
    shape->graphics().beginFill(0, 0);
    shape->graphics().drawRect(0, 0, w, h);
    shape->graphics().endFill();
    box->addChild(shape);
    return box;
}

// With an empty url this is just the transparent box, so buildV1 always has a background to add.
std::shared_ptr<engine::Sprite> makeBackground(const std::string& url, bool horizontal) {
    const double w = horizontal ? 780 : 300, h = horizontal ? 300 : 780;
    auto bg = hiddenBox(w, h);
    if (!url.empty()) LoadThumb::load(url, bg, true, horizontal);
    return bg;
}

template <class T>
std::shared_ptr<T> child(const std::shared_ptr<engine::DisplayObject>& parent, std::string_view name) {
    auto container = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(parent);
    return container ? std::dynamic_pointer_cast<T>(container->getChildByName(name)) : nullptr;
}

// The result points into the set itself and is no longer valid once that set is reset or assigned.
const Value* games(const std::optional<Value>& set) {
    if (!set || !set->isMap()) return nullptr;
    const Value* g = set->find("games");
    return g && g->isList() ? g : nullptr;
}

}  // namespace

TallyBrookBanner::TallyBrookBanner() {
    // Empty backgrounds stand in until backgroundsArrived brings real ones.
    backgroundH_ = makeBackground("", true);
    backgroundV_ = makeBackground("", false);
    ticker_ = std::make_shared<engine::Sprite>();
    frameListener_ =
        ticker_->addEventListener(engine::DisplayEvents::ENTER_FRAME, [this](engine::Event&) { onFrame(); });
}

// The delay and the frame listener capture this and are stopped here. The carousel's arrow
// listeners test alive_ instead.
TallyBrookBanner::~TallyBrookBanner() {
    *alive_ = false;
    engine::clearTimeout(delay_);
    ticker_->removeEventListener(frameListener_);
}

// Makes one icon per game and starts its download at once, so the pictures can arrive before the
// banner is shown. The smaller of total and the list's length counts, and a set without a games
// list gives no icons.
std::vector<std::shared_ptr<Frame1>> TallyBrookBanner::makeIcons(const Value& set, double size) {
    std::vector<std::shared_ptr<Frame1>> icons;
    const Value* list = set.isMap() ? set.find("games") : nullptr;
    if (!list || !list->isList()) return icons;
    const std::int64_t total = GameInfo::toInt(set.find("total"));
    for (std::int64_t i = 0; i < total && i < static_cast<std::int64_t>(list->asList().size()); ++i) {
        auto icon = std::make_shared<Frame1>(list->asList()[static_cast<std::size_t>(i)], size);
        icon->startLoading();
        icons.push_back(icon);
    }
    return icons;
}

void TallyBrookBanner::waitingSetArrived(const Value& set) {
    // thumb_ comes from the latest show call. buildV1 and showGame set the final size later, so an
    // outdated value here does no lasting harm.
    waitingIcons_ = makeIcons(set, TallyBrook::bannerVersion() == 1 ? thumb_ : CAROUSEL_ICON);
}

// Takes effect at the next buildV1; a banner already on screen keeps the background it was built
// with.
void TallyBrookBanner::backgroundsArrived(const std::string& horizontalUrl, const std::string& verticalUrl) {
    backgroundH_ = makeBackground(horizontalUrl, true);
    backgroundV_ = makeBackground(verticalUrl, false);
}

void TallyBrookBanner::show(const std::string& type, double x, double y, double width, double height,
                            const std::shared_ptr<engine::DisplayObject>& holder, double containerX, double containerY,
                            double containerWidth, double containerHeight, double thumbnail) {
    if (banner_) TallyBrook::hide();
    holder_ = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(holder);
    type_ = type;
    x_ = x, y_ = y, w_ = width, h_ = height;
    cx_ = containerX, cy_ = containerY, cw_ = containerWidth, ch_ = containerHeight, thumb_ = thumbnail;
    // The timer's callback holds the flag weakly and returns if the banner object has gone.
    std::weak_ptr<bool> alive = alive_;
    delay_ = engine::setTimeout(
        [this, alive] {
            if (alive.expired()) return;
            delay_ = 0;
            const Value* g = games(TallyBrook::bannerWaitingSet);
            // Without waiting games nothing is built, but the campaign is still requested below.
            if (g && !g->asList().empty()) {
                // The set is copied before it is reset, and g points into the waiting set, so it
                // must not be used after the reset.
                TallyBrook::bannerShownSet = TallyBrook::bannerWaitingSet;
                shownIcons_ = std::move(waitingIcons_);
                // A moved-from vector has no promised content, so it is emptied explicitly.
                waitingIcons_.clear();
                TallyBrook::bannerWaitingSet.reset();
                // buildV1 throws for an unknown type. Catching it here lets the campaign request
                // still go out.
                try {
                    build();
                } catch (const std::exception& e) {
                    engine::log(std::string("[TALLYBROOK] Error: ") + e.what());
                }
            }
            TallyBrook::getCampaign();
        },
        SHOW_DELAY_MS);
}

void TallyBrookBanner::build() {
    if (TallyBrook::bannerVersion() == 1) {
        buildV1();
    } else {
        buildCarousel();
    }
}

// Lays out up to three icons along the banner's long side with equal gaps before, between and
// after them.
void TallyBrookBanner::buildV1() {
    if (banner_)
        if (auto p = banner_->parent()) p->removeChild(banner_);
    banner_.reset();
    if (TallyBrook::bannerShownSet) TallyBrook::impressionBannerV1(*TallyBrook::bannerShownSet);
    const bool horizontal = type_ == "horizontal";
    if (!horizontal && type_ != "vertical")
        throw std::invalid_argument(
            "TallyBrook.construct: You need enter a valid type, it can be 'horizontal' or 'vertical'.");
    const double along = horizontal ? cw_ : ch_, across = horizontal ? ch_ : cw_;
    double size = thumb_;
    // A thumbnail of 0, or one too large for three in a row, is replaced by the largest that fits
    // with 5 px to spare. With along 600 and across 100, a 0 becomes 198.3, is cut to 100 by the
    // next line, and the gap is (600 - 300) / 4 = 75. The icons then start at 75, 250 and 425.
    if (size == 0 || 3 * size > along) size = (along - 5) / 3;
    if (size > across) size = across;
    const double gap = (along - 3 * size) / 4;
    for (auto& icon : shownIcons_) icon->setPictureSize(size);
    banner_ = std::make_shared<engine::Sprite>();
    banner_->setX(x_);
    banner_->setY(y_);
    banner_->addChild(horizontal ? backgroundH_ : backgroundV_);
    thumbs_ = hiddenBox(cw_, ch_);
    thumbs_->setX(cx_);
    thumbs_->setY(cy_);
    banner_->addChild(thumbs_);
    // With no icons the loop starts at -1 and does nothing. Running downwards puts the first icon
    // on top.
    for (int i = std::min<int>(2, static_cast<int>(shownIcons_.size()) - 1); i >= 0; --i) {
        auto& icon = shownIcons_[static_cast<std::size_t>(i)];
        if (horizontal) {
            icon->setX(gap + i * (size + gap));
            icon->setY((ch_ - size) / 2);
        } else {
            icon->setX((cw_ - size) / 2);
            icon->setY(gap + i * (size + gap));
        }
        thumbs_->addChild(icon);
    }
    if (auto holder = holder_.lock()) holder->addChild(banner_);
    for (auto& bg : {backgroundH_, backgroundV_}) {
        bg->setWidth(w_);
        bg->setHeight(h_);
    }
}

// Builds a new banner sprite around the carousel clip, which is created on the first call and then
// reused.
void TallyBrookBanner::buildCarousel() {
    if (banner_)
        if (auto p = banner_->parent()) p->removeChild(banner_);
    banner_ = std::make_shared<engine::Sprite>();
    banner_->setX(x_);
    banner_->setY(y_);
    thumbs_ = hiddenBox(cw_, ch_);
    thumbs_->setX(cx_);
    thumbs_->setY(cy_);
    banner_->addChild(thumbs_);
    if (auto holder = holder_.lock()) holder->addChild(banner_);
    // Listeners are attached in this block alone, so rebuilding does not make one arrow press step
    // twice.
    if (!carousel_) {
        engine::Library* library = engine::Library::shared();
        carousel_ = library ? library->createAs<engine::MovieClip>("McTallybrookBanner") : nullptr;
        if (!carousel_) carousel_ = std::make_shared<engine::MovieClip>();
        std::weak_ptr<bool> alive = alive_;
        auto arrow = [&](const char* name, int s) {
            if (auto b = child<engine::DisplayObject>(carousel_, name))
                b->addEventListener(engine::MouseEvent::MOUSE_DOWN, [this, alive, s](engine::Event&) {
                    if (!alive.expired()) step(s);
                });
        };
        arrow("btnRight", 1);
        arrow("btnLeft", -1);
        if (auto t = child<engine::TextField>(carousel_, "txt")) {
            engine::TextFormat f = t->defaultTextFormat();
            f.bold = true;
            t->setDefaultTextFormat(f);
        }
        if (auto t = child<engine::TextField>(carousel_, "txtMG"))
            LocTALLYBROOK::INS().locText(t, LocTALLYBROOK::IDS_TR_MORE_GAMES, 1, true, "caseUp");
    }
    // The alignment -1, 0 or 1 places the carousel at the start, middle or end of the banner's
    // long side. The clip is treated as 290 x 240 with its origin at the middle of the top edge. A
    // vertical banner with cw_ 580 and h_ 800 gets scale 2 and y 0, 160 or 320.
    const int align = TallyBrook::bannerAlign();
    double scale = 1;
    if (type_ == "vertical") {
        scale = cw_ / 290;
        carousel_->setScaleX(scale);
        carousel_->setScaleY(scale);
        carousel_->setX(w_ / 2);
        if (align == -1) carousel_->setY(0);
        if (align == 0) carousel_->setY(h_ / 2 - 120 * scale);
        if (align == 1) carousel_->setY(h_ - 240 * scale);
    } else {
        // Scaled to 115% of the container's height: a ch_ of 100 gives about 0.479, so a
        // start-aligned carousel has its origin near x 69.5.
        scale = ch_ * 1.15 / 240;
        carousel_->setScaleX(scale);
        carousel_->setScaleY(scale);
        carousel_->setY(0);
        if (align == -1) carousel_->setX(145 * scale);
        if (align == 0) carousel_->setX(w_ / 2);
        if (align == 1) carousel_->setX(w_ - 145 * scale);
    }
    banner_->addChild(carousel_);
    // Cleared per build, so a game's impression is reported once for each banner and not again on
    // later rounds.
    impressions_.clear();
    pause_ = 0;
    time_ = 0;
    index_ = 0;
    showGame(0, true);
}

// Called by the arrows with 1 or -1. The pause holds back the automatic change for 5 seconds, and
// time_ then goes on from where it stood: at 3 seconds, the next change comes about 7 seconds
// later.
void TallyBrookBanner::step(int s) {
    showGame(s, true);
    pause_ = 5;
}

// Moves by s and shows that game's name and icon. An s of 0 shows the current game again and
// restarts the bee and fx clips.
void TallyBrookBanner::showGame(int s, bool effect) {
    const Value* g = games(TallyBrook::bannerShownSet);
    if (!g || g->asList().empty() || !carousel_) return;
    const int n = static_cast<int>(g->asList().size());
    auto bee = child<engine::MovieClip>(carousel_, "bee");
    auto fx = child<engine::MovieClip>(carousel_, "fx");
    if (s == 0 && bee) {
        bee->gotoAndPlay(1);
        if (fx) fx->gotoAndPlay(1);
    }
    index_ += s;
    // Wraps at both ends: with three games, 2 + 1 becomes 0 and 0 - 1 becomes 2.
    if (index_ >= n) index_ = 0;
    if (index_ < 0) index_ = n - 1;
    const Value& game = g->asList()[static_cast<std::size_t>(index_)];
    const std::string cid = game.find("campaign_id") ? game.find("campaign_id")->toText() : "";
    const std::string gid = game.find("game_id") ? game.find("game_id")->toText() : "";
    std::shared_ptr<Frame1> chosen;
    for (int i = std::min<int>(2, static_cast<int>(shownIcons_.size()) - 1); i >= 0; --i) {
        auto& icon = shownIcons_[static_cast<std::size_t>(i)];
        // Icons are taken off first so that no earlier one stays in the container. The match is by
        // campaign and game id, not by position, and chosen stays null if none fits.
        if (auto p = icon->parent()) p->removeChild(icon);
        if (icon->campaign_id() == cid && icon->game_id() == gid) chosen = icon;
    }
    if (auto t = child<engine::TextField>(carousel_, "txt")) {
        const Value* name = game.find("name");
        const std::string upper = Localization::applyCase(name && name->isText() ? name->asText() : "", "caseUp");
        LocTALLYBROOK::INS().writeInArea(t, upper, 1, 15);
    }
    const std::string key = std::to_string(GameInfo::toInt(game.find("campaign_id"))) + "_" +
                            std::to_string(GameInfo::toInt(game.find("game_id")));
    // insert reports true just for a key not seen since the last build, so a repeat visit sends
    // nothing.
    if (impressions_.insert(key).second) TallyBrook::impressionBannerV2(game);
    auto cont = child<engine::Sprite>(carousel_, "icoCont");
    if (chosen && cont) {
        chosen->setX(0);
        chosen->setY(0);
        chosen->setPictureSize(CAROUSEL_ICON);
        cont->addChild(chosen);
    }
    if (effect && cont)
        if (auto osv = child<engine::MovieClip>(cont, "osv")) {
            // Adding it again moves the effect above the icon that was just added.
            cont->addChild(osv);
            osv->gotoAndPlay(1);
        }
}

// Advances the carousel about every 5 seconds. Time stands still while the app is deactivated or
// the carousel is hidden or off the stage.
void TallyBrookBanner::onFrame() {
    if (TallyBrook::appDeactivatedNow || !carousel_ || !carousel_->visible() || !carousel_->parent()) return;
    auto st = carousel_->stage();
    if (!st) return;
    // Seconds per frame from the stage's frame rate, so 60 gives about 0.0167. The small addend
    // prevents a division by zero.
    const double dt = 1 / (st->frameRate() + 0.001);
    if (pause_ > 0) {
        pause_ -= dt;
        return;
    }
    time_ += dt;
    if (time_ >= 5) {
        time_ = 0;
        showGame(1, true);
    }
}

// Icons are detached before the list is cleared, since the carousel is reused and would otherwise
// still hold the last one.
void TallyBrookBanner::hide() {
    for (auto& icon : shownIcons_)
        if (auto p = icon->parent()) p->removeChild(icon);
    shownIcons_.clear();
    if (carousel_) {
        if (auto bee = child<engine::MovieClip>(carousel_, "bee")) bee->stop();
        if (auto fx = child<engine::MovieClip>(carousel_, "fx")) fx->stop();
    }
    if (banner_)
        if (auto p = banner_->parent()) p->removeChild(banner_);
    banner_.reset();
}

// Shows the current game again so that a picture that has just arrived appears, without moving on
// or playing the osv effect.
void TallyBrookBanner::iconLoaded(const std::shared_ptr<engine::DisplayObject>&) {
    if (carousel_ && carousel_->visible() && carousel_->parent()) showGame(0, false);
}
