/*
 * Drives the web client against a server on the loopback interface and checks both ends: what the
 * callback receives and what the server recorded. Most tests start a request, pump the client
 * until it is idle and then look at the result, since callbacks run from pump(). Failures such as
 * held replies, oversized bodies and error statuses are switched on in the simulator per route.
 * The rest covers cancelling, requests made or cancelled within callbacks, and the rules for
 * redirects, whose last table needs no server at all.
 */
#include "engine/net/WebClient.h"

#include <gtest/gtest.h>

#include <optional>

#include "PublisherSim.h"
#include "engine/core/Log.h"
#include "engine/net/UrlBuilder.h"

namespace engine {
namespace {

constexpr int kWaitMs = 5000;  // an upper bound only; the loopback answers in milliseconds

// A fresh server and client for every test. Plain http is switched on because the simulator has
// nothing else; tests of the refusal switch it off again.
class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start());
        client.setAllowHttp(true);
    }

    // The base address ends in a slash, so paths are given without one in front.
    std::string url(const std::string& path) const { return sim.baseUrl() + path; }

    // Pumps until the server has seen n requests of a route (the client only sends from pump()).
    bool pumpUntilSeen(std::string_view route, std::size_t n) {
        // At most 500 rounds of up to 10 ms, which makes kWaitMs in total.
        for (int i = 0; i < kWaitMs / 10; ++i) {
            client.pump();
            if (sim.waitForRequests(route, n, 10)) return true;
        }
        return false;
    }

    // Starts a GET and pumps until its callback has run.
    WebResult fetch(const std::string& path, const WebOptions& options = {}) {
        // The callback writes to this local through a reference, which is why the function pumps
        // until the client is idle before it returns.
        std::optional<WebResult> got;
        client.get(
            url(path), [&](const WebResult& r) { got = r; }, options);
        EXPECT_TRUE(client.pumpUntilIdle(kWaitMs));
        EXPECT_TRUE(got.has_value());
        return got.value_or(WebResult{});
    }

    pubsim::PublisherSim sim;
    WebClient client;  // declared after the server, so it closes its connections first
};

TEST_F(WebClientTest, GetReturnsTextAndStatus) {
    const WebResult r = fetch("consent.php?&application_id=air.com.quorvane.vayrelle&os=AND");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.error.empty());
    // A match at position 0 means that the text starts with these words.
    EXPECT_EQ(r.text().rfind("btnMainConsent.scaleX:'0'", 0), 0u);
    const auto seen = sim.requests("consent");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].param("application_id"), "air.com.quorvane.vayrelle");
    EXPECT_EQ(seen[0].param("os"), "AND");
}

TEST_F(WebClientTest, CallbacksComeOnlyFromPump) {
    int calls = 0;
    client.get(url("privacy.mobile.html"), [&](const WebResult&) { ++calls; });
    // Switched off after the first request has started, so just the second one is refused. Its
    // failure is known at once but still has to wait for a pump, hence two pending and no calls.
    client.setAllowHttp(false);
    client.get(url("privacy.mobile.html"), [&](const WebResult&) { ++calls; });  // refused at once
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client.pendingCount(), 2u);
    EXPECT_TRUE(client.pumpUntilIdle(kWaitMs));
    EXPECT_EQ(calls, 2);
}

TEST_F(WebClientTest, PostFieldsArriveDecoded) {
    // The values hold the characters that have a meaning in a form body, plus a two-byte UTF-8
    // letter, so a missing escape would split or change a field.
    const FormFields fields{{"id_game", "101"}, {"device_id", "a&b=c d+e"}, {"creative_id", "\xC3\xA9#1"}};
    std::optional<WebResult> got;
    client.post(url("index.php?r=sendData/click&"), fields, [&](const WebResult& r) { got = r; });
    ASSERT_TRUE(client.pumpUntilIdle(kWaitMs));
    ASSERT_TRUE(got && got->ok) << (got ? got->error : "no reply");
    const auto seen = sim.requests("sendData/click");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].field("id_game"), "101");
    EXPECT_EQ(seen[0].field("device_id"), "a&b=c d+e");
    EXPECT_EQ(seen[0].field("creative_id"), "\xC3\xA9#1");
    // The exact bytes sent: & becomes %26, = becomes %3D, + becomes %2B, and a space becomes %20
    // and not a plus sign.
    EXPECT_EQ(seen[0].body, "id_game=101&device_id=a%26b%3Dc%20d%2Be&creative_id=%C3%A9%231");
}

