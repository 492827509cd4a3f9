// Start-up, the authentication and list gates, the device record, keys and activation.

#include "TallyBrookFixture.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/host/FrameLoop.h"
#include "src/tallybrook/utils/CacheFolder.h"
#include "src/tallybrook/utils/Data.h"

using engine::Value;

namespace {
// Drives the TallyBrook client through its static calls and checks what comes out: the requests
// the simulated server recorded, the client's public state, the fake panel and interstitial, and
// the captured log. A usual run is start(), then settle() so that replies are delivered, then
// advance() to move the stepped clock on which the gates reopen. Replies and clock are separate,
// so the order of settle and advance decides what a test sees. Some tests pass reply text straight
// to a handler through TallyBrookTestAccess, and those that need a second run inside one test call
// resetForTests themselves.
class ClientCore : public TallyBrookFixture {};
}  // namespace

// --- start-up and authentication ---

TEST_F(ClientCore, NothingIsSentBeforeStartUpAndStartUpRunsOnce) {
    // init alone only prepares the client; until initByEvent runs, the four calls after it must
    // leave the server's request list empty.
    TallyBrook::init(root_, kKey);
    TallyBrook::hndNewWork();
    TallyBrook::showMoreGamesApp(root_);
    TallyBrook::showInterstitialAds(root_);
    TallyBrook::getCampaign();
    settle();
    EXPECT_TRUE(sim().requests().empty());

    // The second call must be ignored, so the count below is 1 and not 2.
    TallyBrook::initByEvent();
    TallyBrook::initByEvent();
    settle();
    EXPECT_EQ(sim().count("getAuth/index"), 1u);
    EXPECT_TRUE(logs().contains("[TALLYBROOK] [TallyBrook] \t\t+++INIT [v3.7]"));
}

TEST_F(ClientCore, SuccessfulAuthenticationFeedsEveryPart) {
    auto* dismissed = count(TallyBrook::MOREAPPS_DISMISSED);
    start();
    settle();

    auto reqs = sim().requests("getAuth/index");
    ASSERT_EQ(reqs.size(), 1u);
    // Without consent: no install mark, no device id, no installed-games list.
    EXPECT_EQ(reqs[0].query,
              "r=getAuth/index&key=" + std::string(kKey) + "&install=false&instantiate=true&installed_games=null&age=");
    // The gate reads 1 once a readable reply has been handled, -1 while a request has no usable
    // answer, and 0 when a new request may go out.
    EXPECT_EQ(TallyBrook::getAuthLoaded, 1);
    EXPECT_EQ(TallyBrook::master_id, 48213);
    EXPECT_TRUE(TallyBrook::moreGamesEnable);
    // Nine entries, matching the total of 9 that the panel receives; this same string is later
    // sent as id_campaigns with the panel's impression.
    EXPECT_EQ(TallyBrook::moreGamesAppList, "7_101,7_102,8_103,9_104,9_105,10_106,10_107,11_108,11_109");
    ASSERT_EQ(panel_->lists.size(), 1u);
    EXPECT_EQ(panel_->lists[0].find("total")->toInt(), 9);
    ASSERT_TRUE(interstitial_->data);
    EXPECT_EQ(interstitial_->redraws, std::vector<bool>{true});
    ASSERT_TRUE(TallyBrook::bannerWaitingSet);
    // The background paths are joined to the server's base address, so the client holds complete
    // addresses.
    EXPECT_EQ(TallyBrook::bannerBackgroundH, sim().baseUrl() + "images/uploads/banner_bg_h.jpg");
    EXPECT_EQ(TallyBrook::bannerBackgroundV, sim().baseUrl() + "images/uploads/banner_bg_v.jpg");
    EXPECT_EQ(TallyBrook::moreGameListloaded, 1);
    EXPECT_EQ(*dismissed, 0);
}

