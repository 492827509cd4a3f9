/*
 * Runs web requests through libcurl's multi interface on the thread that calls pump(). An accepted
 * request lives in transfers_ as a Transfer, with one easy handle for each redirect leg. drive()
 * lets libcurl work, harvest() turns finished transfers into Ready entries, and deliver() hands
 * those to their callbacks. A request that fails in start() goes straight to ready_, so its answer
 * also comes from a later delivery. Both routes number their results from nextSeq_, which keeps
 * ready_ in order. The multi handle is made in the constructor, and without it start() refuses
 * each request.
 */
#include "engine/net/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <mutex>

#include "engine/BuildSettings.h"
#include "engine/core/LateLibrary.h"
#include "engine/core/Log.h"
#include "engine/net/UrlBuilder.h"

namespace engine {

namespace {

// libcurl (and the TLS, name and compression libraries it brings) is loaded when the web
// client is first made rather than with the program, so the window's first frame does not
// wait for it.
struct CurlLibrary {
    // decltype does not evaluate its operand, so each pointer gets its exact type from curl.h
    // without the program referring to the symbol at link time.
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_setopt) multiSetopt = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
};

// Null (and a log line) when the library cannot be loaded: every request then fails.
const CurlLibrary* loadCurlLibrary() {
    // A new libcurl call needs a field in the table and a bind here. The string is looked up by
    // name, so the compiler cannot notice one that differs from the field's type.
    return lateTable<CurlLibrary>("libcurl.so.4", "[web]", [](LateLibrary& library, CurlLibrary& table) {
        library.bind(table.easyCleanup, "curl_easy_cleanup");
        library.bind(table.easyGetinfo, "curl_easy_getinfo");
        library.bind(table.easyInit, "curl_easy_init");
        library.bind(table.easySetopt, "curl_easy_setopt");
        library.bind(table.easyStrerror, "curl_easy_strerror");
        library.bind(table.free, "curl_free");
        library.bind(table.globalInit, "curl_global_init");
        library.bind(table.multiAddHandle, "curl_multi_add_handle");
        library.bind(table.multiCleanup, "curl_multi_cleanup");
        library.bind(table.multiInfoRead, "curl_multi_info_read");
        library.bind(table.multiInit, "curl_multi_init");
        library.bind(table.multiPerform, "curl_multi_perform");
        library.bind(table.multiPoll, "curl_multi_poll");
        library.bind(table.multiRemoveHandle, "curl_multi_remove_handle");
        library.bind(table.multiSetopt, "curl_multi_setopt");
        library.bind(table.slistAppend, "curl_slist_append");
        library.bind(table.slistFreeAll, "curl_slist_free_all");
        library.bind(table.url, "curl_url");
        library.bind(table.urlCleanup, "curl_url_cleanup");
        library.bind(table.urlGet, "curl_url_get");
        library.bind(table.urlSet, "curl_url_set");
    });
}

// Only called once the client has its multi handle, which needed the library.
const CurlLibrary& curl() { return *loadCurlLibrary(); }

}  // namespace

// One request across all its redirect legs. libcurl holds raw pointers to this object and to its
// buffers while a leg runs, so it is kept behind a unique_ptr and must not move or die before its
// easy handle is destroyed.
struct WebClient::Transfer {
    WebHandle handle = 0;
    CURL* easy = nullptr;
    WebCallback callback;
    std::string url;  // of the current leg
    WebOptions options;
    bool allowHttp = false;
    // Set once in start() and kept across redirects, so each leg only gets the time the earlier
    // ones left.
    std::chrono::steady_clock::time_point deadline;
    int redirects = 0;
    Bytes body;
    bool overCap = false;
    bool post = false;
    // libcurl does not copy a body given as CURLOPT_POSTFIELDS, so this must stay unchanged while
    // a leg is running.
    std::string postBody;
    // Owned here and passed again to the easy handle of each leg.
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Frees only the header list. The easy handle must already be gone through destroyEasy(),
    // which needs the multi handle that a Transfer does not have.
    ~Transfer() {
        if (headers) curl().slistFreeAll(headers);
    }
};

