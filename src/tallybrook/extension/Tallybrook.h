#pragma once
// The bridge to the client's own device extension "com.tallybrook.Plugin", one instance
// made on first use. Where the system offers a native side (a context factory is
// installed) the calls go to it; elsewhere the default variant answers: supported,
// version "1", no native version, implementation "default", and as unique id the first
// non-empty hardware address of the network interfaces.
//
// Only init and uniqueId are used by the client; nothing it does depends on the answers.

#include <memory>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "src/tallybrook/extension/ExtensionContext.h"

class Tallybrook : public engine::EventDispatcher {
    struct Token {};

public:
    static constexpr const char* EXT_CONTEXT_ID = "com.tallybrook.Plugin";
    static constexpr const char* VERSION_NATIVE = "1.1.129";
    static constexpr const char* VERSION_DEFAULT_VARIANT = "1";
    static constexpr const char* VERSION_DEFAULT = "0";
    static constexpr const char* IMPLEMENTATION_DEFAULT = "unknown";
    static constexpr const char* VENDOR = "vendor";
    static constexpr const char* ERROR_EVENT = "error";

    // Throws unless made through service(), init() or isSupported().
    explicit Tallybrook(const Token* token = nullptr);
    ~Tallybrook() override;

    // The one instance, made on first use; throws "The native extension context could not
    // be created" when a native side exists but will not open (no instance remains then).
    static Tallybrook& service();
    static void init(const std::string& key = "");
    static bool isSupported();

    // How the native side is opened on this system; empty: the default variant.
    static void setContextFactory(ExtensionContext::Factory factory);
    // Forgets the instance and the factory.
    static void resetForTests();
    static bool hasInstance();

    std::string version() const;
    std::string nativeVersion() const;
    std::string implementation() const;
    std::string uniqueId(const std::string& type = VENDOR) const;
    const std::string& extensionId() const { return extensionId_; }
    void dispose();

    // As for any dispatcher; listening for package removals also asks the native side to
    // report them.
    engine::ListenerHandle addEventListener(const std::string& type, engine::Listener fn, int priority = 0,
                                            bool useCapture = false, engine::ListenerKey key = {});

private:
    void onStatus(const std::string& code, const std::string& level);

    std::shared_ptr<ExtensionContext> context_;
    std::string extensionId_;
};