TEST_F(ClientCore, RefusedGameKeyRaisesAndLeavesTheClientWithoutLists) {
    // Only a different key is accepted from here on, so the server refuses kKey while still
    // answering with readable JSON.
    sim().setAcceptedKeys({"ffffffffffffffffffffffffffffffff"});
    start();
    settle();
    EXPECT_TRUE(logs().contains("Cant't load the TallyBrook API. Put a correct game key."));
    // A refusal is still a handled reply, so it closes the gate just as a success does; only the
    // lists are missing.
    EXPECT_EQ(TallyBrook::getAuthLoaded, 1);
    EXPECT_FALSE(TallyBrook::moreGamesEnable);
    EXPECT_TRUE(panel_->lists.empty());
    EXPECT_FALSE(interstitial_->data);
    EXPECT_FALSE(TallyBrook::bannerWaitingSet);
    // The list gate was not closed by the failed reply: it opens at its tick.
    advance(1500);
    // A list would have set this to 1. None came, so the 1.5 s tick leaves the gate at 0 and a
    // later tap may ask for the list.
    EXPECT_EQ(TallyBrook::moreGameListloaded, 0);
}

TEST_F(ClientCore, FailedAuthenticationStillTakesTheMasterId) {
    start();
    settle();
    // Puts the gate in the state of a request under way, which is how the handler finds it when a
    // real reply comes in.
    TallyBrook::getAuthLoaded = -1;
    // The id arrives as the string "77" and ends up as the number 77, even though success is false
    // and the reply is then reported as an error.
    TallyBrookTestAccess::authReply(R"({"success":false,"master_id":"77"})");
    EXPECT_EQ(TallyBrook::master_id, 77);
    EXPECT_TRUE(logs().contains("Cant't load the TallyBrook API. Put a correct game key."));
    EXPECT_EQ(panel_->lists.size(), 1u);  // only the first, successful reply's list
}

TEST_F(ClientCore, EmptyMoreGamesTotalClosesThePanelAndDisablesTheLink) {
    auto* dismissed = count(TallyBrook::MOREAPPS_DISMISSED);
    start();
    settle();
    // The panel is opened by hand so that its closing, and the single dismissed event, can be
    // observed.
    panel_->shown = true;
    TallyBrook::getAuthLoaded = -1;
    TallyBrookTestAccess::authReply(
        R"({"success":true,"master_id":5,"banners":{"total":0,"games":[]},)"
        R"("moreapps":{"total":0,"games":[]},"interstitials":{"games":[]},"banner_align":0})");
    EXPECT_FALSE(TallyBrook::moreGamesEnable);
    EXPECT_FALSE(panel_->shown);
    EXPECT_EQ(*dismissed, 1);
    // Forgets the start-up traffic, so the empty check below covers the tap alone.
    sim().clearRequests();
    // 2000 ms is past the 1.5 s list tick, so the tap's silence cannot be put down to tapping too
    // early.
    advance(2000);
    TallyBrook::showMoreGamesApp(root_);
    settle();
    EXPECT_TRUE(sim().requests().empty());
    EXPECT_EQ(panel_->shows, 0);
}

TEST_F(ClientCore, ZeroAlignmentInALaterReplyKeepsTheEarlierOne) {
    start();
    settle();
    // Both replies share this part and differ only in the banner version and alignment added to
    // it.
    const std::string base = R"({"success":true,"master_id":5,"banners":{"total":0,"games":[]},)"
                             R"("moreapps":{"total":1,"games":[]},"interstitials":{"games":[]},)";
    TallyBrook::getAuthLoaded = -1;
    TallyBrookTestAccess::authReply(base + R"("banner_version":1,"banner_align":-1})");
    TallyBrook::getAuthLoaded = -1;
    // Zero counts as "not given" for both fields: after 1 and -1 from the first reply, this one
    // must leave 1 and -1 in place.
    TallyBrookTestAccess::authReply(base + R"("banner_version":0,"banner_align":0})");
    EXPECT_EQ(TallyBrook::bannerVersion(), 1);
    EXPECT_EQ(TallyBrook::bannerAlign(), -1);
}