namespace {

CURLM* asMulti(void* p) { return static_cast<CURLM*>(p); }

// Lower-case scheme of an address ("" when it has none).
std::string schemeOf(std::string_view url) {
    const auto end = url.find("://");
    if (end == std::string_view::npos) return {};
    std::string scheme(url.substr(0, end));
    // The cast to unsigned char is needed because tolower() is undefined for negative values,
    // which bytes above 127 can be in a plain char.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// libcurl wants an easy handle taken off its multi handle before it is cleaned up. A null handle
// is accepted because a redirect leg that failed to launch leaves none.
void destroyEasy(CURLM* multi, CURL* easy) {
    if (!easy) return;
    curl().multiRemoveHandle(multi, easy);
    curl().easyCleanup(easy);
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct Address {
    std::string scheme;
    std::string host;
};

// Scheme and host of an absolute address, as libcurl reads it; nothing when it cannot.
std::optional<Address> addressOf(std::string_view url) {
    CURLU* u = curl().url();
    if (!u) return std::nullopt;
    const std::string text(url);
    std::optional<Address> out;
    char* scheme = nullptr;
    char* host = nullptr;
    // CURLU_NON_SUPPORT_SCHEME lets addresses with schemes libcurl cannot fetch be parsed too, so
    // redirectRefusal() can name the scheme it refuses.
    if (curl().urlSet(u, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl().urlGet(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl().urlGet(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && scheme && host && *host)
        out = Address{lower(scheme), lower(host)};
    // The two strings were allocated by libcurl and must go back through its own free. Either may
    // still be null when the chain above stopped early, which curl_free accepts.
    curl().free(scheme);
    curl().free(host);
    curl().urlCleanup(u);
    return out;
}

// Other 3xx replies, such as 304, are not followed and end as an "HTTP status" error.
bool isRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

// Called by libcurl from inside multiPerform() for each piece of the body. A reply of exactly
// maxBytes still fits: with a cap of 1000 and 900 bytes stored, a piece of 100 is kept and one of
// 101 sets overCap, which harvest() uses to word the error.
std::size_t WebClient::writeReply(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<WebClient::Transfer*>(user);
    const std::size_t len = size * count;
    if (t->body.size() + len > t->options.maxBytes) {
        t->overCap = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.insert(t->body.end(), reinterpret_cast<const std::uint8_t*>(data),
                   reinterpret_cast<const std::uint8_t*>(data) + len);
    return len;
}

WebClient::WebClient() : allowHttp_(buildsettings::kAllowHttp) {
    userAgent_ = std::string(buildsettings::kAppId) + "/" + buildsettings::kAppVersion;
    // Leaves multi_ null, which start() checks before anything else touches libcurl.
    if (!loadCurlLibrary()) return;
    // The global setup belongs to the process, not to one client, so further clients skip it. It
    // has to come before the first multi handle is made.
    static std::once_flag once;
    std::call_once(once, [] { curl().globalInit(CURL_GLOBAL_DEFAULT); });
    multi_ = curl().multiInit();
    // Like a browser: a few connections per host, the rest queue and reuse them.
    if (multi_) curl().multiSetopt(asMulti(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
}

// Each easy handle leaves the multi handle before that is cleaned up. Requests still pending are
// dropped without calling their callbacks.
WebClient::~WebClient() {
    for (auto& [handle, t] : transfers_) destroyEasy(asMulti(multi_), t->easy);
    transfers_.clear();
    ready_.clear();
    if (multi_) curl().multiCleanup(asMulti(multi_));
}

WebClient& WebClient::instance() {
    static WebClient client;
    return client;
}

WebHandle WebClient::get(std::string_view url, WebCallback callback, const WebOptions& options) {
    return start(url, nullptr, std::move(callback), options);
}

WebHandle WebClient::post(std::string_view url, const FormFields& fields, WebCallback callback,
                          const WebOptions& options) {
    return start(url, &fields, std::move(callback), options);
}

WebHandle WebClient::loadBytes(std::string_view url, WebCallback callback, const WebOptions& options) {
    return start(url, nullptr, std::move(callback), options);
}

// Queues a failed result with status 0 instead of calling back here, because the caller does not
// have the handle yet.
void WebClient::fail(WebHandle handle, WebCallback callback, std::string error) {
    WebResult result;
    result.error = std::move(error);
    ready_.push_back(Ready{nextSeq_++, handle, std::move(callback), std::move(result)});
}

// Every path returns a fresh non-zero handle, refused requests included, so a caller learns of a
// failure only through its callback.
WebHandle WebClient::start(std::string_view url, const FormFields* fields, WebCallback callback,
                           const WebOptions& options) {
    const WebHandle handle = nextHandle_++;
    const std::string scheme = schemeOf(url);
    if (scheme != "https" && !(scheme == "http" && allowHttp_)) {
        fail(handle, std::move(callback), "address not allowed: " + std::string(url));
        return handle;
    }
    if (!multi_) {
        fail(handle, std::move(callback), "no web client (libcurl could not be loaded)");
        return handle;
    }

    auto t = std::make_unique<Transfer>();
    t->handle = handle;
    t->callback = std::move(callback);
    t->url = std::string(url);
    t->options = options;
    // Copied for the life of the request: a later setAllowHttp() does not change which redirects
    // this one may follow.
    t->allowHttp = allowHttp_;
    // A timeout of zero or less becomes 1 ms rather than no limit.
    t->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(1, options.timeoutMs));
    // No "Expect: 100-continue" round trip before a form body.
    t->headers = curl().slistAppend(nullptr, "Expect:");
    if (fields) {
        t->post = true;
        t->postBody = UrlBuilder::encodeForm(*fields);
    }
    // The Transfer is stored only once it is running. Moving the unique_ptr into the map leaves
    // the object in place, so the pointers launch() gave to libcurl stay valid.
    if (!launch(*t)) {
        fail(handle, std::move(t->callback), "could not start a request");
        return handle;
    }
    transfers_.emplace(handle, std::move(t));
    return handle;
}

// Used for the first leg and for each redirect. Whenever it returns false, t.easy is null and
// nothing of this leg is left in the multi handle.
bool WebClient::launch(Transfer& t) {
    t.easy = curl().easyInit();
    if (!t.easy) return false;
    CURL* e = t.easy;
    t.errorBuffer[0] = '\0';
    const char* protocols = t.allowHttp ? "http,https" : "https";
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - std::chrono::steady_clock::now());
    curl().easySetopt(e, CURLOPT_URL, t.url.c_str());
    // Lets harvest() get from a finished easy handle back to its Transfer.
    curl().easySetopt(e, CURLOPT_PRIVATE, &t);
    curl().easySetopt(e, CURLOPT_WRITEFUNCTION, writeReply);
    curl().easySetopt(e, CURLOPT_WRITEDATA, &t);
    curl().easySetopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl().easySetopt(e, CURLOPT_NOSIGNAL, 1L);
    // With 15000 ms allowed and 4000 used by the first leg, the second gets about 11000. The floor
    // of 1 matters because libcurl reads 0 as no timeout.
    curl().easySetopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(1, left.count())));
    // Redirects are vetted and followed here (follow()), never by libcurl on its own.
    curl().easySetopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl().easySetopt(e, CURLOPT_PROTOCOLS_STR, protocols);
    curl().easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl().easySetopt(e, CURLOPT_USERAGENT, userAgent_.c_str());
    curl().easySetopt(e, CURLOPT_ACCEPT_ENCODING, "");
    // Can stop a reply early when the server states its length; writeReply() enforces the same cap
    // on the bytes that really arrive.
    curl().easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBytes));
    curl().easySetopt(e, CURLOPT_HTTPHEADER, t.headers);
    if (t.post) {
        curl().easySetopt(e, CURLOPT_POST, 1L);
        // The explicit size saves libcurl from measuring the body with strlen().
        curl().easySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
        curl().easySetopt(e, CURLOPT_POSTFIELDS, t.postBody.c_str());
    }
    // The handle never joined the multi handle here, so it is cleaned up directly instead of
    // through destroyEasy().
    if (curl().multiAddHandle(asMulti(multi_), e) != CURLM_OK) {
        curl().easyCleanup(e);
        t.easy = nullptr;
        return false;
    }
    return true;
}

std::optional<std::string> WebClient::redirectRefusal(std::string_view from, std::string_view to,
                                                      const WebOptions& options, bool allowHttp) {
    const auto source = addressOf(from);
    const auto target = addressOf(to);
    if (!source || !target) return "redirect to an unreadable address";
    const bool secure = target->scheme == "https";
    const bool plainAllowed = target->scheme == "http" && allowHttp && source->scheme == "http";
    if (!secure && !plainAllowed) return "redirect to a " + target->scheme + " address refused";
    if (target->host == source->host) return std::nullopt;
    for (const std::string& host : options.redirectHosts)
        if (lower(host) == target->host) return std::nullopt;
    return "redirect to another host refused: " + target->host;
}

// All the refusals come before the old leg is torn down, so that harvest() can still report the
// body of the redirect reply.
std::optional<std::string> WebClient::follow(Transfer& t, long status) {
    char* location = nullptr;
    curl().easyGetinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    // Copied because the string belongs to the easy handle, which is destroyed below.
    const std::string next = location ? location : "";
    // With maxRedirects at 3, the count is 0, 1 and 2 for the redirects that are followed, and the
    // fourth is refused. A limit of 0 refuses the first.
    if (t.redirects >= t.options.maxRedirects)
        return "more than " + std::to_string(t.options.maxRedirects) + " redirects";
    if (auto refusal = redirectRefusal(t.url, next, t.options, t.allowHttp)) return refusal;
    if (std::chrono::steady_clock::now() >= t.deadline)
        return "timed out after " + std::to_string(t.options.timeoutMs) + " ms";
    // The old handle has to go before the url, body and form data it was working with are changed.
    destroyEasy(asMulti(multi_), t.easy);
    t.easy = nullptr;
    ++t.redirects;
    t.url = next;
    t.body.clear();
    t.overCap = false;
    // As browsers do: a form posted to a moved address is fetched there; 307 and 308 keep the post.
    if (status == 303 || ((status == 301 || status == 302) && t.post)) {
        t.post = false;
        t.postBody.clear();
    }
    if (!launch(t)) return "could not follow a redirect";
    return std::nullopt;
}

bool WebClient::cancel(WebHandle handle) {
    if (auto it = transfers_.find(handle); it != transfers_.end()) {
        // The handle goes first, since libcurl still points into the Transfer that erase()
        // destroys.
        destroyEasy(asMulti(multi_), it->second->easy);
        transfers_.erase(it);
        return true;
    }
    // The reply is in but not delivered yet, and dropping the entry keeps its callback from
    // running. A request whose callback is already running has left the queue, so cancelling it
    // answers false.
    auto it = std::find_if(ready_.begin(), ready_.end(), [&](const Ready& r) { return r.handle == handle; });
    if (it == ready_.end()) return false;
    ready_.erase(it);
    return true;
}

void WebClient::cancelAll() {
    for (auto& [handle, t] : transfers_) destroyEasy(asMulti(multi_), t->easy);
    transfers_.clear();
    ready_.clear();
}

bool WebClient::isPending(WebHandle handle) const {
    if (transfers_.count(handle)) return true;
    return std::any_of(ready_.begin(), ready_.end(), [&](const Ready& r) { return r.handle == handle; });
}

void WebClient::pump() {
    // A callback that pumps again gets nothing: the outer pump is still delivering.
    if (delivering_) return;
    // Driving first lets a request that finishes in this call be delivered by the same pump.
    drive();
    deliver();
}

void WebClient::drive() {
    // Also keeps curl() from being reached without the library, as transfers_ only gets entries
    // when multi_ exists.
    if (transfers_.empty()) return;
    int running = 0;
    curl().multiPerform(asMulti(multi_), &running);
    harvest();
}

// Empties libcurl's queue of finished transfers. Each one either starts its next redirect leg and
// stays in transfers_, or moves to ready_ with its result.
void WebClient::harvest() {
    int left = 0;
    while (CURLMsg* msg = curl().multiInfoRead(asMulti(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // The handle and result code are copied out now because the message is no longer valid
        // once its easy handle is removed.
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        Transfer* t = nullptr;
        curl().easyGetinfo(easy, CURLINFO_PRIVATE, &t);
        if (!t) continue;

        long status = 0;
        curl().easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        WebResult result;
        result.status = static_cast<int>(status);
        char* location = nullptr;
        // libcurl gives the target as an absolute address even when the Location header was
        // relative. A redirect status without a target leaves this null and is reported as a plain
        // HTTP status error.
        if (code == CURLE_OK && isRedirectStatus(status)) curl().easyGetinfo(easy, CURLINFO_REDIRECT_URL, &location);
        if (location) {
            auto refusal = follow(*t, status);
            if (!refusal) continue;  // the next leg is running
            result.body = std::move(t->body);
            result.error = *refusal;
        } else if (code == CURLE_OK) {
            result.body = std::move(t->body);
            result.ok = status >= 200 && status < 300;
            if (!result.ok) result.error = "HTTP status " + std::to_string(status);
        } else if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
            result.error = "reply larger than " + std::to_string(t->options.maxBytes) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            result.error = "timed out after " + std::to_string(t->options.timeoutMs) + " ms";
        } else if (t->errorBuffer[0] != '\0') {
            result.error = t->errorBuffer;
        } else {
            result.error = curl().easyStrerror(code);
        }

        // Both are taken out first, since erasing the entry destroys the Transfer.
        const WebHandle handle = t->handle;
        WebCallback callback = std::move(t->callback);
        // A redirect that could not be started has already let its handle go.
        destroyEasy(asMulti(multi_), t->easy);
        transfers_.erase(handle);
        ready_.push_back(Ready{nextSeq_++, handle, std::move(callback), std::move(result)});
    }
}

void WebClient::deliver() {
    if (ready_.empty()) return;
    delivering_ = true;
    // Results queued by the callbacks themselves (a request refused at once) wait for the next pump.
    const std::uint64_t last = nextSeq_ - 1;
    while (!ready_.empty() && ready_.front().seq <= last) {
        // Taken off the queue before the call, so the callback can start, cancel or cancelAll()
        // without touching the entry being delivered.
        Ready item = std::move(ready_.front());
        ready_.pop_front();
        // An exception that escaped would skip the remaining results and leave delivering_ set,
        // after which pump() would do nothing.
        try {
            if (item.callback) item.callback(item.result);
        } catch (const std::exception& e) {
            log(std::string("[WebClient] error in a reply handler: ") + e.what());
        } catch (...) {
            log("[WebClient] error in a reply handler");
        }
    }
    delivering_ = false;
}

// Returns at once when no transfer is running; otherwise it sleeps until there is network activity
// or maxMs has passed, with a minimum of 1 ms.
bool WebClient::waitForNetwork(int maxMs) {
    if (transfers_.empty()) return true;
    int fds = 0;
    return curl().multiPoll(asMulti(multi_), nullptr, 0, std::max(1, maxMs), &fds) == CURLM_OK;
}

// Pumps before looking at the clock, so even a maxMs of 0 gives one full pump. Waits are cut into
// slices of at most 20 ms, and never run longer than the time left, apart from the 1 ms minimum.
bool WebClient::pumpUntilIdle(int maxMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    for (;;) {
        pump();
        if (pendingCount() == 0) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        waitForNetwork(static_cast<int>(std::min<long long>(left, 20)));
    }
}

// Uses drive() alone, so finished results stay in ready_ and can still be cancelled. True
// therefore means that no transfer is running, not that pendingCount() is zero.
bool WebClient::settleUntilIdle(int maxMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    for (;;) {
        drive();
        if (transfers_.empty()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        waitForNetwork(static_cast<int>(std::min<long long>(left, 20)));
    }
}

}  // namespace engine
