#include "PublisherSim.h"

#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "SimContent.h"
#include "SimPictures.h"

namespace pubsim {

namespace {

// The steady clock has no meaningful zero, so only differences count: timeMs is this value less
// startedAt_, and a change of the wall clock cannot bend it.
double steadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The -1 for a character that is no hex digit is how decode recognises a malformed escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Query text keeps "+" as it is; form bodies read it as a space.
std::string decode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must exist: in "%4" the index i + 2 equals the size, so the percent sign is
        // copied as it stands. "%41" gives 4 * 16 + 1 = 65, the letter A.
        if (c == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        // A malformed escape loses nothing: its percent sign lands here and the characters after
        // it are read on their own, so "%zz" stays "%zz".
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

// Splits at the separators first and decodes afterwards, so an escaped "&" or "=" stays inside its
// value. "a=1&&b" gives a with "1" and b with an empty value; the empty piece between the
// ampersands is dropped. The multimap keeps repeated keys.
std::multimap<std::string, std::string> parsePairs(std::string_view text, bool plusIsSpace) {
    std::multimap<std::string, std::string> pairs;
    while (!text.empty()) {
        const auto amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        if (!pair.empty()) {
            // Only the first "=" separates, so "to=/redirect?n=1" keeps "/redirect?n=1" whole as
            // its value.
            const auto eq = pair.find('=');
            pairs.emplace(decode(pair.substr(0, eq), plusIsSpace),
                          eq == std::string_view::npos ? std::string() : decode(pair.substr(eq + 1), plusIsSpace));
        }
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
    return pairs;
}

// An absent key and a key sent with an empty value both give an empty string; hasParam and
// hasField tell them apart.
std::string first(const std::multimap<std::string, std::string>& pairs, const std::string& key) {
    const auto it = pairs.find(key);
    return it == pairs.end() ? std::string() : it->second;
}

// The result is the key for failures, counts and normalReply alike. "/index.php?r=campaign/view"
// gives "campaign/view", while an unlisted path just loses its slash, so "/other" becomes "other"
// and ends in normalReply's 404.
std::string routeOf(const std::string& path, const std::multimap<std::string, std::string>& params) {
    if (path == "/index.php") {
        const std::string r = first(params, "r");
        return r.empty() ? "index" : r;
    }
    // The presence of application_id decides, even with an empty value: with it the client asks
    // for the description, without it the query is a report.
    if (path == "/consent.php") return params.count("application_id") ? "consent" : "consent/report";
    if (path == "/privacy.mobile.html") return "privacy";
    if (path.rfind("/images/uploads/", 0) == 0) return "images";
    if (path == "/redirect") return "redirect";
    // The empty case is kept apart because substr(1) throws on an empty string.
    return path.empty() ? path : path.substr(1);
}

// Closes the server side of the connection that carries a request, before any
// reply byte: the client sees the connection dropped. Found by its two ports.
bool dropConnection(int localPort, int remotePort) {
    // The handler is given the request but not its socket, so the process's own descriptors are
    // searched for it.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return false;
    bool dropped = false;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are not numbers.
        if (end == entry->d_name || *end != '\0') continue;
        sockaddr_in self{}, peer{};
        socklen_t len = sizeof(self);
        // Fails for descriptors that are not sockets, such as open files and the directory being
        // read.
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&self), &len) != 0) continue;
        // The local port alone is not enough, as every connection the server accepted shares it;
        // the peer's port below picks out one. A client in this same process has the two ports the
        // other way round, so its end is not taken by mistake.
        if (self.sin_family != AF_INET || ntohs(self.sin_port) != localPort) continue;
        len = sizeof(peer);
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &len) != 0) continue;
        if (ntohs(peer.sin_port) != remotePort) continue;
        // Shuts the connection down without closing the descriptor, which still belongs to the
        // HTTP server. Closing it here would free the number for reuse while the server still
        // means to close it.
        shutdown(static_cast<int>(fd), SHUT_RDWR);
        dropped = true;
        break;
    }
    closedir(dir);
    return dropped;
}

const char* kErrorPage =
    "<!DOCTYPE html><html><head><title>500 Internal Server Error</title></head>"
    "<body><h1>Internal Server Error</h1><p>The server could not complete your request.</p></body></html>";