// --- the authentication gate on the stepped clock ---

TEST_F(ClientCore, GateReopensAtSixSecondsSoTheNextNetworkChangeAuthenticatesAgain) {
    start();
    settle();
    // The reply has closed the gate, so neither this call nor the one at 5999 ms may send a second
    // request.
    TallyBrook::hndNewWork();
    advance(5999);
    TallyBrook::hndNewWork();
    settle();
    EXPECT_EQ(sim().count("getAuth/index"), 1u);
    // 5999 + 1 = 6000 ms, exactly the guard's tick, which turns the gate from 1 back to 0.
    advance(1);
    EXPECT_EQ(TallyBrook::getAuthLoaded, 0);
    // The runtime's own network-change event runs the gate too.
    engine::Application::instance().dispatchEvent(engine::Event(TallyBrook::NETWORK_CHANGE));
    settle();
    EXPECT_EQ(sim().count("getAuth/index"), 2u);
    EXPECT_EQ(TallyBrook::getAuthLoaded, 1);
    // One redraw for each of the two successful replies.
    EXPECT_EQ(interstitial_->redraws.size(), 2u);
    EXPECT_TRUE(logs().contains("[TALLYBROOK] [NTWORK EVENT]:"));
}

TEST_F(ClientCore, ReplyAfterTheTickClosesTheGateForTheRun) {
    start();
    // Replies are delivered only by the pump, so the guard's tick comes first.
    advance(6000);
    // The tick moved the gate from -1 to 0 while the reply was still waiting to be delivered.
    EXPECT_EQ(TallyBrook::getAuthLoaded, 0);
    settle();
    EXPECT_EQ(TallyBrook::getAuthLoaded, 1);
    EXPECT_TRUE(TallyBrook::moreGamesEnable);
    // The request's one tick is already spent, so nothing reopens the gate after the late reply
    // set it to 1; even a minute later a network change sends nothing.
    advance(60000);
    TallyBrook::hndNewWork();
    settle();
    EXPECT_EQ(sim().count("getAuth/index"), 1u);
}

TEST_F(ClientCore, NetworkErrorIsLoggedAndTheGateOpensAgainAtItsTick) {
    // The failure hits only the first request; the one sent after the tick succeeds.
    sim().setFailure("getAuth/index", pubsim::Failure{pubsim::FailMode::Status500, 0, 0, 1});
    start();
    settle();
    // A network error never reaches the reply handler's closing step, so the gate stays at -1 and
    // depends on the tick to open again.
    EXPECT_EQ(TallyBrook::getAuthLoaded, -1);
    advance(6000);
    TallyBrook::hndNewWork();
    settle();
    EXPECT_EQ(sim().count("getAuth/index"), 2u);
    EXPECT_EQ(TallyBrook::getAuthLoaded, 1);
}

// --- unusable replies ---

struct BadReply {
    // Names the case in failure messages and, with spaces replaced, in the test's own name.
    const char* name;
    // The reply handler under test, called directly with the raw text and without the server.
    void (*handler)(const std::string&);
    const char* reply;
    // A fragment that must appear in the log; the check is for containment, so only the start of a
    // variable error text needs to be given.
    const char* logged;
};

class UnusableReplies : public TallyBrookFixture, public ::testing::WithParamInterface<BadReply> {};

// An unusable reply must be caught and logged inside the client. Nothing may escape the handler,
// and the client must still handle a further request and reply.
TEST_P(UnusableReplies, RaiseTheirErrorAndTheNextRequestStillWorks) {
    start();
    settle();
    TallyBrook::getAuthLoaded = -1;
    GetParam().handler(GetParam().reply);
    EXPECT_TRUE(logs().contains(GetParam().logged)) << GetParam().name;
    // The client goes on: a banner set request and its reply are handled as usual.
    TallyBrook::bannerWaitingSet.reset();
    TallyBrook::getCampaign();
    settle();
    // The set left by start-up was cleared above, so a value here can only come from the new
    // campaign reply.
    EXPECT_TRUE(TallyBrook::bannerWaitingSet);
}

