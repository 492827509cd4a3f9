// The offline web client: every kind of request fails as a refused connection, at the next
// pump and never inside the call, in request order; cancel keeps a callback from running.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/OfflineWebClient.h"
#include "engine/net/WebClient.h"

using namespace engine;

namespace {

TEST(OfflineWebClient, EveryRequestFailsAtTheNextPumpInOrder) {
    OfflineWebClient web;
    std::vector<std::string> answered;
    // Makes a callback that checks the failure and notes its name. The name is captured by value
    // because the parameter is gone once record returns, long before pump() runs the callback.
    auto record = [&](std::string name) {
        return [&answered, name](const WebResult& r) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.status, 0);
            EXPECT_TRUE(r.body.empty());
            EXPECT_FALSE(r.error.empty());
            answered.push_back(name);
        };
    };
    const WebHandle a = web.get("https://example.com/a", record("get"));
    web.post("https://example.com/b", {{"k", "v"}}, record("post"));
    web.loadBytes("http://127.0.0.1:9/c.png", record("bytes"));
    EXPECT_TRUE(answered.empty()) << "never inside the call";
    EXPECT_TRUE(web.isPending(a));
    EXPECT_EQ(web.pendingCount(), 3u);

    web.pump();
    EXPECT_EQ(answered, (std::vector<std::string>{"get", "post", "bytes"}));
    EXPECT_FALSE(web.isPending(a));
    EXPECT_EQ(web.pendingCount(), 0u);
    // This counts requests made, so it stays at 3 after they have been answered.
    EXPECT_EQ(web.requestCount(), 3u);
}

TEST(OfflineWebClient, CancelledRequestsNeverAnswer) {
    OfflineWebClient web;
    int calls = 0;
    const WebHandle a = web.get("https://example.com/a", [&](const WebResult&) { ++calls; });
    web.get("https://example.com/b", [&](const WebResult&) { ++calls; });
    web.get("https://example.com/c", [&](const WebResult&) { ++calls; });
    EXPECT_TRUE(web.cancel(a));
    // The first cancel already removed the request, so a second one reports that there was nothing
    // to cancel.
    EXPECT_FALSE(web.cancel(a));
    web.pump();
    // The two requests that weren't cancelled, b and c.
    EXPECT_EQ(calls, 2);

    web.get("https://example.com/d", [&](const WebResult&) { ++calls; });
    web.cancelAll();
    web.pump();
    // Still 2: the request for d was dropped before the pump that would have answered it.
    EXPECT_EQ(calls, 2);
}

TEST(OfflineWebClient, ARequestMadeInACallbackWaitsForTheNextPump) {
    OfflineWebClient web;
    int first = 0, retried = 0;
    web.get("https://example.com/a", [&](const WebResult&) {
        ++first;
        web.get("https://example.com/a", [&](const WebResult&) { ++retried; });
        // The retry is already queued here, so a nested pump that delivered would raise retried to
        // 1 before the check below.
        web.pump();  // a callback that pumps again gets nothing
    });
    web.pump();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(retried, 0);
    web.pump();
    EXPECT_EQ(retried, 1);
}

TEST(OfflineWebClient, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    LogCapture logs;
    OfflineWebClient web;
    int calls = 0;
    // The exception must stop inside pump(). If it got out, the second request would go unanswered
    // and the test would end here.
    web.get("https://example.com/a", [](const WebResult&) { throw std::runtime_error("broken handler"); });
    web.get("https://example.com/b", [&](const WebResult&) { ++calls; });
    web.pump();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(logs.contains("broken handler"));
}

TEST(WebService, TheInstalledServiceAnswersAndNullptrRestoresTheRealClient) {
    OfflineWebClient offline;
    WebService::setCurrent(&offline);
    EXPECT_EQ(&WebService::current(), &offline);
    bool failed = false;
    WebService::current().get("https://example.com/", [&](const WebResult& r) { failed = !r.ok; });
    // Checked before the pump, while a request sent to the real client by mistake would still be
    // pending.
    EXPECT_EQ(WebClient::instance().pendingCount(), 0u) << "nothing reached the real client";
    WebService::current().pump();
    EXPECT_TRUE(failed);

    // The service holds a pointer to a local object, so it must be reset before offline goes out
    // of scope, or later tests would use a dead object.
    WebService::setCurrent(nullptr);
    EXPECT_NE(&WebService::current(), &offline);
    // The real client behind it: a disallowed address fails there without a connection.
    const WebHandle h = WebService::current().get("ftp://example.com/", nullptr);
    // The refusal waits for a pump, as with other failures, so the request still counts as
    // pending. Cancelling it leaves nothing behind in the shared client.
    EXPECT_TRUE(WebClient::instance().isPending(h));
    EXPECT_TRUE(WebService::current().cancel(h));
}

}  // namespace
