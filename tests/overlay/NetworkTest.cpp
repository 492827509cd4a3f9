// The network watcher: the first change only records the state, a return of the network reloads
// the ads (at once, or at the ad manager's next ACTIVATE_ON while it is in deactivate mode), and
// without a network-state service nothing happens.

#include <vector>

#include "engine/device/NetworkState.h"
#include "src/ads/AdMobAsV3.h"
#include "src/consent/BootUp.h"
#include "src/shell/NetworkInfoState.h"
#include "src/shell/main.h"
#include "tests/overlay/OverlayFixture.h"

namespace {

// Drives the watcher through a recording service whose state the tests set by hand, and reads the
// outcome mostly from the log, where a reload made at once and one made on ACTIVATE_ON leave
// different lines.
class Network : public OverlayFixture {
protected:
    // Start-up with a network-state service that starts in `reachable`.
    void startWithService(bool reachable) {
        service = std::make_shared<engine::RecordingNetworkState>(reachable);
        // Must come before start(): the watcher stays with the service that was there when it was
        // made.
        engine::NetworkState::install(service);
        start();
        game->frames(3);  // start-up makes the watcher
        ASSERT_TRUE(watcher());
    }
    // Read from BootUp at every call, since the watcher does not exist until start-up has run.
    std::shared_ptr<NetworkInfoState> watcher() const { return BootUp::instance()->networkState; }
    int reloadsNow() const { return logCount("[NetworkInfoState] reload admob now"); }
    int reloadsOnActivate() const { return logCount("[NetworkInfoState] reload admobActivateBackOn"); }

    std::shared_ptr<engine::RecordingNetworkState> service;
};

TEST_F(Network, WithoutAServiceTheWatcherIsIdleAndReportsNoConnection) {
    start();
    game->frames(3);
    auto w = BootUp::instance()->networkState;
    ASSERT_TRUE(w);
    EXPECT_FALSE(NetworkInfoState::isSupported());
    EXPECT_FALSE(w->isConnected());
    // A service installed later is not the one the watcher was made with.
    engine::NetworkState::install(std::make_shared<engine::RecordingNetworkState>(false));
    std::static_pointer_cast<engine::RecordingNetworkState>(engine::NetworkState::current())->setReachable(true);
    std::static_pointer_cast<engine::RecordingNetworkState>(engine::NetworkState::current())->setReachable(false);
    // A start, a loss and a return: with a watched service this row would cause a reload, so the
    // silence below means that no change was heard.
    std::static_pointer_cast<engine::RecordingNetworkState>(engine::NetworkState::current())->setReachable(true);
    EXPECT_EQ(logCount("[NetworkInfoState] inApp_networkInfo_changeHandler"), 0);
    EXPECT_FALSE(w->inited());
}

struct ChangeCase {
    const char* name;
    bool startsReachable;
    std::vector<bool> changes;
    // How many reloads the whole row of changes should cause, not how many changes there are.
    int reloads;
};

class NetworkChanges : public Network, public ::testing::WithParamInterface<ChangeCase> {};

// A reload needs a true that follows a recorded false, and the first change does nothing but make
// that record. The service's starting state does not count, which is why coming back from an
// offline start reloads nothing.
TEST_P(NetworkChanges, OnlyAReturnAfterTheFirstChangeReloads) {
    const ChangeCase c = GetParam();
    startWithService(c.startsReachable);
    for (bool reachable : c.changes) service->setReachable(reachable);
    EXPECT_EQ(reloadsNow(), c.reloads);
    EXPECT_EQ(logCount("[NetworkInfoState] connection is back on"), c.reloads);
    // Logged at the first change alone, so a row of any length gives one line and an empty row
    // gives none.
    EXPECT_EQ(logCount("[NetworkInfoState] network null"), c.changes.empty() ? 0 : 1);
    EXPECT_EQ(watcher()->inited(), !c.changes.empty());
}

// Two rows traced: in "firstChangeIsALoss" the false is recorded and the true after it reloads,
// giving 1; in "twoReturns" the first true is recorded, then each false and true pair adds one,
// giving 2. A true after a true, as when switching networks, is no return and adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Sequences, NetworkChanges,
    ::testing::Values(ChangeCase{"noChange", true, {}, 0}, ChangeCase{"startsOfflineAndComesBack", false, {true}, 0},
                      ChangeCase{"startsOfflineComesBackThenLossAndReturn", false, {true, false, true}, 1},
                      ChangeCase{"lossAndReturn", true, {true, false, true}, 1},
                      ChangeCase{"firstChangeIsALoss", true, {false, true}, 1},
                      ChangeCase{"switchBetweenNetworks", true, {true, true, true}, 0},
                      ChangeCase{"twoReturns", true, {true, false, true, false, true}, 2},
                      ChangeCase{"lossOnly", true, {true, false, false}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Network, LogsEachChangeWithTheStates) {
    startWithService(true);
    service->setReachable(false);
    service->setReachable(true);
    // The service started reachable, yet the first change reports false as the previous state: the
    // log does not take it from the service's start.
    EXPECT_EQ(logCount("[NetworkInfoState] inApp_networkInfo_changeHandler calle state : false - previous state : "
                       "false"),
              1);
    EXPECT_EQ(logCount("[NetworkInfoState] inApp_networkInfo_changeHandler calle state : true - previous state : "
                       "false"),
              1);
}

TEST_F(Network, InDeactivateModeTheReloadWaitsForActivateOnAndHappensOnce) {
    startWithService(true);
    auto ad = game->root()->adMob;
    ASSERT_TRUE(ad);
    service->setReachable(true);  // the first change records the state
    ad->deactivateMode = true;
    // Three losses and returns, so that three reloads would show up if each return queued its own.
    for (int i = 0; i < 3; ++i) {
        service->setReachable(false);
        service->setReachable(true);
    }
    EXPECT_EQ(logCount("[NetworkInfoState] connection is back on"), 3);
    EXPECT_EQ(reloadsNow(), 0);
    EXPECT_EQ(reloadsOnActivate(), 0);

    // The mode is switched off before the event, so the ad manager is active again when the
    // watcher hears ACTIVATE_ON.
    ad->deactivateMode = false;
    ad->dispatchEvent(engine::Event(AdMobAsV3::ACTIVATE_ON));
    EXPECT_EQ(reloadsOnActivate(), 1);
    ad->dispatchEvent(engine::Event(AdMobAsV3::ACTIVATE_ON));
    EXPECT_EQ(reloadsOnActivate(), 1) << "the watcher stopped waiting";
    EXPECT_EQ(reloadsNow(), 0);
}

TEST_F(Network, IsConnectedFollowsTheService) {
    startWithService(false);
    EXPECT_TRUE(NetworkInfoState::isSupported());
    EXPECT_FALSE(watcher()->isConnected());
    // This is the first change, which reloads nothing, but isConnected() already answers with the
    // new state.
    service->setReachable(true);
    EXPECT_TRUE(watcher()->isConnected());
}

TEST_F(Network, PushAuthorisationSeesTheConnectionAtStartUp) {
    startWithService(true);
    // No change has been sent yet, so the true can come only from the state the service started
    // in.
    EXPECT_EQ(logCount("[NPushNotification] askAuthorisation : is connected  : true"), 1);
}

}  // namespace