// Text that is not JSON, and an authentication reply without its lists, end in the general error
// line. JSON that parses but has no games is logged with the method's name and the raw reply, so
// {"total":3} appears in the log as it came.
INSTANTIATE_TEST_SUITE_P(Handlers, UnusableReplies,
                         ::testing::Values(BadReply{"auth not JSON", &TallyBrookTestAccess::authReply,
                                                    "<html>down</html>", "[TALLYBROOK] Error: "},
                                           BadReply{"list not JSON", &TallyBrookTestAccess::moreAppsReply,
                                                    "<html>down</html>", "[TALLYBROOK] Error: "},
                                           BadReply{"list without games", &TallyBrookTestAccess::moreAppsReply,
                                                    R"({"total":3})", R"(TallyBrook.getMoreApps: {"total":3})"},
                                           BadReply{"campaign without games", &TallyBrookTestAccess::campaignReply,
                                                    R"({"total":3})", R"(TallyBrook.getCampaign: {"total":3})"},
                                           BadReply{"auth without lists", &TallyBrookTestAccess::authReply,
                                                    R"({"success":true,"master_id":1})", "[TALLYBROOK] Error: "}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "auth not JSON" becomes "auth_not_JSON".
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

TEST_F(ClientCore, NonJsonAuthenticationIsLoggedAndTheNextWindowAuthenticates) {
    // The same bad text as in the table above, but sent by the server, so the request, the gate
    // and its tick take part too.
    sim().setFailure("getAuth/index", pubsim::Failure{pubsim::FailMode::NotJson, 0, 0, 1});
    start();
    settle();
    EXPECT_TRUE(logs().contains("[TALLYBROOK] Error: "));
    EXPECT_FALSE(TallyBrook::moreGamesEnable);
    // The broken reply must not block the gate for good: at 6000 ms it opens and the next network
    // change authenticates normally.
    advance(6000);
    TallyBrook::hndNewWork();
    settle();
    EXPECT_TRUE(TallyBrook::moreGamesEnable);
}

// --- the more-games list gate ---

TEST_F(ClientCore, WithoutAListATapAsksForItButThePanelStaysClosed) {
    // A refused key is a simple way to reach a running client that has no list.
    sim().setAcceptedKeys({"ffffffffffffffffffffffffffffffff"});
    start();
    settle();
    TallyBrook::showMoreGamesApp(root_);  // within 1.5 s: the gate is still closed
    settle();
    EXPECT_EQ(sim().count("campaign/viewMoreapps"), 0u);
    // The list gate opens 1500 ms after start, so the tap below sends the request that the earlier
    // tap could not.
    advance(1500);
    TallyBrook::showMoreGamesApp(root_);
    settle();
    auto reqs = sim().requests("campaign/viewMoreapps");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].query, "r=campaign/viewMoreapps&key=" + std::string(kKey) + "&installed_games=null&age=");
    EXPECT_EQ(TallyBrook::moreGameListloaded, 1);
    EXPECT_EQ(panel_->lists.size(), 1u);  // the list reaches the panel...
    EXPECT_FALSE(TallyBrook::moreGamesEnable);
    // This tap and the one after another 1500 ms find the list already loaded, which is why the
    // request count stays at 1.
    TallyBrook::showMoreGamesApp(root_);
    advance(1500);
    TallyBrook::showMoreGamesApp(root_);
    settle();
    EXPECT_EQ(panel_->shows, 0);  // ...but never switches it on
    EXPECT_EQ(sim().count("campaign/viewMoreapps"), 1u);
    // Impressions belong to a shown panel; taps that open nothing must not be counted.
    EXPECT_EQ(sim().count("sendData/moreappsImpression"), 0u);
}