const char* kMaintenancePage =
    "<!DOCTYPE html><html><head><title>Maintenance</title></head>"
    "<body><h1>We will be back soon</h1><p>The service is down for maintenance.</p></body></html>";

// A sign-in page such as a captive portal serves for every address; its script holds
// braces, colons and apostrophes as a description does.
const char* kPortalPage =
    "<!DOCTYPE html><html><head><title>Sign in to Guest Wi-Fi</title>"
    "<script>var portal = { next:'/login', retry:'30' };</script></head>"
    "<body><form action='/login' method='post'><p>Welcome! Accept the terms to go online.</p>"
    "<input type='checkbox' name='terms'> I accept <button type='submit'>Connect</button></form></body></html>";

}  // namespace

std::string RecordedRequest::param(const std::string& key) const { return first(params, key); }
std::string RecordedRequest::field(const std::string& key) const { return first(form, key); }

// Splits at the first colon: "slow:250" gives Slow with delayMs 250. An unknown name gives
// nullopt. The times field keeps its default of -1, so a caller that wants a limited number of
// failures sets it afterwards.
std::optional<Failure> parseFailure(std::string_view mode) {
    Failure f;
    const auto colon = mode.find(':');
    const std::string_view name = mode.substr(0, colon);
    const std::string arg = colon == std::string_view::npos ? std::string() : std::string(mode.substr(colon + 1));
    // The modes that take no argument.
    static constexpr std::pair<std::string_view, FailMode> plain[] = {
        {"refuse", FailMode::Refuse},   {"500", FailMode::Status500}, {"truncated", FailMode::Truncated},
        {"notjson", FailMode::NotJson}, {"portal", FailMode::Portal}, {"empty", FailMode::Empty},
        {"cut", FailMode::Cut}};
    for (const auto& [word, plainMode] : plain) {
        if (name != word) continue;
        f.mode = plainMode;
        return f;
    }
    if (name == "timeout" || name == "hold") {
        f.mode = FailMode::Hold;
        // Without an argument delayMs stays 0, which the handler takes as a wait with no time
        // limit.
        if (!arg.empty()) f.delayMs = std::atoi(arg.c_str());
    } else if (name == "oversized") {
        f.mode = FailMode::Oversized;
        if (!arg.empty()) f.size = static_cast<std::size_t>(std::strtoull(arg.c_str(), nullptr, 10));
    } else if (name == "bomb") {
        f.mode = FailMode::Bomb;
    } else if (name == "slow") {
        f.mode = FailMode::Slow;
        // Slow needs a default of its own, since a delay of 0 would not slow the reply at all.
        f.delayMs = arg.empty() ? 1000 : std::atoi(arg.c_str());
    } else {
        return std::nullopt;
    }
    return f;
}

// Defined here so that the header need not include httplib. As a nested type it may reach the
// simulator's private members, which handle() relies on.
struct PublisherSim::Server {
    httplib::Server http;

