#pragma once
// Minimal start-up orchestrator: on its first frame tick (as a child of the root) it shows
// the progress bar again, makes the network watcher and reports consent — CONSENT_ACQUIRE,
// then isInit — as a device without consent server, ad or identifier services would. The
// full consent flow replaces it.

#include <memory>
#include <optional>
#include <string>

#include "engine/display/MovieClip.h"

class NetworkInfoState;

class BootUp : public engine::MovieClip {
    struct Token {};

public:
    static constexpr const char* CONSENT_ACQUIRE = "CONSENT_ACQUIRE";
    static constexpr int STAGE_WIDTH = 1280;
    static constexpr int STAGE_HEIGHT = 768;

    // Makes the one orchestrator on the first call; every call answers it.
    static std::shared_ptr<BootUp> init();
    // Throws "Call init method first" before init().
    static const std::shared_ptr<BootUp>& instance();
    // Throws "Instantiate with init() first" unless init() makes it.
    explicit BootUp(const Token* token = nullptr);
    // Forgets the orchestrator, as a new start of the app would.
    static void resetForTests();

    bool isInit() const { return isInit_; }
    bool isIBA() const { return IBA_; }
    bool isCoppa() const { return false; }
    bool isCoppaEU() const { return false; }
    bool isCoppaWR() const { return false; }
    bool isFundingChoice() const { return false; }
    bool isSkipFundingChoice() const { return false; }
    bool isUniqueIdAnalyticsAllowed() const { return false; }
    std::string getContentRating() const { return ""; }
    std::optional<std::string> approximativeRegion() const { return std::nullopt; }
    int agree() const { return 0; }
    const std::optional<std::string>& os() const { return os_; }
    const std::optional<std::string>& advertiserId() const { return advertiserId_; }
    const std::optional<std::string>& trackingId() const { return trackingId_; }
    std::shared_ptr<NetworkInfoState> networkState;

    void log_trace(const std::string& text) const;
    // The settings button needs the consent engine; nothing to add without it.
    void addConfigBtn(const std::shared_ptr<engine::DisplayObjectContainer>& holder) {}

private:
    void initRoot(engine::Event& event);
    void startApp();

    bool isInit_ = false;
    bool IBA_ = true;
    bool startAppStarted_ = false;
    std::optional<std::string> os_;
    std::optional<std::string> advertiserId_;
    std::optional<std::string> trackingId_ = std::string();
};
