// The loopback stand-in for the publisher's servers, seen through the game's web client.

#include "PublisherSim.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <set>

#include "engine/net/WebClient.h"

namespace {

using engine::WebOptions;
using engine::WebResult;
using nlohmann::json;
using pubsim::FailMode;

// Upper limit for a wait, in milliseconds. Waits end as soon as their condition holds, so a
// passing test seldom comes near it.
constexpr int kWaitMs = 5000;

// Gives every test its own simulator and client, so recorded requests and failure settings don't
// carry over from one test to the next.
class PublisherSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs against a server that
        // didn't start.
        ASSERT_TRUE(sim.start());
        // The simulator speaks plain http, which the client refuses while this is off.
        client.setAllowHttp(true);
    }

    // Sends a GET and pumps until the client is idle, so the callback has filled got by the time
    // it is read. If no reply came, the pump check fails and a default result is returned.
    WebResult fetch(const std::string& pathOrUrl, const WebOptions& options = {}) {
        // rfind with position 0 looks at the very start, so this is a test for a leading "http".
        // Other text is a path to put after the base address, without a leading slash since the
        // base ends in one.
        const std::string address = pathOrUrl.rfind("http", 0) == 0 ? pathOrUrl : sim.baseUrl() + pathOrUrl;
        std::optional<WebResult> got;
        client.get(
            address, [&](const WebResult& r) { got = r; }, options);
        EXPECT_TRUE(client.pumpUntilIdle(kWaitMs));
        return got.value_or(WebResult{});
    }

    // Up to 500 rounds with a wait of at most 10 ms in each, about 5 seconds in all. The client
    // has to be pumped in every round, because waiting on the server alone wouldn't move the
    // request along.
    bool pumpUntilSeen(std::string_view route, std::size_t n) {
        for (int i = 0; i < kWaitMs / 10; ++i) {
            client.pump();
            if (sim.waitForRequests(route, n, 10)) return true;
        }
        return false;
    }

    json fetchJson(const std::string& path) {
        const WebResult r = fetch(path);
        EXPECT_TRUE(r.ok) << path << ": " << r.error;
        // With exceptions turned off, text that isn't JSON gives a discarded value, so the
        // caller's checks fail in place of a throw.
        return json::parse(r.text(), nullptr, false);
    }

    // Declared before the client and so destroyed after it: the client drops its connections while
    // the server still exists.
    pubsim::PublisherSim sim;
    engine::WebClient client;
};

TEST_F(PublisherSimTest, BindsLoopbackOnAnEphemeralPort) {
    EXPECT_GT(sim.port(), 0);
    EXPECT_EQ(sim.baseUrl(), "http://127.0.0.1:" + std::to_string(sim.port()) + "/");
}

TEST_F(PublisherSimTest, RecordsMethodPathQueryAndRoute) {
    fetch("index.php?r=sendData/moreappsImpression&id_campaigns=7_101,7_102&master_id=48213&device_id=x%20y");
    const auto all = sim.requests();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].method, "GET");
    EXPECT_EQ(all[0].path, "/index.php");
    EXPECT_EQ(all[0].route, "sendData/moreappsImpression");
    // The query is kept as it was sent, with %20 in it, while param() returns the decoded value.
    EXPECT_EQ(all[0].query, "r=sendData/moreappsImpression&id_campaigns=7_101,7_102&master_id=48213&device_id=x%20y");
    EXPECT_EQ(all[0].param("id_campaigns"), "7_101,7_102");
    EXPECT_EQ(all[0].param("device_id"), "x y");
    EXPECT_GE(all[0].timeMs, 0.0);
}

TEST_F(PublisherSimTest, ConsentDescriptionHasTheShapeTheInterpreterReads) {
    const WebResult r = fetch("consent.php?&application_id=air.com.quorvane.vayrelle&os=AND");
    ASSERT_TRUE(r.ok);
    const std::string text = r.text();
    const auto group = text.find("popup_group");
    ASSERT_NE(group, std::string::npos);
    // The settings must come before the first popup_group, so they are looked for in this leading
    // part alone. The popups and actions in the next loop may stand anywhere in the text.
    const std::string head = text.substr(0, group);
    for (const char* set : {"str_country=", "int_fundingchoice=", "int_skip_fundingchoice=", "str_content_rating=",
                            "str_app_ids=", "str_keys=", "int_unique_id_analytics_allowed="}) {
        EXPECT_NE(head.find(set), std::string::npos) << set;
    }
    for (const char* popup : {"popup_age:{", "popup_parents_flag:{", "prtask_", "agebtns9_", "goto=game;",
                              "goto=privacy;", "btnMainConsent=1;", "int_agree=1;"}) {
        EXPECT_NE(text.find(popup), std::string::npos) << popup;
    }
    // Values have no escapes and braces count inside them: both must pair up.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\'') % 2, 0);
    EXPECT_EQ(std::count(text.begin(), text.end(), '{'), std::count(text.begin(), text.end(), '}'));
    EXPECT_EQ(std::count(text.begin(), text.end(), '['), std::count(text.begin(), text.end(), ']'));
}