    static void handle(PublisherSim& sim, const httplib::Request& req, httplib::Response& res) {
        RecordedRequest rec;
        rec.method = req.method;
        rec.path = req.path;
        const auto q = req.target.find('?');
        rec.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
        rec.params = parsePairs(rec.query, false);
        rec.body = req.body;
        // Any POST body is read as a form, whatever its content type; the raw text stays available
        // in body.
        if (req.method == "POST") rec.form = parsePairs(req.body, true);
        rec.route = routeOf(rec.path, rec.params);

        std::function<void(const RecordedRequest&)> observer;
        // A held reply waits for a release that comes after the request was recorded, even
        // when the release comes before this handler reaches its wait.
        std::uint64_t releasedAtRecord = 0;
        {
            std::lock_guard lock(sim.mutex_);
            releasedAtRecord = sim.releaseCount_;
            rec.timeMs = steadyMs() - sim.startedAt_;
            // Stores a copy, because rec is still needed below for the observer and the reply.
            sim.requests_.push_back(rec);
            observer = sim.observer_;
        }
        sim.changed_.notify_all();
        // Called without the lock, so the observer may call the simulator's own methods; mutex_ is
        // not recursive and would deadlock. It runs before takeFailure, so a failure it sets for
        // this route already applies to this request.
        if (observer) observer(rec);

        const std::optional<Failure> failure = sim.takeFailure(rec.route);
        const FailMode mode = failure ? failure->mode : FailMode::None;
        switch (mode) {
            case FailMode::Refuse:
                dropConnection(sim.port_, req.remote_port);
                // Reaches the client only if dropConnection found no socket to shut down.
                res.status = 503;
                return;
            case FailMode::Hold: {
                std::unique_lock lock(sim.mutex_);
                const std::uint64_t released = releasedAtRecord;
                // Compares with the count noted when the request was recorded. If that was 2 and
                // releaseHeld() makes it 3 before the wait begins, the condition is already true
                // and the reply goes out at once.
                auto done = [&] { return sim.stopping_ || sim.releaseCount_ != released; };
                if (failure->delayMs > 0) {
                    sim.changed_.wait_for(lock, std::chrono::milliseconds(failure->delayMs), done);
                } else {
                    sim.changed_.wait(lock, done);
                }
                break;
            }
            case FailMode::Slow: {
                std::unique_lock lock(sim.mutex_);
                // Only stop() cuts this delay short; releaseHeld() wakes the wait, but its
                // condition stays false.
                sim.changed_.wait_for(lock, std::chrono::milliseconds(failure->delayMs), [&] { return sim.stopping_; });
                break;
            }
            case FailMode::Status500:
                res.status = 500;
                res.set_content(kErrorPage, "text/html; charset=utf-8");
                return;
            case FailMode::NotJson:
                res.status = 200;
                res.set_content(kMaintenancePage, "text/html; charset=utf-8");
                return;
            case FailMode::Portal:
                res.status = 200;
                res.set_content(kPortalPage, "text/html; charset=utf-8");
                return;
            case FailMode::Empty:
                res.status = 200;
                res.set_content("", "text/plain; charset=utf-8");
                return;
            case FailMode::Oversized: {
                std::string body(failure->size, ' ');
                // Leading spaces are legal in JSON, so the body is one valid empty object however
                // large it is: a size of 10 gives eight spaces and then "{}".
                if (body.size() >= 2) body.replace(body.size() - 2, 2, "{}");
                res.status = 200;
                res.set_content(std::move(body), "application/json");
                return;
            }
            case FailMode::Bomb: {
                Picture bomb = pictureBomb(rec.path);
                res.status = 200;
                res.set_content(std::move(bomb.bytes), bomb.contentType);
                return;
            }
            // None, Cut and Truncated pass through here: the last two need the usual reply first
            // and damage it further down.
            default:
                break;
        }

        Reply reply = sim.normalReply(rec);
        Rewrite rewrite;
        {
            std::lock_guard lock(sim.mutex_);
            rewrite = sim.rewrite_;
        }
        // Works on a copy of the function, outside the lock, for the same reason as the observer.
        // It comes before the cuts below, so they halve the rewritten body.
        if (rewrite) reply.body = rewrite(rec.route, std::move(reply.body));
        res.status = reply.status;
        if (!reply.location.empty()) res.set_header("Location", reply.location);
        // The length announced later is that of the shortened body: 7 bytes become 3, and the
        // client sees a complete reply with broken content.
        if (mode == FailMode::Cut) reply.body.resize(reply.body.size() / 2);
        if (mode == FailMode::Truncated && reply.body.size() >= 2) {
            // The provider runs after this function has returned, so the body is kept alive by a
            // shared pointer captured in the lambda.
            auto body = std::make_shared<std::string>(std::move(reply.body));
            res.set_content_provider(body->size(), reply.contentType,
                                     [body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         sink.write(body->data(), body->size() / 2);
                                         return false;  // closes the connection short of the announced length
                                     });
            return;
        }
        res.set_content(std::move(reply.body), reply.contentType);
    }
};

PublisherSim::PublisherSim() = default;

PublisherSim::~PublisherSim() { stop(); }