TEST_F(WebClientTest, LoadsPictureBytes) {
    std::optional<WebResult> png, jpeg;
    client.loadBytes(url("images/uploads/icon_101.png"), [&](const WebResult& r) { png = r; });
    client.loadBytes(url("images/uploads/banner_bg_h.jpg"), [&](const WebResult& r) { jpeg = r; });
    ASSERT_TRUE(client.pumpUntilIdle(kWaitMs));
    // The size is checked before any byte is read. The first bytes are the fixed signatures: 0x89
    // and P for PNG, 0xFF 0xD8 for JPEG.
    ASSERT_TRUE(png && png->ok && png->body.size() > 8);
    EXPECT_EQ(png->body[0], 0x89);
    EXPECT_EQ(png->body[1], 'P');
    ASSERT_TRUE(jpeg && jpeg->ok && jpeg->body.size() > 2);
    EXPECT_EQ(jpeg->body[0], 0xFF);
    EXPECT_EQ(jpeg->body[1], 0xD8);
}

TEST_F(WebClientTest, HeldReplyTimesOut) {
    sim.setFailure("privacy", {pubsim::FailMode::Hold});
    WebOptions options;
    options.timeoutMs = 300;
    const WebResult r = fetch("privacy.mobile.html", options);
    // Released after the request has already failed, so the late reply can't be what ended it.
    sim.releaseHeld();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

TEST_F(WebClientTest, ReplyOverTheCapFails) {
    // The page's real size is measured first, so the cap can be set exactly on it and then one
    // byte below. The cap is inclusive, and a reply over it delivers no partial body.
    const std::size_t pageSize = fetch("privacy.mobile.html").body.size();
    ASSERT_GT(pageSize, 3000u);

    WebOptions exact;
    exact.maxBytes = pageSize;
    EXPECT_TRUE(fetch("privacy.mobile.html", exact).ok);

    WebOptions small;
    small.maxBytes = pageSize - 1;
    const WebResult r = fetch("privacy.mobile.html", small);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_NE(r.error.find("larger than"), std::string::npos) << r.error;
}

TEST_F(WebClientTest, DefaultCapRefusesAnOversizedReply) {
    sim.setFailure("campaign/view", {pubsim::FailMode::Oversized});  // 5 MiB
    const WebResult r = fetch("index.php?r=campaign/view&key=k");
    EXPECT_FALSE(r.ok);
    // 4194304 bytes are 4 MiB, the cap used when the options don't set one.
    EXPECT_NE(r.error.find("larger than 4194304"), std::string::npos) << r.error;
}

TEST_F(WebClientTest, NonSuccessStatusIsAnErrorWithTheStatus) {
    sim.setFailure("getAuth/index", {pubsim::FailMode::Status500});
    const WebResult r500 = fetch("index.php?r=getAuth/index&key=k");
    EXPECT_FALSE(r500.ok);
    // The server did answer, so its status is kept beside the error. A request refused before it
    // is sent has status 0.
    EXPECT_EQ(r500.status, 500);
    EXPECT_NE(r500.error.find("500"), std::string::npos);

    const WebResult r404 = fetch("images/uploads/no_such_picture.png");
    EXPECT_FALSE(r404.ok);
    EXPECT_EQ(r404.status, 404);
}

TEST_F(WebClientTest, CancelledRequestWhoseReplyArrivedGetsNoCallback) {
    bool called = false;
    const WebHandle h = client.get(url("privacy.mobile.html"), [&](const WebResult&) { called = true; });
    // Settling brings replies in without running callbacks, which makes the moment between arrival
    // and delivery testable. Until delivery the request is pending and can be cancelled.
    ASSERT_TRUE(client.settleUntilIdle(kWaitMs));  // the reply is in, not yet delivered
    ASSERT_EQ(sim.count("privacy"), 1u);
    EXPECT_TRUE(client.isPending(h));
    EXPECT_TRUE(client.cancel(h));
    EXPECT_FALSE(client.isPending(h));
    EXPECT_TRUE(client.pumpUntilIdle(kWaitMs));
    EXPECT_FALSE(called);
    EXPECT_FALSE(client.cancel(h));
}

TEST_F(WebClientTest, CancelledRunningRequestGetsNoCallback) {
    sim.setFailure("privacy", {pubsim::FailMode::Hold});
    bool called = false;
    const WebHandle h = client.get(url("privacy.mobile.html"), [&](const WebResult&) { called = true; });
    // Without this wait the cancel could come before the request was sent, and a running request
    // wouldn't be tested.
    ASSERT_TRUE(pumpUntilSeen("privacy", 1));
    EXPECT_TRUE(client.cancel(h));
    // Lets the server send its reply after the cancel; the pump that follows must not deliver it.
    sim.releaseHeld();
    EXPECT_TRUE(client.pumpUntilIdle(kWaitMs));
    EXPECT_FALSE(called);
}

TEST_F(WebClientTest, CallbackMayCancelAnotherFinishedRequest) {
    int calls = 0;
    // Both handles exist before the callbacks that capture them by reference, and both are set by
    // the time a callback runs.
    WebHandle a = 0, b = 0;
    a = client.get(url("privacy.mobile.html"), [&](const WebResult&) {
        ++calls;
        client.cancel(b);
    });
    b = client.get(url("privacy.mobile.html"), [&](const WebResult&) {
        ++calls;
        client.cancel(a);
    });
    ASSERT_TRUE(client.settleUntilIdle(kWaitMs));  // both replies wait for one pump
    client.pump();
    // Whichever callback runs first cancels the other, so the count is 1 in either order. A pump
    // that went through a list of finished replies without looking again for cancelled ones would
    // give 2.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(WebClientTest, CallbackMayStartAnotherRequest) {
    std::vector<std::string> order;
    client.get(url("index.php?r=getAuth/index&key=k"), [&](const WebResult& first) {
        order.push_back("auth");
        // Started from inside a callback, this request keeps the client busy, so the same
        // pumpUntilIdle call carries it to its end.
        client.get(url("index.php?r=campaign/viewMoreapps&key=k"),
                   [&](const WebResult& second) { order.push_back(second.ok ? "list" : "list failed"); });
    });
    ASSERT_TRUE(client.pumpUntilIdle(kWaitMs));
    EXPECT_EQ(order, (std::vector<std::string>{"auth", "list"}));
}

TEST_F(WebClientTest, ThrowingCallbackIsLoggedAndOthersStillRun) {
    LogCapture logs;
    int calls = 0;
    client.get(url("privacy.mobile.html"), [&](const WebResult&) { throw std::runtime_error("bad reply"); });
    client.get(url("privacy.mobile.html"), [&](const WebResult&) { ++calls; });
    ASSERT_TRUE(client.pumpUntilIdle(kWaitMs));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(logs.contains("bad reply"));
}

TEST_F(WebClientTest, HttpIsRefusedUnlessAllowed) {
    client.setAllowHttp(false);
    const WebResult r = fetch("privacy.mobile.html");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("not allowed"), std::string::npos) << r.error;
    // Nothing reached the server, so the address was refused before any request went out.
    EXPECT_EQ(sim.requests().size(), 0u);
}