TEST_F(PublisherSimTest, ServedDescriptionCanBeReplaced) {
    sim.setConsentDescription("onStart:' int_agree=1; goto=game;'");
    EXPECT_EQ(fetch("consent.php?&application_id=a&os=AND").text(), "onStart:' int_agree=1; goto=game;'");
}

TEST_F(PublisherSimTest, ConsentReportIsRecorded) {
    const WebResult r = fetch("consent.php?int_agree=1&int_age=9&str_country=EU&int_iba=null");
    EXPECT_TRUE(r.ok);
    const auto report = sim.lastReport();
    EXPECT_EQ(report.at("int_agree"), "1");
    EXPECT_EQ(report.at("int_age"), "9");
    EXPECT_EQ(report.at("str_country"), "EU");
    EXPECT_EQ(report.at("int_iba"), "null");
    // The page is the same one that serves the description, but a request carrying the answers is
    // filed under its own route and must not be counted as a fetch of the description.
    EXPECT_EQ(sim.count("consent/report"), 1u);
    EXPECT_EQ(sim.count("consent"), 0u);
}

TEST_F(PublisherSimTest, PrivacyPageIsLongHtmlWithABody) {
    const std::string page = fetch("privacy.mobile.html?application_id=a&os=AND").text();
    EXPECT_GT(page.size(), 3000u);
    const auto body = page.find("<body>");
    const auto end = page.find("</body>");
    ASSERT_NE(body, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // Measured between the tags, so a long head with an almost empty body wouldn't pass.
    EXPECT_GT(end - body, 3000u);
}

TEST_F(PublisherSimTest, AuthReplyCarriesEveryFieldTheClientReads) {
    const json auth =
        fetchJson("index.php?r=getAuth/index&key=0123&install=true&instantiate=true&installed_games=&age=G");
    // Asserted first because a lookup by name throws on a const value that isn't an object, such
    // as the discarded one fetchJson returns for bad text.
    ASSERT_TRUE(auth.is_object());
    EXPECT_EQ(auth["success"], true);
    EXPECT_TRUE(auth["master_id"].is_number_integer());
    for (const char* k :
         {"image_h", "image_v", "banners", "moreapps", "interstitials", "banner_version", "banner_align"})
        EXPECT_TRUE(auth.contains(k)) << k;
    const json& banners = auth["banners"];
    EXPECT_EQ(banners["total"], 3);
    for (const json& g : banners["games"])
        for (const char* k : {"game_id", "icon", "campaign_id", "market_url", "name"}) EXPECT_TRUE(g.contains(k)) << k;
    const json& more = auth["moreapps"];
    EXPECT_GT(more["total"].get<int>(), 8);  // enough entries to scroll and show the arrows
    for (const json& g : more["games"])
        for (const char* k :
             {"campaign_id", "id_game", "title", "icon_url", "icon_last_update", "market_url", "priority", "featured"})
            EXPECT_TRUE(g.contains(k)) << k;
    const json& inter = auth["interstitials"];
    // The checks below index the first entry, so an empty list has to stop the test here.
    ASSERT_FALSE(inter["games"].empty());
    for (const char* k : {"campaign_id", "interstitial_creative_id", "game_id", "market_url", "creative_set"})
        EXPECT_TRUE(inter["games"][0].contains(k)) << k;
    for (const char* k : {"fill_width", "fill_height", "x_align", "y_align", "bg_color", "bg_alpha", "pic_frame",
                          "pic_btn_close", "btn_close_x", "btn_close_y"})
        EXPECT_TRUE(inter["frame_template"].contains(k)) << k;
}

TEST_F(PublisherSimTest, EveryPictureTheRepliesNameIsServed) {
    const json auth = fetchJson("index.php?r=getAuth/index&key=0123");
    const std::string uploads = sim.baseUrl() + "images/uploads/";
    // A set, because several entries may name the same picture; each address is then requested
    // once. Background pictures and banner icons come as bare file names that need the uploads
    // folder in front, while the other lists hold full addresses.
    std::set<std::string> addresses{uploads + auth["image_h"].get<std::string>(),
                                    uploads + auth["image_v"].get<std::string>()};
    for (const json& g : auth["banners"]["games"]) addresses.insert(uploads + g["icon"].get<std::string>());
    for (const json& g : auth["moreapps"]["games"]) addresses.insert(g["icon_url"].get<std::string>());
    const json& inter = auth["interstitials"];
    for (const json& c : inter["games"][0]["creative_set"]) addresses.insert(c["creative_url"].get<std::string>());
    for (const json& a : inter["frame_template"]["pic_frame"]) addresses.insert(a.get<std::string>());
    for (const json& a : inter["frame_template"]["pic_btn_close"]) addresses.insert(a.get<std::string>());
    // Not every additional element has a picture, so those without a bmd are passed over.
    for (const json& e : inter["frame_template"]["additional_elements"])
        if (e.contains("bmd")) addresses.insert(e["bmd"].get<std::string>());

    std::map<std::string, WebResult> got;
    for (const std::string& address : addresses) {
        // The address is copied into the callback, which runs later, in pump(). All requests are
        // started before the first pump, so they are under way together.
        client.loadBytes(address, [&got, address](const WebResult& r) { got[address] = r; });
    }
    ASSERT_TRUE(client.pumpUntilIdle(kWaitMs));
    // Both containers are keyed by address, so equal sizes mean that every picture got its answer.
    ASSERT_EQ(got.size(), addresses.size());
    for (const auto& [address, r] : got) {
        EXPECT_TRUE(r.ok) << address << ": " << r.error;
        EXPECT_GT(r.body.size(), 100u) << address;
    }
}

TEST_F(PublisherSimTest, FramesAndClosesEndInRatioDigitsAndExtension) {
    const json auth = fetchJson("index.php?r=getAuth/index&key=0123");
    for (const char* list : {"pic_frame", "pic_btn_close"}) {
        for (const json& a : auth["interstitials"]["frame_template"][list]) {
            const std::string s = a.get<std::string>();
            // Keeps the two index calculations below inside the string.
            ASSERT_GT(s.size(), 7u);
            // Counted from the end: in a name ending in 150.png the 1 is at size - 7 and the dot
            // at size - 4. So the extension must have three letters with three characters before
            // it, the first of them a digit. The cast is needed because isdigit isn't defined for
            // negative char values.
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(s[s.size() - 7]))) << s;
            EXPECT_EQ(s[s.size() - 4], '.') << s;
        }
    }
}

