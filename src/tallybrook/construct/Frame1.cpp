/*
 * Makes one tappable banner icon: construction copies the ids from the server's entry,
 * startLoading fetches the picture into an inner clip, and a release announces the click, reports
 * it and then opens the store link. The icon must already be owned by a shared_ptr when
 * startLoading runs, since it hands itself to the loader through shared_from_this.
 */
#include "src/tallybrook/construct/Frame1.h"

#include "engine/display/MouseEvent.h"
#include "engine/net/UrlOpener.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/construct/GameInfo.h"
#include "src/tallybrook/construct/LoadThumb.h"
#include "src/tallybrook/utils/Path.h"

namespace {
std::string textOf(const engine::Value* v) { return (v && !v->isNull()) ? v->toText() : std::string(); }
}  // namespace

Frame1::Frame1(const engine::Value& game, double size)
    : game_(game),
      gameId_(textOf(game.find("game_id"))),
      campaignId_(textOf(game.find("campaign_id"))),
      masterId_(TallyBrook::master_id),
      size_(size) {
    holder_ = std::make_shared<engine::Sprite>();
    setButtonMode(true);
    addEventListener(engine::MouseEvent::MOUSE_UP, [this](engine::Event& e) { onRelease(e); });
}

void Frame1::startLoading() {
    addChild(holder_);
    // Only a plain upload id (text or number) becomes an address of the service.
    if (auto url = Path::icon(game_.find("icon")))
        LoadThumb::load(*url, holder_, false, false, size_, std::static_pointer_cast<Frame1>(shared_from_this()));
}

// The holder starts empty and receives the loaded picture, so child 0 is that picture; before it
// arrives only size_ changes.
void Frame1::setPictureSize(double size) {
    size_ = size;
    if (holder_->numChildren() > 0) {
        auto picture = holder_->getChildAt(0);
        picture->setWidth(size);
        picture->setHeight(size);
    }
}

void Frame1::onRelease(engine::Event&) {
    engine::Event clicked(TallyBrook::BANNER_CLICKED);
    TallyBrook::DISPACHER().dispatchEvent(clicked);
    TallyBrook::debugLog("[Tallybrook] [click_fnc() : ]" + Path::url() + "sendData/click&id_game=" + gameId_);
    TallyBrook::bannerSendClick(gameId_, GameInfo::toInt(game_.find("campaign_id")), masterId_);
    // Without a text link nothing opens, yet the click has already been announced and reported.
    const engine::Value* url = game_.find("market_url");
    if (url && url->isText()) engine::UrlOpener::current().open(url->asText());
}