// Does nothing when a server already exists, even if another port is asked for. The new server
// stays local until it is bound, so a failed bind leaves the members untouched.
bool PublisherSim::start(int port) {
    if (server_) return true;
    auto server = std::make_unique<Server>();
    auto& http = server->http;
    // Each open connection keeps a thread while it idles in keep-alive, and held replies keep theirs.
    http.new_task_queue = [] { return new httplib::ThreadPool(24); };
    http.set_tcp_nodelay(true);  // no delayed-ACK stall between headers and body
    http.set_keep_alive_timeout(1);
    http.set_read_timeout(5);
    http.set_write_timeout(5);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { Server::handle(*this, req, res); };
    http.Get(".*", handler);
    http.Post(".*", handler);

    int bound = -1;
    if (port == 0) {
        bound = http.bind_to_any_port("127.0.0.1");
    } else if (http.bind_to_port("127.0.0.1", port)) {
        bound = port;
    }
    if (bound <= 0) return false;
    {
        std::lock_guard lock(mutex_);
        // Must be cleared for a start after a stop(), or held and slow replies would go out at
        // once. The record, the failures and the rotation counters carry over.
        stopping_ = false;
        startedAt_ = steadyMs();
    }
    port_ = bound;
    // Has to be set before the thread starts, because the thread reaches the server through this
    // member.
    server_ = std::move(server);
    thread_ = std::thread([this] {
        // A client that gave up makes the reply's write fail; that must not raise
        // SIGPIPE in the host process. The pool's threads inherit this mask.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        server_->http.listen_after_bind();
    });
    // stop() only works once the accept loop runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->http.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return server_->http.is_running();
}

// Can be called repeatedly, and the destructor calls it too. port_ is left as it was, so baseUrl()
// goes on naming the old port.
void PublisherSim::stop() {
    if (!server_) return;
    {
        std::lock_guard lock(mutex_);
        // Set before the server stops: a reply held without a limit would otherwise keep its pool
        // thread waiting, and the join below would never end. Setting it under the lock means that
        // a handler about to wait cannot miss it.
        stopping_ = true;
    }
    changed_.notify_all();
    server_->http.stop();
    if (thread_.joinable()) thread_.join();
    // Only after the join, as the accept thread uses the server until it ends. The null pointer is
    // also what lets start() run again.
    server_.reset();
}

bool PublisherSim::running() const { return server_ && server_->http.is_running(); }

std::string PublisherSim::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

// Replaces the route's earlier failure together with what was left of its count.
void PublisherSim::setFailure(const std::string& route, Failure failure) {
    std::lock_guard lock(mutex_);
    failures_[route] = failure;
}

// Removes only the entry under this exact name; a "*" failure then applies to the route again.
void PublisherSim::clearFailure(const std::string& route) {
    std::lock_guard lock(mutex_);
    failures_.erase(route);
}

void PublisherSim::clearFailures() {
    std::lock_guard lock(mutex_);
    failures_.clear();
}

void PublisherSim::releaseHeld() {
    {
        std::lock_guard lock(mutex_);
        // A counter rather than a flag, so a release frees the requests recorded so far and leaves
        // later ones to be held.
        ++releaseCount_;
    }
    changed_.notify_all();
}

// Finds the failure for one request and uses up one of its times. The route's own entry wins over
// "*", and an own entry with mode None shields the route from "*".
std::optional<Failure> PublisherSim::takeFailure(const std::string& route) {
    std::lock_guard lock(mutex_);
    auto it = failures_.find(route);
    if (it == failures_.end()) it = failures_.find("*");
    if (it == failures_.end() || it->second.mode == FailMode::None) return std::nullopt;
    Failure f = it->second;
    // With times at 2, the first request leaves 1, the second reaches 0 and erases the entry, and
    // the third is answered as usual. A negative count never runs down. A count on "*" is shared
    // by all the routes that fall back to it.
    if (it->second.times > 0 && --it->second.times == 0) failures_.erase(it);
    return f;
}

std::vector<RecordedRequest> PublisherSim::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> PublisherSim::requests(std::string_view route) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> out;
    for (const auto& r : requests_)
        if (r.route == route) out.push_back(r);
    return out;
}

std::size_t PublisherSim::count(std::string_view route) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& r : requests_)
        if (r.route == route) ++n;
    return n;
}

void PublisherSim::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

// Counts the whole record, including requests that came before the call, so a wait for new ones
// needs clearRequests() first or a higher n. Answers false when the time runs out.
bool PublisherSim::waitForRequests(std::string_view route, std::size_t n, int maxMs) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(maxMs), [&] {
        std::size_t seen = 0;
        for (const auto& r : requests_)
            if (r.route == route) ++seen;
        return seen >= n;
    });
}