TEST_F(ClientCore, CachedListOpensAtOnceAndTheTapRefreshesIt) {
    // The authentication reply comes well after the list's.
    sim().setFailure("getAuth/index", pubsim::Failure{pubsim::FailMode::Slow, 500, 0, 1});
    start();
    TallyBrook::moreGamesEnable = true;  // as the panel's cached list sets it when made
    // Passes the list tick, so the tap can both show the cached panel and send the refresh
    // request.
    advance(1500);
    TallyBrook::showMoreGamesApp(root_);
    // Checked before any pumping: the panel opens at the tap itself and does not wait for the
    // refreshed list.
    EXPECT_EQ(panel_->shows, 1);
    // Pumps only until the named request is seen instead of settling, because the checks below
    // need authentication to be still unanswered.
    ASSERT_TRUE(pumpUntilSeen("campaign/viewMoreapps", 1));
    ASSERT_TRUE(pumpUntilSeen("sendData/moreappsImpression", 1));
    // No list has come from the server in this run yet.
    EXPECT_EQ(sim().requests("sendData/moreappsImpression")[0].query,
              "r=sendData/moreappsImpression&id_campaigns=&master_id=0");
    ASSERT_TRUE(pumpUntilSeen("campaign/viewMoreapps", 1));
    // Pumps in small steps and stops as soon as the list arrives. The limit of 300 rounds makes a
    // lost reply fail at the next assertion instead of hanging the test.
    for (int i = 0; i < 300 && panel_->lists.empty(); ++i) engine::WebClient::instance().pumpUntilIdle(10);
    ASSERT_EQ(panel_->lists.size(), 1u);
    EXPECT_EQ(TallyBrook::getAuthLoaded, -1);  // still no authentication reply
    EXPECT_EQ(TallyBrook::moreGameListloaded, 1);
    // Lets the delayed authentication reply be handled before the test ends.
    settle();
}

TEST_F(ClientCore, AfterAuthenticationATapOpensThePanelWithoutAListRequest) {
    start();
    settle();
    // Past the list tick, so the missing list request is due to the list that came with
    // authentication and not to a closed gate.
    advance(1500);
    TallyBrook::showMoreGamesApp(root_);
    settle();
    EXPECT_EQ(panel_->shows, 1);
    EXPECT_EQ(sim().count("campaign/viewMoreapps"), 0u);
    auto imp = sim().requests("sendData/moreappsImpression");
    ASSERT_EQ(imp.size(), 1u);
    // The impression reports the campaigns and master id taken from the authentication reply,
    // unlike the cached case, where both are still unset.
    EXPECT_EQ(imp[0].param("id_campaigns"), TallyBrook::moreGamesAppList);
    EXPECT_EQ(imp[0].param("master_id"), "48213");
}

// --- the device record ---

TEST_F(ClientCore, InstallIsMarkedOnceAndTheRecordFollowsTheDeviceId) {
    allowEverything("device-1");
    start();
    settle();
    auto first = sim().requests("getAuth/index");
    ASSERT_EQ(first.size(), 1u);
    // No UDID record existed before this run, and that absence is what marks an install.
    EXPECT_EQ(first[0].param("install"), "true");
    EXPECT_EQ(first[0].param("udid"), "device-1");
    EXPECT_EQ(Data::load("UDID"), Value("device-1"));
    EXPECT_TRUE(logs().contains("[TallyBrook] Registered Device"));

    // The next run, with a new id: no install mark, the record takes the new id.
    TallyBrook::resetForTests();
    // The stores held in memory are dropped, yet the second run still finds the record, as its
    // install=false shows.
    engine::LocalStore::dropAllForTests();
    allowEverything("device-2");
    TallyBrook::setComponents({});
    start();
    settle();
    auto all = sim().requests("getAuth/index");
    // The server's record spans both runs, so index 1 is the second run's request.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].param("install"), "false");
    EXPECT_EQ(Data::load("UDID"), Value("device-2"));
}

