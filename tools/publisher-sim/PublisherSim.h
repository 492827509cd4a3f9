#pragma once
// A stand-in for the publisher's servers on the loopback interface: the consent
// endpoint and privacy page of the web host, and the cross-promotion service with
// its pictures. It records every request and can be told to fail per route.
//
// Routes (the names used for failures and for reading the record):
//   "consent"          GET consent.php with application_id and os: the popup description
//   "consent/report"   GET consent.php with the global values: recorded, answered "ok"
//   "privacy"          GET privacy.mobile.html
//   "getAuth/index", "campaign/viewMoreapps", "campaign/view",
//   "sendData/moreappsClick", "sendData/moreappsImpression", "sendData/interstitialClick",
//   "sendData/interstitialImpression", "sendData/impression", "sendData/click" (POST)
//                      GET (or POST) index.php?r=<route>&...
//   "images"           GET images/uploads/<name>
//   "redirect"         GET or POST redirect?n=N[&code=C]: N redirects (status C, 302 by default),
//                      then "arrived" (a POST: "arrived with " and its body); redirect?to=URL:
//                      one redirect to URL (for client tests)
// "*" as a failure route applies to every route without a failure of its own.
//
// Handlers run on the server's threads; every public call is safe from any thread.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pubsim {

enum class FailMode {
    None,
    Refuse,     // the connection is closed before any reply byte
    Hold,       // no reply until released, stopped or delayMs has passed (0: no limit)
    Status500,  // 500 with an HTML error page
    Truncated,  // headers announce the whole reply, half of it is sent, then the connection closes
    NotJson,    // 200 with an HTML maintenance page instead of the usual body
    Portal,     // 200 with a captive portal's sign-in page, as a hotel or station network answers
    Empty,      // 200 with an empty body
    Cut,        // 200 with the first half of the usual body, announced as the whole
    Oversized,  // 200 with a body of size bytes
    Slow,       // the usual reply after delayMs
    Bomb,       // 200 with a picture bomb: a tiny file announcing a giant picture (PNG for a .png path)
};

struct Failure {
    FailMode mode = FailMode::None;
    int delayMs = 0;
    std::size_t size = 5u * 1024u * 1024u;
    int times = -1;  // how many requests fail; -1: all of them
};

// "refuse", "timeout" (or "hold"), "500", "truncated", "notjson", "portal", "empty", "cut",
// "oversized[:BYTES]", "slow:MS", "bomb".
std::optional<Failure> parseFailure(std::string_view mode);

struct RecordedRequest {
    std::string method;
    std::string path;   // without the query, e.g. "/index.php"
    std::string query;  // raw, as sent
    std::string route;
    std::string body;
    std::multimap<std::string, std::string> params;  // the query, decoded
    std::multimap<std::string, std::string> form;    // a form body, decoded
    double timeMs = 0;                               // since start()

    std::string param(const std::string& key) const;
    bool hasParam(const std::string& key) const { return params.count(key) > 0; }
    std::string field(const std::string& key) const;
    bool hasField(const std::string& key) const { return form.count(key) > 0; }
};

class PublisherSim {
public:
    PublisherSim();
    ~PublisherSim();
    PublisherSim(const PublisherSim&) = delete;
    PublisherSim& operator=(const PublisherSim&) = delete;

    // Binds 127.0.0.1 only; port 0 takes a free one. Answers false when it cannot bind.
    bool start(int port = 0);
    void stop();
    bool running() const;
    int port() const { return port_; }
    std::string baseUrl() const;  // "http://127.0.0.1:PORT/"

    void setFailure(const std::string& route, Failure failure);
    void clearFailure(const std::string& route);
    void clearFailures();
    // Lets every held reply go.
    void releaseHeld();

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(std::string_view route) const;
    std::size_t count(std::string_view route) const;
    void clearRequests();
    // Waits (on the real clock, up to maxMs) until count(route) >= n.
    bool waitForRequests(std::string_view route, std::size_t n, int maxMs) const;

    // The global values of the last consent report, decoded.
    std::map<std::string, std::string> lastReport() const;

    // Replaces the popup description served for every platform; empty restores the built-in one.
    void setConsentDescription(std::string text);
    // Keys that the cross-promotion service accepts; empty (the default) accepts any non-empty key.
    void setAcceptedKeys(std::vector<std::string> keys);
    // Called on the server's thread after each request is recorded.
    void setObserver(std::function<void(const RecordedRequest&)> observer);
    // Rewrites each usual reply body before it goes out (on the server's thread): a test's way
    // to serve a reply the simulator never makes. Null (the default) sends them as they are.
    using Rewrite = std::function<std::string(const std::string& route, std::string body)>;
    void setRewrite(Rewrite rewrite);

private:
    struct Server;
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain; charset=utf-8";
        std::string location;
    };

    Reply normalReply(const RecordedRequest& req);
    std::optional<Failure> takeFailure(const std::string& route);

    std::unique_ptr<Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<RecordedRequest> requests_;
    std::map<std::string, Failure> failures_;
    std::map<std::string, std::string> lastReport_;
    std::string description_;
    std::vector<std::string> acceptedKeys_;
    std::function<void(const RecordedRequest&)> observer_;
    Rewrite rewrite_;
    std::uint64_t releaseCount_ = 0;
    bool stopping_ = false;
    int masterId_ = 48213;
    int bannerRotation_ = 0;
    int interstitialRotation_ = 0;
    double startedAt_ = 0;
};

}  // namespace pubsim
