/*
 * Settles the advertiser identifier once per instance and announces the outcome through a
 * dispatcher that outlives the instance. loadIDFA() branches on the authorisation status: it
 * either reports no identifier, asks the system prompt, or calls fetch(), whose answer lands in
 * onIdentifier(). Some branches dispatch before loadIDFA() returns, so listeners must be added
 * beforehand. Service callbacks carry a weak alive flag and do nothing once the instance is gone.
 */
#include "src/consent/AdId.h"

#include <stdexcept>

#include "engine/anim/Timer.h"
#include "engine/anim/TimerEvent.h"
#include "engine/core/Log.h"
#include "src/consent/BootUp.h"
#include "src/privacy/PrivacyPolicy.h"

namespace {
std::shared_ptr<AdId>& slot() {
    static std::shared_ptr<AdId> one;
    return one;
}
// A missing value counts the same as 0.
bool nonZero(std::string_view name) {
    const auto v = PrivacyPolicy::INS().getGlobalValue(name);
    return !v.isNull() && v.toNumber() != 0;
}
}  // namespace

void AdId::init() {
    if (slot()) return;
    // Token is private, so outside code cannot make one, while the constructor stays public for
    // make_shared.
    static const Token token;
    slot() = std::make_shared<AdId>(&token);
    slot()->log_trace("AdId called Constructor");
}

const std::shared_ptr<AdId>& AdId::instance() {
    if (!slot()) throw std::logic_error("Call init method first");
    return slot();
}

bool AdId::exists() { return static_cast<bool>(slot()); }

AdId::AdId(const Token* token) {
    if (!token) throw std::logic_error("Instantiate with init() first");
}

AdId::~AdId() {
    *alive_ = false;
    if (timer_) timer_->stop();
}

void AdId::resetForTests() {
    slot().reset();
    // The dispatcher is static, so its listeners would otherwise carry over into the next
    // instance.
    dispatcher().removeAllEventListeners();
}

bool AdId::isSupported() { return IAdvertiserId::current().isSupported(); }

engine::EventDispatcher& AdId::dispatcher() {
    static auto one = std::make_shared<engine::EventDispatcher>();
    return *one;
}

void AdId::log_trace(const std::string& text) const { engine::log("[AdId] " + text); }

bool AdId::waiting() const { return timer_ && timer_->running(); }

void AdId::noIdentifier() {
    id_.reset();
    // This is the limit-ad-tracking flag, so true means tracking is limited.
    trackingEnabled_ = true;
    engine::Event event(IDFA_RECEIVED);
    dispatcher().dispatchEvent(event);
}

// The prompt needs iOS, at least one of the two skip values, and for a child also int_ask_idfa.
// With int_skip_fundingchoice 1, isCoppa() true and int_ask_idfa 0 the answer is false, and
// loadIDFA() reports no identifier without asking.
bool AdId::promptAllowed() const {
    const auto& boot = BootUp::instance();
    if (boot->os() != std::optional<std::string>("IOS")) return false;
    if (!nonZero("int_skip_fundingchoice") && !nonZero("int_skip_fundingchoice_idfa_form")) return false;
    const bool child = boot->isCoppaEU() || boot->isCoppa() || boot->isCoppaWR();
    return !child || nonZero("int_ask_idfa");
}

void AdId::fetch(bool bounded) {
    std::weak_ptr<bool> alive = alive_;
    IAdvertiserId::current().getAdvertisingId([this, alive](const std::optional<std::string>& id, bool limit) {
        if (alive.expired() || !*alive.lock()) return;
        onIdentifier(id, limit);
    });
    if (!bounded) return;
    // 5 ticks of 1000 ms give the service 5 seconds. An identifier does not stop the timer, so
    // waiting() can stay true after it arrived; onTimerComplete() then finds id_ set and stays
    // quiet.
    timer_ = std::make_shared<engine::Timer>(WAIT_TICK_MS, WAIT_TICKS);
    timer_->addEventListener(engine::TimerEvent::TIMER_COMPLETE, this, &AdId::onTimerComplete);
    timer_->start();
}

void AdId::loadIDFA() {
    if (loaded_) return;
    // Set before any dispatch, so a listener calling loadIDFA() again starts no second run.
    loaded_ = true;
    auto& service = IAdvertiserId::current();
    if (!service.isSupported()) {
        log_trace("IDFA not supported");
        noIdentifier();
        return;
    }
    log_trace("IDFA is supported");
    log_trace("IDFA Supported: true");
    log_trace("IDFA Version:   " + service.version());
    const auto status = service.authorisationStatus();
    log_trace(std::string("IDFA Authorisation Status : ") + toText(status));
    switch (status) {
        case TrackingAuthorisation::NOT_DETERMINED: {
            log_trace("rackingAuthorisationStatus.NOT_DETERMINED");
            if (!promptAllowed()) {
                noIdentifier();
                return;
            }
            log_trace("Ask For Authorization we skip funding choice");
            std::weak_ptr<bool> alive = alive_;
            service.requestAuthorisation([this, alive](TrackingAuthorisation answer) {
                if (alive.expired() || !*alive.lock()) return;
                log_trace(std::string("Authorization received : ") + toText(answer));
                // Restricted is fetched just like authorised, here without the time limit; any
                // other answer ends with no identifier.
                if (answer == TrackingAuthorisation::AUTHORISED || answer == TrackingAuthorisation::RESTRICTED)
                    fetch(false);
                else
                    noIdentifier();
            });
            return;
        }
        case TrackingAuthorisation::AUTHORISED:
            log_trace("authorised status here");
            fetch(true);
            log_trace("wait for idfa complete");
            return;
        case TrackingAuthorisation::DENIED:
            noIdentifier();
            return;
        case TrackingAuthorisation::RESTRICTED:
            fetch(false);
            return;
    }
}

// An answer arriving after the wait ran out is still stored and dispatched, so listeners can hear
// IDFA_RECEIVED a second time.
void AdId::onIdentifier(const std::optional<std::string>& id, bool limitAdTracking) {
    engine::log("identifier: " + id.value_or("null"));
    engine::log(std::string("limit ad tracking: ") + (limitAdTracking ? "true" : "false"));
    id_ = id;
    trackingEnabled_ = limitAdTracking;
    engine::Event event(IDFA_RECEIVED);
    dispatcher().dispatchEvent(event);
}

void AdId::onTimerComplete(engine::Event&) {
    log_trace("Timer stopped");
    if (id_) return;  // the identifier came first
    log_trace("Timer triggered, IDFA is still NULL FORCE DISPATCH event");
    noIdentifier();
}