TEST_F(ClientCore, StoredNullCountsAsARecord) {
    // Everything is permitted, but the device has no id to give.
    allowEverything(std::nullopt);
    // The presence of the record decides, not its value: a stored null already means "not a new
    // install". With no id the udid parameter is left out altogether rather than sent empty.
    Data::save("UDID", Value());
    start();
    settle();
    auto reqs = sim().requests("getAuth/index");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].param("install"), "false");
    EXPECT_FALSE(reqs[0].hasParam("udid"));
}

TEST_F(ClientCore, WithoutStorageTheRecordIsNeitherReadNorWritten) {
    // Only measurement and the tracking id are decided here. Storage keeps its default, which the
    // checks below show to be a refusal.
    TallyBrookConsent::Decisions d;
    d.measureAdPerformanceSupported = [] { return true; };
    d.getTrackingId = [] { return std::optional<std::string>("device-1"); };
    TallyBrookConsent::install(d);
    start();
    settle();
    auto reqs = sim().requests("getAuth/index");
    ASSERT_EQ(reqs.size(), 1u);
    // Without access to the record the client cannot tell whether this is a first run, so it does
    // not claim an install; the id is still sent, as measurement allows it.
    EXPECT_EQ(reqs[0].param("install"), "false");
    EXPECT_EQ(reqs[0].param("udid"), "device-1");
    EXPECT_FALSE(Data::load("UDID"));
}

TEST_F(ClientCore, InstalledGamesFollowTheReadDecision) {
    struct Case {
        bool read;
        std::string list;
        std::string expected;
    };
    // A refused read sends "null" even though a list exists, while a permitted read of an empty
    // list sends an empty value; the server can tell the two apart.
    for (const Case& c : {Case{false, "a,b", "null"}, Case{true, "", ""}, Case{true, "a,b", "a,b"}}) {
        // Start-up runs once per client state, so without this reset the second and third cases
        // would send no request.
        TallyBrook::resetForTests();
        sim().clearRequests();
        TallyBrookConsent::Decisions d;
        d.selectPersonalisedAdsSupported = [r = c.read] { return r; };
        TallyBrookConsent::install(d);
        // Must be set before start(), since the authentication request already carries the list.
        registry_->list = c.list;
        TallyBrookComponents parts;
        parts.storageInstalledGames = [this](const std::string&) { return registry_; };
        TallyBrook::setComponents(parts);
        start();
        settle();
        auto reqs = sim().requests("getAuth/index");
        ASSERT_EQ(reqs.size(), 1u);
        // The search includes the parameter on each side, so an empty value is not mistaken for
        // "null" or for a longer list.
        EXPECT_NE(reqs[0].query.find("&installed_games=" + c.expected + "&age="), std::string::npos) << reqs[0].query;
    }
}

TEST_F(ClientCore, ScanMakesTheRegistryOnlyWithBothLists) {
    TallyBrook::init(root_, kKey);
    // A missing list and an empty second list are both refused before the registry is made.
    TallyBrook::scanInstalledGames(std::nullopt, "k1");
    TallyBrook::scanInstalledGames("a.b", "");
    EXPECT_FALSE(TallyBrook::storageInstalledGames);
    TallyBrook::scanInstalledGames("a.b,c.d", "k1,k2");
    ASSERT_TRUE(TallyBrook::storageInstalledGames);
    // Only the complete call reached the registry, recorded as game key, packages and keys joined
    // by bars.
    EXPECT_EQ(registry_->scans, std::vector<std::string>{std::string(kKey) + "|a.b,c.d|k1,k2"});
}

// --- keys and activation ---

namespace {
// One row of the key table: the key, whether the panel is open beforehand, and the three results
// expected of a single key press.
struct KeyCase {
    const char* name;
    std::uint32_t key;
    bool panelShown;
    bool prevented;
    bool reachesOverlay;
    int dismissed;
};
class Keys : public TallyBrookFixture, public ::testing::WithParamInterface<KeyCase> {};
}  // namespace