std::map<std::string, std::string> PublisherSim::lastReport() const {
    std::lock_guard lock(mutex_);
    return lastReport_;
}

void PublisherSim::setConsentDescription(std::string text) {
    std::lock_guard lock(mutex_);
    description_ = std::move(text);
}

void PublisherSim::setAcceptedKeys(std::vector<std::string> keys) {
    std::lock_guard lock(mutex_);
    acceptedKeys_ = std::move(keys);
}

// A handler that has already copied the old observer may still call it after this returns, so
// whatever the old one captured must live on until such requests are done. The same holds for
// setRewrite.
void PublisherSim::setObserver(std::function<void(const RecordedRequest&)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void PublisherSim::setRewrite(Rewrite rewrite) {
    std::lock_guard lock(mutex_);
    rewrite_ = std::move(rewrite);
}

// Builds the undamaged reply for a route. It holds mutex_ for almost the whole call, as it reads
// the settings and advances the rotation counters, so nothing called from here may lock it again;
// baseUrl() does not.
PublisherSim::Reply PublisherSim::normalReply(const RecordedRequest& req) {
    const std::string base = baseUrl();
    Reply reply;
    const std::string& route = req.route;
    std::lock_guard lock(mutex_);

    if (route == "consent") {
        reply.body = description_.empty() ? consentDescription(req.param("os")) : description_;
        return reply;
    }
    if (route == "consent/report") {
        lastReport_.clear();
        // The map holds one value for each key, so if a key is repeated the last one sent wins.
        for (const auto& [k, v] : req.params) lastReport_[k] = v;
        reply.body = "ok";
        return reply;
    }
    if (route == "privacy") {
        reply.body = privacyPage();
        reply.contentType = "text/html; charset=utf-8";
        return reply;
    }
    if (route == "images") {
        // The route is "images" only when the path starts with this prefix, so substr stays in
        // range.
        const std::string name = req.path.substr(std::string_view("/images/uploads/").size());
        if (auto pic = pictureFor(name)) {
            reply.body = pic->bytes;
            reply.contentType = pic->contentType;
        } else {
            reply.status = 404;
            reply.body = "not found";
        }
        return reply;
    }
    if (route == "redirect") {
        const int n = std::atoi(req.param("n").c_str());
        const std::string to = req.param("to");
        const int code = req.hasParam("code") ? std::atoi(req.param("code").c_str()) : 302;
        // A target in "to" takes precedence over "n".
        if (!to.empty()) {
            reply.status = code;
            reply.location = to;
            reply.body = "moved";
        } else if (n > 0) {
            reply.status = code;
            // Each hop asks for one fewer and carries the status along: n=2 leads to n=1, then
            // n=0, which answers "arrived" after two redirects.
            reply.location = "/redirect?n=" + std::to_string(n - 1) + "&code=" + std::to_string(code);
            reply.body = "moved";
        } else {
            // Echoing the body shows whether the client kept the method and body across the
            // redirects.
            reply.body = req.method == "POST" ? "arrived with " + req.body : "arrived";
        }
        return reply;
    }

    reply.contentType = "application/json";
    if (route == "getAuth/index") {
        const std::string key = req.param("key");
        bool accepted = !key.empty();
        if (accepted && !acceptedKeys_.empty()) {
            accepted = std::find(acceptedKeys_.begin(), acceptedKeys_.end(), key) != acceptedKeys_.end();
        }
        // The rotation advances for a rejected key too, and is shared with "campaign/view": an
        // auth request that gets 0 makes the next banner set get 1.
        reply.body = authReply(base, accepted, masterId_, bannerRotation_++);
    } else if (route == "campaign/viewMoreapps") {
        reply.body = moreAppsReply(base);
    } else if (route == "campaign/view") {
        reply.body = bannerSetReply(base, bannerRotation_++);
    } else if (route == "sendData/interstitialImpression") {
        // Incremented before use, so the first impression gets 1, unlike the banner rotation,
        // which starts from 0.
        reply.body = interstitialImpressionReply(base, ++interstitialRotation_);
    } else if (route.rfind("sendData/", 0) == 0) {
        reply.body = reportReply();
    } else {
        reply.status = 404;
        reply.body = R"({"error":"unknown route"})";
    }
    return reply;
}

}  // namespace pubsim
