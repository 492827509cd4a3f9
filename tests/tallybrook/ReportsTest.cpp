// Impression and click reports: their exact query texts, the store links they open, the
// events they announce, and what replies may and may not do to them.

#include "TallyBrookFixture.h"
#include "engine/io/Json.h"

using engine::Value;

namespace {

// The parse result is dereferenced unchecked, so the text must be valid JSON. The Value comes back
// as a copy that the caller owns.
Value json(const char* text) { return *engine::parseJson(text); }

// This entry names its game id_game while kGame below says game_id. Both end up in the query as
// game_id, so the two spellings cover both shapes of input.
const char* kEntry =
    R"({"campaign_id":"7","id_game":"101","market_url":"market://details?id=air.com.quorvane.petvet"})";
const char* kGame =
    R"({"campaign_id":"9","interstitial_creative_id":"34","game_id":"104","market_url":"market://details?id=x.y"})";

// act is a plain function pointer, so the lambdas in the table cannot capture anything and build
// their own Values when they run.
struct ReportCase {
    const char* name;
    bool measure;  // the device id may be sent
    void (*act)();
    const char* route;
    // The mark must occur exactly as {M}: without it find gives npos and the replace in the test
    // throws std::out_of_range.
    const char* query;  // {M} stands for the master id
};

class Reports : public TallyBrookFixture, public ::testing::WithParamInterface<ReportCase> {};

}  // namespace

TEST_P(Reports, SendTheirQueryKeysInOrder) {
    const ReportCase& c = GetParam();
    // Consent has to be in place before the client starts. Cases with measure false leave it
    // uninstalled, and their expected query carries no device_id.
    if (c.measure) allowEverything("dev-9");
    start();
    settle();
    // Starting sends requests of its own. Dropping them here makes the count of one below belong
    // to act alone.
    sim().clearRequests();
    c.act();
    settle();
    auto reqs = sim().requests(c.route);
    ASSERT_EQ(reqs.size(), 1u) << c.name;
    std::string expected = c.query;
    // The 3 replaced characters are the mark itself, so "master_id={M}" becomes "master_id=48213".
    // The whole string is then compared, which pins the order of the keys as well as their values.
    expected.replace(expected.find("{M}"), 3, "48213");
    EXPECT_EQ(reqs[0].query, expected) << c.name;
}

