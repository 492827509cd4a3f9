#pragma once
// The house interstitial: the publisher's full-screen promotion of one of its games, a
// framed creative with a close button laid out by the service's template, shown over a
// frozen picture of the app's screen. Keeps the interstitial data (cached in "data.jst"
// while storage is allowed), draws it through its view and hands taps on the creative to
// the facade's click report. The view dispatches "interstitialDismissed" on the facade's
// hub whenever the panel leaves the stage.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "src/tallybrook/PicLoader.h"
#include "src/tallybrook/construct/TallyBrookComponents.h"
#include "src/tallybrook/utils/CacheFolder.h"

namespace engine {
class Bitmap;
class DisplayObject;
class Sprite;
}  // namespace engine

class InterstitialAds : public IInterstitialAds {
public:
    using ClickReport = std::function<void(const engine::Value* game)>;

    static constexpr int DEFAULT_MC_WIDTH = 1280;
    static constexpr int DEFAULT_MC_HEIGHT = 960;
    static constexpr const char* DATA_FILE = "data.jst";
    static constexpr const char* SUBFOLDER = "interstitialAds";

    InterstitialAds(const std::string& gameKey, ClickReport onClick);
    ~InterstitialAds() override;
    InterstitialAds(const InterstitialAds&) = delete;
    InterstitialAds& operator=(const InterstitialAds&) = delete;

    void newGamesListFromServer(const engine::Value& data, bool redraw = true) override;
    void show(const std::shared_ptr<engine::DisplayObject>& holder, int delayMs) override;
    const engine::Value* DATA() const override { return data_ ? &*data_ : nullptr; }

    // 100 × (full-screen width ÷ height) ÷ (1280 ÷ 960), cut to an integer.
    static int screenRatioFor(double fullScreenWidth, double fullScreenHeight);
    // The entry nearest to the ratio (ties: the later one; none within 1000: the first), or −1.
    static int nearestIndex(const std::vector<std::optional<int>>& ratios, int screenRatio);
    // The three ratio digits before a four-character extension ("…/frame_133.png" → 133).
    static std::optional<int> ratioOfAddress(const std::string& address);

    PicLoader& PIC() { return *pic_; }
    int screenRatio() const { return screenRatio_; }
    const CacheFolder& folder() const { return folder_; }

    // --- what the view shows, for tests ---
    enum class Phase { Hidden, Pending, Opening, Shown, Closing };
    Phase phase() const;
    bool redrawed() const;
    std::shared_ptr<engine::Sprite> panel() const;
    std::shared_ptr<engine::Sprite> background() const;
    std::shared_ptr<engine::Sprite> creative() const;
    std::shared_ptr<engine::Bitmap> creativeBitmap() const;
    std::shared_ptr<engine::Bitmap> frameBitmap() const;
    std::shared_ptr<engine::Sprite> closeButton() const;
    std::shared_ptr<engine::Bitmap> closeBitmap() const;
    std::shared_ptr<engine::Bitmap> screenshot() const;
    double backgroundOpacity() const;
    double backgroundTargetOpacity() const;
    // The creative picture chosen by the last drawing ("" when none).
    const std::string& creativeName() const;

private:
    class View;

    void redraw();
    void writeCache();

    ClickReport onClick_;
    CacheFolder folder_;
    std::unique_ptr<PicLoader> pic_;
    int screenRatio_ = 100;
    std::optional<engine::Value> data_;
    std::unique_ptr<View> view_;
};
