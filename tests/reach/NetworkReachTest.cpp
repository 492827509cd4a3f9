// The network state in a whole session: changes reach the game from the frame loop, going
// offline makes the more-games link show the no-network dialog, and the desktop's service
// stands on the system's network monitor where this build has one.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/device/DesktopServices.h"
#include "engine/device/NetworkState.h"
#include "engine/display/Stage.h"
#include "src/consent/BootUp.h"
#include "src/shell/NNetwork.h"
#include "src/shell/NNetworkDialog.h"
#include "src/shell/NetworkInfoState.h"
#include "src/shell/main.h"
#include "tests/support/GameHarness.h"

namespace {

// A service whose changes, like the system's, wait for the frame loop's pump.
class PumpedNetworkState : public engine::NetworkState {
public:
    bool networkAvailable() const override { return reachable_; }
    Connectivity connectivity() const override { return reachable_ ? Connectivity::Full : Connectivity::Local; }
    void pump() override {
        ++pumps;
        if (pending_.empty()) return;
        reachable_ = pending_.front();
        pending_.erase(pending_.begin());
        reportChange();
    }
    void queue(bool reachable) { pending_.push_back(reachable); }
    int pumps = 0;

private:
    bool reachable_ = true;
    std::vector<bool> pending_;
};

class NetworkReach : public ::testing::Test {
protected:
    void SetUp() override {
        network = std::make_shared<PumpedNetworkState>();
        engine::NetworkState::install(network);
        GameHarness::Options o;
        o.gameKey = "0123456789abcdef0123456789abcdef";
        o.publisherBase = "http://127.0.0.1:9/";  // refused at once
        game = std::make_unique<GameHarness>(o);
        ASSERT_TRUE(game->toStartScreen());
        game->advance(1000);
    }
    void TearDown() override {
        game.reset();
        engine::NetworkState::install(nullptr);
        NNetwork::resetForTests();
    }
    int dialogsOnStage() {
        int n = 0;
        for (const auto& child : game->stage().children())
            if (std::dynamic_pointer_cast<NNetworkDialog>(child)) ++n;
        return n;
    }

    std::shared_ptr<PumpedNetworkState> network;
    std::unique_ptr<GameHarness> game;
};

TEST_F(NetworkReach, GoingOfflineMakesTheMoreGamesLinkShowTheNoNetworkDialog) {
    ASSERT_TRUE(BootUp::instance()->networkState);
    EXPECT_GT(network->pumps, 0) << "the frame loop pumps the service";

    network->queue(false);
    EXPECT_TRUE(NetworkInfoState::isReachable()) << "nothing changes between frames";
    game->frames(1);
    EXPECT_FALSE(NetworkInfoState::isReachable());
    EXPECT_TRUE(game->logs().contains("[NetworkInfoState] inApp_networkInfo_changeHandler calle state : false"));

    ASSERT_TRUE(game->find("moreGamesBtn")->visible());
    ASSERT_TRUE(game->click("moreGamesBtn"));
    EXPECT_EQ(dialogsOnStage(), 1);
    EXPECT_FALSE(game->logs().contains("btnLinkHandler called"));

    // The dialog closes with its button; back online the link goes to the cross-promotion client.
    auto dialog = NNetwork::INS;
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(game->press("stage.#" + std::to_string(game->stage().numChildren() - 1) + ".okBtn"));
    EXPECT_EQ(dialogsOnStage(), 0);
    network->queue(true);
    game->frames(1);
    EXPECT_TRUE(game->logs().contains("[NetworkInfoState] connection is back on"));
    ASSERT_TRUE(game->click("moreGamesBtn"));
    EXPECT_TRUE(game->logs().contains("btnLinkHandler called"));
    EXPECT_EQ(dialogsOnStage(), 0);
}

TEST(DesktopNetworkState, TheSystemMonitorAnswersAndIsPumpedWithTheDesktopServices) {
    auto service = engine::openDesktopNetworkState();
    if (!service) GTEST_SKIP() << "this build has no GIO network monitor";
    // Whatever this machine's network is, the answer is one of the four and pumping is cheap.
    const char* name = engine::NetworkState::connectivityName(service->connectivity());
    EXPECT_TRUE(std::string(name) == "local" || std::string(name) == "limited" || std::string(name) == "portal" ||
                std::string(name) == "full");
    EXPECT_EQ(service->reachable(),
              service->networkAvailable() && service->connectivity() != engine::NetworkState::Connectivity::Local);
    for (int i = 0; i < 3; ++i) service->pump();

    engine::installDesktopServices();
    EXPECT_TRUE(engine::NetworkState::current());
    engine::DesktopServices::pump();
    engine::uninstallDesktopServices();
    EXPECT_FALSE(engine::NetworkState::current());
}

}  // namespace