// The position of device_id differs between reports: it closes the two click queries but stands
// before game_id in BannerImpressionV2. The case name doubles as the test name, so it must be
// unique and made of characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(
    Table, Reports,
    ::testing::Values(
        ReportCase{"MoreGamesClick", false,
                   [] {
                       Value e = json(kEntry);
                       TallyBrook::moreAppSendClick(&e);
                   },
                   "sendData/moreappsClick", "r=sendData/moreappsClick&id_campaign=7&game_id=101&master_id={M}"},
        ReportCase{"MoreGamesClickWithDevice", true,
                   [] {
                       Value e = json(kEntry);
                       TallyBrook::moreAppSendClick(&e);
                   },
                   "sendData/moreappsClick",
                   "r=sendData/moreappsClick&id_campaign=7&game_id=101&master_id={M}&device_id=dev-9"},
        ReportCase{"InterstitialClick", true,
                   [] {
                       Value g = json(kGame);
                       TallyBrook::interstitialClick(&g);
                   },
                   "sendData/interstitialClick",
                   "r=sendData/interstitialClick&id_campaign=9&master_id={M}&interstitial_creative_id=34&game_id=104"
                   "&key=0123456789abcdef0123456789abcdef&device_id=dev-9"},
        ReportCase{
            "BannerImpressionV1", false,
            [] {
                // total is 2 while the list holds three games, and the expected text stops after
                // the second: 7_101,8_103. The campaign id 8 is a number here and a string
                // elsewhere, and both are written the same way.
                TallyBrook::impressionBannerV1(
                    json(R"({"total":2,"games":[{"campaign_id":"7","game_id":"101"},{"campaign_id":8,"game_id":"103"},)"
                         R"({"campaign_id":"9","game_id":"104"}]})"));
            },
            "sendData/impression", "r=sendData/impression&id_campaigns=7_101,8_103&master_id={M}"},
        ReportCase{"BannerImpressionV2", true,
                   [] { TallyBrook::impressionBannerV2(json(R"({"campaign_id":"10","game_id":"106"})")); },
                   "sendData/impression",
                   "r=sendData/impression&id_campaign=10&master_id={M}&device_id=dev-9&game_id=106"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
class ReportFlow : public TallyBrookFixture {};
}  // namespace

TEST_F(ReportFlow, MoreGamesClickAnnouncesFirstThenOpensTheStoreThenReports) {
    start();
    settle();
    std::vector<std::string> order;
    // The listener notes how many links were open when the event came. "event:0" therefore proves
    // that the event precedes the opening, which a mere count of events could not show.
    TallyBrook::DISPACHER().addEventListener(TallyBrook::MOREAPPS_CLICKED, [&](engine::Event&) {
        order.push_back("event:" + std::to_string(opener_.opened().size()));
    });
    Value entry = json(kEntry);
    ASSERT_TRUE(panelClick_);
    // This is the callback the client handed to the panel's factory, so the test enters where a
    // real tap on the panel would.
    panelClick_(&entry);
    settle();
    EXPECT_EQ(order, std::vector<std::string>{"event:0"});
    ASSERT_EQ(opener_.opened().size(), 1u);
    EXPECT_EQ(opener_.opened()[0].url, "https://play.google.com/store/apps/details?id=air.com.quorvane.petvet");
    EXPECT_EQ(sim().count("sendData/moreappsClick"), 1u);
}

TEST_F(ReportFlow, InterstitialClickWithoutAGameOnlyAnnounces) {
    auto* clicked = count(TallyBrook::INTERSTITIAL_CLICKED);
    start();
    settle();
    sim().clearRequests();
    ASSERT_TRUE(interstitialClick_);
    // A null game is a permitted argument: the event still goes out, but there is no link to open
    // and nothing to report.
    interstitialClick_(nullptr);
    settle();
    EXPECT_EQ(*clicked, 1);
    EXPECT_TRUE(opener_.opened().empty());
    EXPECT_TRUE(sim().requests().empty());
}

TEST_F(ReportFlow, InterstitialOpensItsStoreLinkInANewWindow) {
    start();
    settle();
    Value game = json(kGame);
    interstitialClick_(&game);
    ASSERT_EQ(opener_.opened().size(), 1u);
    EXPECT_EQ(opener_.opened()[0].window, "_blank");
}

TEST_F(ReportFlow, InterstitialImpressionAnnouncesReportsAndStoresTheNewData) {
    auto* displayed = count(TallyBrook::INTERSTITIAL_DISPLAYED);
    start();
    settle();
    sim().clearRequests();
    ASSERT_TRUE(interstitial_->data);
    // A copy is needed, not the pointer: the reply delivered by settle() overwrites the data that
    // DATA() points into, and the query must be checked against the games held before that.
    const Value held = *interstitial_->data;
    TallyBrook::showInterstitialAds(root_, 100);
    // Both checks stand before settle(), so the event and the show must happen within the call and
    // may not wait for the server.
    EXPECT_EQ(*displayed, 1);
    EXPECT_EQ(interstitial_->shows, 1);
    settle();
    auto reqs = sim().requests("sendData/interstitialImpression");
    ASSERT_EQ(reqs.size(), 1u);
    // The first game of the data the interstitial holds (the server rotates its games).
    const Value& game = held.find("games")->asList().front();
    EXPECT_EQ(reqs[0].query,
              "r=sendData/interstitialImpression&id_campaign=" + game.find("campaign_id")->asText() +
                  "&master_id=48213&interstitial_creative_id=" + game.find("interstitial_creative_id")->asText() +
                  "&game_id=" + game.find("game_id")->asText() +
                  "&key=0123456789abcdef0123456789abcdef&age=&installed_games=null");
    // The reply's data replaces the interstitial's without an immediate redraw.
    EXPECT_EQ(interstitial_->redraws, (std::vector<bool>{true, false}));
}

TEST_F(ReportFlow, NoInterstitialDataMeansNoEventAndNoReport) {
    auto* displayed = count(TallyBrook::INTERSTITIAL_DISPLAYED);
    // The client's own key is not in the accepted list, so the start brings no interstitial data.
    // This has to be set before start(), because the data arrives with the replies to it.
    sim().setAcceptedKeys({"ffffffffffffffffffffffffffffffff"});
    start();
    settle();
    sim().clearRequests();
    TallyBrook::showInterstitialAds(root_);
    settle();
    EXPECT_EQ(*displayed, 0);
    EXPECT_TRUE(sim().requests().empty());
}

TEST_F(ReportFlow, BannerClickPostsItsFormFields) {
    allowEverything("dev-9");
    start();
    settle();
    // The arguments are game, creative and master id, but the body puts device_id second and
    // creative_id before master_id.
    TallyBrook::bannerSendClick("101", 7, 48213);
    settle();
    auto reqs = sim().requests("sendData/click");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].body, "id_game=101&device_id=dev-9&creative_id=7&master_id=48213");
}

