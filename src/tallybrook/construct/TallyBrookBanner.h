#pragma once
// The cross-promotion banner: three thumbnails on a background (version 1) or a carousel
// showing one game at a time that turns every 5 seconds (version 2). The facade keeps the
// sets; this draws them into the area of a holder that the caller names.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Timeouts.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Value.h"
#include "src/tallybrook/construct/TallyBrookComponents.h"

namespace engine {
class DisplayObjectContainer;
class MovieClip;
class Sprite;
}  // namespace engine
class Frame1;

class TallyBrookBanner : public ITallyBrookBanner {
public:
    static constexpr double SHOW_DELAY_MS = 100;
    static constexpr double CAROUSEL_ICON = 140;

    TallyBrookBanner();
    ~TallyBrookBanner() override;

    void waitingSetArrived(const engine::Value& set) override;
    void backgroundsArrived(const std::string& horizontalUrl, const std::string& verticalUrl) override;
    void show(const std::string& type, double x, double y, double width, double height,
              const std::shared_ptr<engine::DisplayObject>& holder, double containerX, double containerY,
              double containerWidth, double containerHeight, double thumbnail) override;
    void hide() override;
    void iconLoaded(const std::shared_ptr<engine::DisplayObject>& icon) override;

    // --- for looking at it ---
    const std::shared_ptr<engine::Sprite>& bannerClip() const { return banner_; }
    const std::shared_ptr<engine::MovieClip>& carousel() const { return carousel_; }
    int carouselIndex() const { return index_; }
    double carouselTime() const { return time_; }
    double carouselPause() const { return pause_; }
    const std::vector<std::shared_ptr<Frame1>>& shownIcons() const { return shownIcons_; }
    // Steps the carousel as an arrow press does.
    void step(int s);
    void onFrame();

private:
    void build();
    void buildV1();
    void buildCarousel();
    void showGame(int s, bool effect);
    std::vector<std::shared_ptr<Frame1>> makeIcons(const engine::Value& set, double size);

    std::vector<std::shared_ptr<Frame1>> waitingIcons_;
    std::vector<std::shared_ptr<Frame1>> shownIcons_;
    std::shared_ptr<engine::Sprite> backgroundH_, backgroundV_;
    std::shared_ptr<engine::Sprite> banner_, thumbs_;
    std::shared_ptr<engine::MovieClip> carousel_;
    std::weak_ptr<engine::DisplayObjectContainer> holder_;
    std::string type_;
    double x_ = 0, y_ = 0, w_ = 0, h_ = 0, cx_ = 0, cy_ = 0, cw_ = 0, ch_ = 0, thumb_ = 0;
    int index_ = 0;
    double time_ = 0, pause_ = 0;
    std::set<std::string> impressions_;
    engine::TimeoutId delay_ = 0;
    std::shared_ptr<engine::Sprite> ticker_;
    engine::ListenerHandle frameListener_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