TEST_F(WebClientTest, OtherSchemesAreRefused) {
    std::optional<WebResult> got;
    // The file scheme must be refused even on a machine where the file exists, and no content may
    // come back.
    client.get("file:///etc/hostname", [&](const WebResult& r) { got = r; });
    ASSERT_TRUE(client.pumpUntilIdle(kWaitMs));
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_TRUE(got->body.empty());
}

TEST_F(WebClientTest, FollowsAtMostThreeRedirects) {
    const WebResult three = fetch("redirect?n=3");
    EXPECT_TRUE(three.ok) << three.error;
    EXPECT_EQ(three.text(), "arrived");

    // The count below is for the second chain alone. That chain asks with n = 4, 3, 2 and 1 and
    // stops before 0, the one that would have arrived.
    sim.clearRequests();
    const WebResult four = fetch("redirect?n=4");
    EXPECT_FALSE(four.ok);
    EXPECT_EQ(sim.count("redirect"), 4u);  // the first request and three redirects
}

// A redirect leads only to the request's own host (or one the request names), never off https.
TEST_F(WebClientTest, RedirectsToOtherHostsOrSchemesFail) {
    const std::string port = std::to_string(sim.port());
    // localhost reaches the same loopback server under another host name.
    const std::string otherHost = "http://localhost:" + port + "/redirect?n=0";
    WebOptions allowLocalhost;
    // Written in mixed case on purpose: host names are compared without regard to case.
    allowLocalhost.redirectHosts = {"LocalHost"};
    struct Case {
        std::string to;
        WebOptions options;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + port + "/redirect?n=0", {}, true, ""},
        {otherHost, {}, false, "another host"},
        {otherHost, allowLocalhost, true, ""},
        {"ftp://127.0.0.1:" + port + "/redirect", {}, false, "ftp address"},
        {"file:///etc/passwd", {}, false, "redirect"},
        {"javascript:alert(1)", {}, false, "redirect"},
    };
    for (const Case& c : cases) {
        // Clears the record so the request count below belongs to this case.
        sim.clearRequests();
        const WebResult r = fetch(UrlBuilder("redirect").add("to", c.to), c.options);
        EXPECT_EQ(r.ok, c.ok) << c.to << ": " << r.error;
        if (c.ok) {
            EXPECT_EQ(r.text(), "arrived") << c.to;
        }
        // An empty expected text is found in any string, so this line tests the refused rows and
        // lets the followed ones through.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.to << ": " << r.error;
        // A followed redirect makes two requests, the redirect and its target. A refused one makes
        // one, which shows that the target was never asked.
        EXPECT_EQ(sim.count("redirect"), c.ok ? 2u : 1u) << c.to;
    }
}

