/*
 * Keeps one bridge object in a static slot and routes its calls either to a native context or to
 * built-in answers. The installed factory decides which when service() first makes the instance; a
 * factory set later has no effect until that instance is gone. Status texts travel the other way:
 * onStatus turns them into events for the listeners registered here. After dispose() the next
 * service() call makes a new instance.
 */
#include "src/tallybrook/extension/Tallybrook.h"

#include <stdexcept>

#include "engine/core/Event.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/Json.h"
#include "src/tallybrook/extension/PackageManagerEvent.h"

namespace {
std::shared_ptr<Tallybrook>& instanceSlot() {
    static std::shared_ptr<Tallybrook> instance;
    return instance;
}
ExtensionContext::Factory& factorySlot() {
    static ExtensionContext::Factory factory;
    return factory;
}
}  // namespace

// Token is a private type, so outside code can only pass null and ends in a throw. The factory
// merely selects which message is thrown.
Tallybrook::Tallybrook(const Token* token) : extensionId_(EXT_CONTEXT_ID) {
    if (!token) {
        if (factorySlot())
            throw std::runtime_error(
                "The singleton has already been created. Use Tallybrook.service to access the functionality");
        throw std::runtime_error(
            "The extension has already been created. Use ExtensionClass.service to access the functionality of the "
            "class");
    }
}

Tallybrook::~Tallybrook() {
    if (context_) context_->setStatusListener({});
}

Tallybrook& Tallybrook::service() {
    auto& slot = instanceSlot();
    if (slot) return *slot;
    static const Token token;
    auto made = std::make_shared<Tallybrook>(&token);
    if (auto& factory = factorySlot()) {
        std::shared_ptr<ExtensionContext> context;
        try {
            // A throwing factory and one that answers null are treated alike, and both end in the
            // error below.
            context = factory(EXT_CONTEXT_ID);
        } catch (const std::exception&) {
            context = nullptr;
        }
        if (!context) throw std::runtime_error("The native extension context could not be created");
        made->context_ = std::move(context);
        // A raw pointer, since a shared one held by the context's listener would form a cycle with
        // context_. It stays valid because the destructor and dispose() both clear the listener.
        Tallybrook* raw = made.get();
        made->context_->setStatusListener(
            [raw](const std::string& code, const std::string& level) { raw->onStatus(code, level); });
    }
    // Stored only after the context has opened, so a failure above leaves the slot empty and the
    // next call tries again.
    slot = std::move(made);
    return *slot;
}

void Tallybrook::init(const std::string&) { service(); }

bool Tallybrook::isSupported() {
    Tallybrook& s = service();
    if (!s.context_) return true;
    return s.context_->call("isSupported") == "true";
}

void Tallybrook::setContextFactory(ExtensionContext::Factory factory) { factorySlot() = std::move(factory); }

void Tallybrook::resetForTests() {
    // dispose() already empties the slot when it holds this instance; the factory must go as well,
    // or the next service() would open a native context again.
    if (auto& slot = instanceSlot()) slot->dispose();
    instanceSlot().reset();
    factorySlot() = nullptr;
}

bool Tallybrook::hasInstance() { return instanceSlot() != nullptr; }

// The bridge's own version, which depends only on whether a context is open; nativeVersion() asks
// the native side.
std::string Tallybrook::version() const { return context_ ? VERSION_NATIVE : VERSION_DEFAULT_VARIANT; }

std::string Tallybrook::nativeVersion() const {
    if (!context_) return VERSION_DEFAULT;
    try {
        return context_->call("version");
    } catch (const std::exception&) {
        return VERSION_DEFAULT;
    }
}

std::string Tallybrook::implementation() const {
    if (!context_) return "default";
    try {
        return context_->call("implementation");
    } catch (const std::exception&) {
        return IMPLEMENTATION_DEFAULT;
    }
}

std::string Tallybrook::uniqueId(const std::string& type) const {
    // A failing native call reaches the caller here, unlike in nativeVersion() and
    // implementation(), which fall back to a constant.
    if (context_) return context_->call("deviceUniqueId", {type});
    for (const auto& nic : engine::DeviceInfo::networkInterfaces())
        if (!nic.hardwareAddress.empty()) return nic.hardwareAddress;
    return "";
}

void Tallybrook::dispose() {
    if (context_) {
        // Cleared first, so that a status sent while the context closes does not reach this
        // object.
        context_->setStatusListener({});
        context_->dispose();
        context_.reset();
    }
    auto& slot = instanceSlot();
    if (slot.get() == this) slot.reset();  // may destroy this; nothing after it
}

engine::ListenerHandle Tallybrook::addEventListener(const std::string& type, engine::Listener fn, int priority,
                                                    bool useCapture, engine::ListenerKey key) {
    // The native side is asked on each such registration, before the local listener is added.
    if (context_ && type == PackageManagerEvent::PACKAGE_REMOVED) {
        try {
            context_->call("addEventListener", {type});
        } catch (const std::exception&) {
            // The native side may not report removals; listening still works for local dispatches.
        }
    }
    return engine::EventDispatcher::addEventListener(type, std::move(fn), priority, useCapture, key);
}

void Tallybrook::onStatus(const std::string& code, const std::string& level) {
    try {
        if (code == "extension:error") {
            engine::DataEvent<std::string> event(ERROR_EVENT, level);
            dispatchEvent(event);
        } else if (code == PackageManagerEvent::PACKAGE_REMOVED) {
            std::optional<std::string> name;
            // A level of {"packageName":"a.b"} gives the name "a.b". Text that does not parse, or
            // a name that is not text, leaves it empty, and the event is still sent.
            if (auto parsed = engine::parseJson(level))
                if (const engine::Value* v = parsed->find("packageName"); v && v->isText()) name = v->asText();
            PackageManagerEvent event(PackageManagerEvent::PACKAGE_REMOVED, name);
            dispatchEvent(event);
        }
    } catch (...) {
        // A status event that cannot be handled is dropped.
    }
}