TEST_P(Keys, BackAndMenuCloseThePanelBeforeTheOverlaySeesThem) {
    const KeyCase& c = GetParam();
    auto* dismissed = count(TallyBrook::MOREAPPS_DISMISSED);
    start();
    bool overlay = false;
    // Stands for the overlay at priority 0. The client's own listener has to run earlier and stop
    // the event, or the key that closed the panel would act on the overlay as well.
    stage_->addEventListener(
        engine::KeyboardEvent::KEY_DOWN, [&](engine::Event&) { overlay = true; }, 0);
    panel_->shown = c.panelShown;
    engine::KeyboardEvent key(engine::KeyboardEvent::KEY_DOWN, c.key);
    // Sent as a named object so that its prevented state can be read after the listeners have run.
    stage_->dispatchEvent(key);
    EXPECT_EQ(key.isDefaultPrevented(), c.prevented);
    EXPECT_EQ(overlay, c.reachesOverlay);
    EXPECT_EQ(*dismissed, c.dismissed);
    EXPECT_FALSE(panel_->shown);
}

// Back has its default action prevented whether or not the panel is open, and Menu never does.
// Either key is kept from the overlay, with one dismissal, only when there was a panel to close.
INSTANTIATE_TEST_SUITE_P(Table, Keys,
                         ::testing::Values(KeyCase{"BackOpen", engine::keys::BACK, true, true, false, 1},
                                           KeyCase{"BackClosed", engine::keys::BACK, false, true, true, 0},
                                           KeyCase{"MenuOpen", engine::keys::MENU, true, false, false, 1},
                                           KeyCase{"MenuClosed", engine::keys::MENU, false, false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientCore, KeysOfOtherCasesLeaveThePanelOpen) {
    start();
    panel_->shown = true;
    // A code that is neither BACK nor MENU, so the client must not touch the panel.
    stage_->dispatchEvent(engine::KeyboardEvent(engine::KeyboardEvent::KEY_DOWN, 65));
    EXPECT_TRUE(panel_->shown);
}

TEST_F(ClientCore, ActivationFlagFollowsTheApp) {
    start();
    engine::Application::instance().deactivate();
    EXPECT_TRUE(TallyBrook::appDeactivatedNow);
    engine::Application::instance().activate();
    EXPECT_FALSE(TallyBrook::appDeactivatedNow);
}

// --- cache folders ---

TEST_F(ClientCore, CacheFolderProbesTheDocumentsOnlyWithStorage) {
    using engine::FileRoot;
    using engine::FileRoots;
    // Without storage the probe writes nothing: the folder is unusable, and AppStorage is just the
    // root it reports.
    CacheFolder none = CacheFolder::probe("moreApps", false);
    EXPECT_FALSE(none.usable());
    EXPECT_EQ(none.root(), FileRoot::AppStorage);
    EXPECT_FALSE(FileRoots::exists(FileRoot::Documents, "quorvane/moreApps/support.tss"));

    CacheFolder docs = CacheFolder::probe("moreApps", true);
    EXPECT_TRUE(docs.usable());
    EXPECT_EQ(docs.root(), FileRoot::Documents);
    // The probe proves that the folder can be written by leaving an empty support.tss there, hence
    // the size of 0.
    EXPECT_EQ(FileRoots::size(FileRoot::Documents, "quorvane/moreApps/support.tss"), std::optional<std::uint64_t>(0));
    EXPECT_EQ(docs.pathOf("data.jst"), "quorvane/moreApps/data.jst");
    // A name that would climb out of the folder gives an empty path instead of a joined one.
    EXPECT_EQ(docs.pathOf("../x"), "");

    // A documents folder that cannot be written sends the files to the app's storage.
    FileRoots::setRootPath(FileRoot::Documents, "/proc/no-such-folder");
    CacheFolder app = CacheFolder::probe("interstitialAds", true);
    // Restored before the checks, so a failing one cannot leave the override behind; the probed
    // folder keeps the root it has already chosen.
    FileRoots::resetRootPaths();
    EXPECT_TRUE(app.usable());
    EXPECT_EQ(app.root(), FileRoot::AppStorage);
    EXPECT_EQ(app.folder(), "quorvane/interstitialAds");
}