TEST_F(PublisherSimTest, MissingKeyFailsAuthentication) {
    const json auth = fetchJson("index.php?r=getAuth/index&key=&install=false");
    // The refusal is in the JSON, not in the HTTP status: fetchJson has already expected a
    // successful reply. The master_id field is still there for a client that reads it first.
    EXPECT_EQ(auth["success"], false);
    EXPECT_TRUE(auth.contains("master_id"));
}

TEST_F(PublisherSimTest, BannerSetChangesFromRequestToRequest) {
    const json first = fetchJson("index.php?r=campaign/view&key=k&installed_games=null&age=G");
    const json second = fetchJson("index.php?r=campaign/view&key=k&installed_games=null&age=G");
    EXPECT_EQ(first["total"], 3);
    // Two identical requests in a row must differ in their first game, so a client that never
    // refreshes its banners would show.
    EXPECT_NE(first["games"][0]["game_id"], second["games"][0]["game_id"]);
}

TEST_F(PublisherSimTest, ListAndImpressionRepliesHaveTheirFields) {
    const json list = fetchJson("index.php?r=campaign/viewMoreapps&key=k&installed_games=&age=G");
    EXPECT_TRUE(list.contains("total") && list.contains("games"));
    const json impression = fetchJson("index.php?r=sendData/interstitialImpression&id_campaign=9&master_id=1");
    EXPECT_EQ(impression["result"], "ok");
    // The reply to an impression also carries interstitials, so it can't be treated as a bare
    // acknowledgement.
    EXPECT_FALSE(impression["interstitials"]["games"].empty());
}

// One row of the failure table: the mode as text in the form parseFailure takes, and whether the
// client should still report success.
struct FailureCase {
    const char* mode;
    bool clientOk;  // what the client sees
};