TEST_F(WebClientTest, MovedFormIsFetchedAfter303AndPostedAgainAfter307) {
    // After 303 the client fetches the new address with GET and the form is dropped; after 307 it
    // repeats the POST with its fields, which the server echoes.
    for (const auto& [code, expected] : {std::pair{303, "arrived"}, std::pair{307, "arrived with a=1"}}) {
        sim.clearRequests();
        std::optional<WebResult> got;
        client.post(url("redirect?n=1&code=" + std::to_string(code)), {{"a", "1"}},
                    [&](const WebResult& r) { got = r; });
        ASSERT_TRUE(client.pumpUntilIdle(kWaitMs));
        ASSERT_TRUE(got && got->ok) << code << ": " << (got ? got->error : "no reply");
        EXPECT_EQ(got->text(), expected) << code;
        const auto seen = sim.requests("redirect");
        // Guards the index below: the first entry is the original POST, the second the request
        // after the redirect.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1].method, code == 303 ? "GET" : "POST");
    }
}

TEST(WebClientRedirects, RulesForTheNextAddress) {
    WebOptions cdn;
    cdn.redirectHosts = {"cdn.example.com"};
    struct Case {
        const char* from;
        const char* to;
        // A reference, so the options named in the table must be declared before it and outlive
        // it.
        const WebOptions& options;
        bool allowHttp;
        bool followed;
    };
    const WebOptions none;
    // Hosts must match as a whole and without regard to case, while the port may change, as in the
    // row with 8443. Text after the known host makes it another host, and text before an @ is a
    // user name, not a host. Going from http to http needs allowHttp; going from https to http
    // fails even with it.
    const Case cases[] = {
        {"https://a.example.com/x", "https://a.example.com/y", none, false, true},
        {"https://a.example.com/x", "https://A.EXAMPLE.com:8443/y", none, false, true},
        {"https://a.example.com/x", "http://a.example.com/y", none, false, false},
        {"https://a.example.com/x", "http://a.example.com/y", none, true, false},  // never off https
        {"http://127.0.0.1:8765/x", "http://127.0.0.1:8765/y", none, true, true},
        {"http://127.0.0.1:8765/x", "http://127.0.0.1:8765/y", none, false, false},
        {"https://a.example.com/x", "https://b.example.com/y", none, false, false},
        {"https://a.example.com/x", "https://a.example.com.evil.net/y", none, false, false},
        {"https://a.example.com/x", "https://a.example.com@evil.net/y", none, false, false},
        {"https://a.example.com/x", "https://cdn.example.com/y", cdn, false, true},
        {"https://a.example.com/x", "https://cdn.example.com/y", none, false, false},
        {"https://a.example.com/x", "ftp://a.example.com/y", none, false, false},
        {"https://a.example.com/x", "", none, false, false},
        {"https://a.example.com/x", "not an address", none, false, false},
    };
    // redirectRefusal returns a reason when the redirect is refused and no value when it may be
    // followed, hence the negation.
    for (const Case& c : cases)
        EXPECT_EQ(!WebClient::redirectRefusal(c.from, c.to, c.options, c.allowHttp).has_value(), c.followed)
            << c.from << " -> " << c.to;
}

}  // namespace
}  // namespace engine