// --- hardening against reply contents ---

TEST_F(ReportFlow, ReplyValuesCannotAddQueryKeys) {
    start();
    settle();
    sim().clearRequests();
    // Pasted in unescaped, "9&key=evil" would add a second key parameter and "#x" would cut the
    // query short. The checks below read the decoded parameters and expect both values back whole,
    // with key present once and still the client's.
    Value game = json(R"({"campaign_id":"9&key=evil","interstitial_creative_id":"34","game_id":"104#x"})");
    TallyBrook::interstitialClick(&game);
    settle();
    auto reqs = sim().requests("sendData/interstitialClick");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].param("id_campaign"), "9&key=evil");
    EXPECT_EQ(reqs[0].param("game_id"), "104#x");
    EXPECT_EQ(reqs[0].params.count("key"), 1u);
    EXPECT_EQ(reqs[0].param("key"), kKey);
}

TEST_F(ReportFlow, StoreLinksOtherThanWebAndStoreAreRefused) {
    start();
    settle();
    // Two links have a scheme that is neither web nor store. The third is https but contains a
    // line break, so the scheme alone does not decide.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "https://x.example/\r\nrm"}) {
        Value entry = Value::map();
        entry["campaign_id"] = "7";
        entry["id_game"] = "101";
        entry["market_url"] = link;
        TallyBrook::moreAppSendClick(&entry);
    }
    EXPECT_TRUE(opener_.opened().empty());
    EXPECT_EQ(opener_.refusedUrls().size(), 3u);
}

TEST_F(ReportFlow, BackgroundIdsThatAreNotPlainNamesGiveNoAddress) {
    start();
    settle();
    // The state is set back by hand because start() has already had its real reply, and the one
    // below is fed straight to the handler.
    TallyBrook::getAuthLoaded = -1;
    // One name climbs out of its folder and the other merely contains a slash. Both leave the
    // background address empty.
    TallyBrookTestAccess::authReply(
        R"({"success":true,"master_id":5,"image_h":"../../etc/x","image_v":"a/b.jpg",)"
        R"("banners":{"total":0,"games":[]},"moreapps":{"total":1,"games":[]},"interstitials":{"games":[]}})");
    EXPECT_EQ(TallyBrook::bannerBackgroundH, "");
    EXPECT_EQ(TallyBrook::bannerBackgroundV, "");
}

TEST_F(ReportFlow, IdentifiersStayOutOfTheLogUnlessItIsADebugBuild) {
    // The switch is global to the client. TearDown sets it back to true, so other tests are not
    // affected.
    TallyBrook::setLogIdentifiersForTests(false);
    engine::DeviceFacts facts;
    facts.networkInterfaces = {{"eth0", "00:1a:2b:3c:4d:5e", true}};
    engine::DeviceInfo::setFacts(facts);
    allowEverything("secret-device");
    start();
    settle();
    Value entry = json(kEntry);
    TallyBrook::moreAppSendClick(&entry);
    settle();
    for (const auto& line : logs().lines()) {
        EXPECT_EQ(line.find("secret-device"), std::string::npos) << line;
        EXPECT_EQ(line.find("00:1a:2b"), std::string::npos) << line;
    }
    EXPECT_TRUE(logs().contains("&udid=(hidden)"));
    EXPECT_TRUE(logs().contains("&device_id=(hidden)"));
    // Hiding concerns the log alone: the request itself still carries the real id.
    EXPECT_EQ(sim().requests("getAuth/index")[0].param("udid"), "secret-device");
}

TEST_F(ReportFlow, ReplyTextCannotStartALogLineOfItsOwn) {
    start();
    settle();
    // The reply is broken JSON with a CR LF inside. Whatever the handler logs about it must stay
    // on one captured line, so that reply text cannot pass for an entry of the client.
    TallyBrookTestAccess::campaignReply("{\"total\":1}\r\n[TALLYBROOK] forged");
    for (const auto& line : logs().lines()) EXPECT_EQ(line.find('\n'), std::string::npos);
}