// The parameter comes in through WithParamInterface, which has no Test base of its own, so it can
// be added to the existing fixture.
class SimFailureModes : public PublisherSimTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SimFailureModes, RouteFailsAsToldAndOthersDoNot) {
    const auto failure = pubsim::parseFailure(GetParam().mode);
    ASSERT_TRUE(failure.has_value());
    sim.setFailure("getAuth/index", *failure);
    const WebResult failed = fetch("index.php?r=getAuth/index&key=k");
    EXPECT_EQ(failed.ok, GetParam().clientOk) << failed.error;
    if (failed.ok) {
        const bool parsed = !json::parse(failed.text(), nullptr, false).is_discarded();
        // Of the modes in the table that the client accepts, this leaves just the slow one with
        // valid JSON. The others arrive as successful replies whose text can't be parsed, so the
        // reader of the reply has to notice.
        const bool answersJson = failure->mode != FailMode::NotJson && failure->mode != FailMode::Portal &&
                                 failure->mode != FailMode::Empty && failure->mode != FailMode::Cut;
        EXPECT_EQ(parsed, answersJson);
        if (failure->mode == FailMode::Empty) {
            EXPECT_TRUE(failed.text().empty());
        }
    }
    // A failure set for one route must leave the others working.
    EXPECT_TRUE(fetch("index.php?r=campaign/view&key=k").ok);
    EXPECT_EQ(sim.count("getAuth/index"), 1u);  // recorded even when it fails
}

// "truncated" and "cut" differ in who notices: the first is an error in the client, the second
// arrives as a success with broken JSON. "oversized" fails because the reply is over the client's
// default cap.
INSTANTIATE_TEST_SUITE_P(Table, SimFailureModes,
                         ::testing::Values(FailureCase{"refuse", false}, FailureCase{"500", false},
                                           FailureCase{"truncated", false}, FailureCase{"notjson", true},
                                           FailureCase{"portal", true}, FailureCase{"empty", true},
                                           FailureCase{"cut", true}, FailureCase{"oversized", false},
                                           FailureCase{"slow:20", true}));

TEST_F(PublisherSimTest, HeldReplyGoesOutWhenReleased) {
    sim.setFailure("privacy", {FailMode::Hold});
    std::optional<WebResult> got;
    client.get(sim.baseUrl() + "privacy.mobile.html", [&](const WebResult& r) { got = r; });
    // The request must have reached the server first; otherwise the missing reply checked below
    // would prove nothing about holding.
    ASSERT_TRUE(pumpUntilSeen("privacy", 1));
    client.pump();
    EXPECT_FALSE(got.has_value());
    sim.releaseHeld();
    ASSERT_TRUE(client.pumpUntilIdle(kWaitMs));
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->ok);
}

TEST_F(PublisherSimTest, FailureLimitedToSomeRequests) {
    pubsim::Failure once{FailMode::Status500};
    // The failure is used up by one request: the first gets status 500, the second the normal
    // page.
    once.times = 1;
    sim.setFailure("privacy", once);
    EXPECT_EQ(fetch("privacy.mobile.html").status, 500);
    EXPECT_TRUE(fetch("privacy.mobile.html").ok);
}

TEST_F(PublisherSimTest, WildcardFailsEveryRouteWithoutItsOwn) {
    sim.setFailure("*", {FailMode::Status500});
    // NotJson is chosen because the client still reports success for it. The privacy page
    // therefore tells by ok alone whether its own entry or the wildcard's 500 was used.
    sim.setFailure("privacy", {FailMode::NotJson});
    EXPECT_EQ(fetch("consent.php?&application_id=a&os=AND").status, 500);
    EXPECT_TRUE(fetch("privacy.mobile.html").ok);
    sim.clearFailures();
    EXPECT_TRUE(fetch("consent.php?&application_id=a&os=AND").ok);
}

TEST(PublisherSimParse, FailureModesFromTheCommandLine) {
    EXPECT_EQ(pubsim::parseFailure("refuse")->mode, FailMode::Refuse);
    // The word and the mode differ here: a timeout is made by holding the reply until the client
    // gives up.
    EXPECT_EQ(pubsim::parseFailure("timeout")->mode, FailMode::Hold);
    EXPECT_EQ(pubsim::parseFailure("500")->mode, FailMode::Status500);
    EXPECT_EQ(pubsim::parseFailure("truncated")->mode, FailMode::Truncated);
    EXPECT_EQ(pubsim::parseFailure("notjson")->mode, FailMode::NotJson);
    EXPECT_EQ(pubsim::parseFailure("portal")->mode, FailMode::Portal);
    EXPECT_EQ(pubsim::parseFailure("empty")->mode, FailMode::Empty);
    EXPECT_EQ(pubsim::parseFailure("cut")->mode, FailMode::Cut);
    // The number after the colon goes to a field that depends on the mode: a size for oversized, a
    // delay for slow. An unknown word gives no value, as the last line checks.
    EXPECT_EQ(pubsim::parseFailure("oversized:100")->size, 100u);
    EXPECT_EQ(pubsim::parseFailure("slow:250")->delayMs, 250);
    EXPECT_FALSE(pubsim::parseFailure("sometimes").has_value());
}

}  // namespace
