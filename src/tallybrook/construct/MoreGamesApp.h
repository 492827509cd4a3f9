#pragma once
// The full-screen list of the maker's other games. It keeps the server's list, caches the
// list, each entry's record and icon for the next run, downloads icons in the background
// with a growing back-off, and shows the entries in a column of 11 reused buttons that
// scroll by drag, fling and arrows. A tap on an entry goes to the click report; the panel
// stays open.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "src/tallybrook/construct/GameInfo.h"
#include "src/tallybrook/construct/TallyBrookComponents.h"
#include "src/tallybrook/utils/CacheFolder.h"

namespace engine {
class DisplayObject;
class MovieClip;
class Sprite;
class Stage;
class Event;
}  // namespace engine

class MoreGamesApp : public IMoreGamesApp {
public:
    static constexpr int BUTTONS = 11;
    static constexpr int PITCH = 128;
    static constexpr int REST_Y = 116;
    static constexpr int LAST_TOP_LIMIT = 831;
    static constexpr int ARROW_SPEED = 36;
    static constexpr int MAX_WITHOUT_ARROWS = 8;
    static constexpr int BACKOFF_FRAMES = 30;
    static constexpr int CIRCLE_FRAMES = 19;
    static constexpr double CANVAS_WIDTH = 1280;
    static constexpr double CANVAS_HEIGHT = 960;

    MoreGamesApp(const std::string& gameKey, TallyBrookComponents::ClickReport onClick);
    ~MoreGamesApp() override;

    void newGamesListFromServer(const engine::Value& list) override;
    void show(const std::shared_ptr<engine::DisplayObject>& holder) override;
    bool hide() override;

    // The record shown at `index` of the view list; null outside it.
    const GameInfo* getGameInfo(int index) const;

    // --- for looking at it ---
    bool shown() const { return shown_; }
    const std::vector<std::string>& viewList() const { return viewList_; }
    std::size_t queueLength() const { return queue_.size(); }
    const std::shared_ptr<engine::MovieClip>& view() const { return view_; }
    // How far the content is scrolled up from its rest position (px, ≥ 0).
    int scroll() const { return scroll_; }
    int maxScroll() const;
    const CacheFolder& cache() const { return cache_; }

    // One frame of the panel's work (the enter-frame listener calls it).
    void onFrame();

private:
    struct Button;

    void buildView();
    void loadCache();
    void queueDownload(const std::shared_ptr<GameInfo>& record);
    void startDownload(const std::shared_ptr<GameInfo>& record);
    void iconArrived(const std::shared_ptr<GameInfo>& record, const engine::Bytes& bytes);
    void loadIconFile(const std::shared_ptr<GameInfo>& record);
    void writeInfo(const GameInfo& record);
    void writeList(const std::vector<std::string>& keys);
    std::string entryPath(const GameInfo& record, const char* file) const;

    void redrawAll();
    void drawButton(Button& button);
    void layoutButtons(bool redrawEvery);
    void moveBy(int dy);
    void updateArrows();
    void scrollFrame();

    void onPress(engine::Event& event);
    void onRelease(engine::Event& event);
    Button* buttonOf(const engine::DisplayObject* target);
    static bool isWithin(const engine::DisplayObject* target, const engine::DisplayObject* object);

    std::string gameKey_;
    TallyBrookComponents::ClickReport onClick_;
    CacheFolder cache_;

    std::map<std::string, std::shared_ptr<GameInfo>> records_;
    std::vector<std::string> viewList_;
    std::vector<std::shared_ptr<GameInfo>> queue_;

    std::shared_ptr<engine::MovieClip> view_;
    std::shared_ptr<engine::Sprite> content_;
    std::shared_ptr<engine::Sprite> ticker_;
    std::vector<std::unique_ptr<Button>> buttons_;
    std::shared_ptr<engine::DisplayObject> btnUp_, btnDown_, btnClose_;

    bool shown_ = false;
    std::weak_ptr<engine::Stage> stage_;
    engine::ListenerHandle pressListener_, releaseListener_, frameListener_;

    int scroll_ = 0;
    int firstIndex_ = 0;
    double speed_ = 0;
    double maxPressSpeed_ = 0;
    double lastPointerY_ = 0;
    bool pressed_ = false;
    bool pressIsScroll_ = false;
    int arrow_ = 0;  // +1 down arrow held, -1 up arrow held
    Button* pressedButton_ = nullptr;
    int circleFrame_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
