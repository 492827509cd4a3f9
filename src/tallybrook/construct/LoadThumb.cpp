/*
 * Downloads a picture, decodes it and adds it to the target clip as a smoothed bitmap, stretched
 * to the background format or to a square icon. A failed download or undecodable data is logged
 * and leaves the clip as it was.
 */
#include "src/tallybrook/construct/LoadThumb.h"

#include "engine/core/Log.h"
#include "engine/display/Bitmap.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/net/WebService.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/construct/PictureDecode.h"
#include "src/tallybrook/utils/SafeName.h"

void LoadThumb::load(const std::string& url, const std::shared_ptr<engine::DisplayObjectContainer>& target,
                     bool background, bool horizontal, double size,
                     const std::shared_ptr<engine::DisplayObject>& icon) {
    engine::log("[Tallybrook] Load Thum Url in LoadThumb , url : " + SafeName::forLog(url));
    // Weak references keep a slow download from holding a removed banner in memory; if the target
    // is gone when the reply comes, the picture is dropped.
    std::weak_ptr<engine::DisplayObjectContainer> weakTarget = target;
    std::weak_ptr<engine::DisplayObject> weakIcon = icon;
    const bool hadIcon = icon != nullptr;
    engine::WebService::current().loadBytes(url, [=](const engine::WebResult& result) {
        if (!result.ok) {
            engine::log("Error: " + SafeName::forLog(result.error));
            return;
        }
        auto picture = PictureDecode::decode(result.body);
        auto into = weakTarget.lock();
        if (!picture) {
            engine::log("Error: not a picture: " + SafeName::forLog(url));
            return;
        }
        if (!into) return;
        auto bitmap = std::make_shared<engine::Bitmap>(picture, true);
        if (background) {
            bitmap->setWidth(horizontal ? 780 : 300);
            bitmap->setHeight(horizontal ? 300 : 780);
        } else {
            bitmap->setWidth(size);
            bitmap->setHeight(size);
        }
        into->addChild(bitmap);
        // The banner hears of its icon only after the picture is in the clip, so it can already
        // find it there.
        if (hadIcon)
            if (auto i = weakIcon.lock()) TallyBrook::iconLoadedUpdBanner(i);
    });
}
