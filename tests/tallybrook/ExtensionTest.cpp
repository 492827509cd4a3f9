// The device extension bridge: the default variant, the single instance, and the native
// side where one is installed.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "engine/device/DeviceInfo.h"
#include "src/tallybrook/extension/PackageManagerEvent.h"
#include "src/tallybrook/extension/Tallybrook.h"

namespace {

// Tests the single Tallybrook extension object in its two forms: the default variant, which
// answers from engine::DeviceInfo, and the native one, which talks to an ExtensionContext made by
// an installed factory. FakeContext plays the native side: calls go out through call(), and
// statuses come back through the listener it stores and turn into events. The instance is static
// and is made by the first init() or service(), so a test installs its factory before either, and
// the fixture resets before and after each test.
class Extension : public ::testing::Test {
protected:
    void SetUp() override { Tallybrook::resetForTests(); }
    void TearDown() override {
        Tallybrook::resetForTests();
        engine::DeviceInfo::setFacts(engine::DeviceFacts{});
    }
    // Replaces the whole set of device facts, so nothing from an earlier case is left over.
    static void interfaces(std::vector<engine::NetworkInterfaceInfo> list) {
        engine::DeviceFacts facts;
        facts.networkInterfaces = std::move(list);
        engine::DeviceInfo::setFacts(facts);
    }
};

struct FakeContext : ExtensionContext {
    // A name without an entry makes call() throw, which is how the tests produce a failing native
    // call.
    std::map<std::string, std::string> answers;
    // Each call is kept as its name and arguments joined by colons, for example
    // "deviceUniqueId:vendor".
    std::vector<std::string> calls;
    StatusListener status;
    std::string call(std::string_view name, const std::vector<std::string>& args) override {
        std::string c(name);
        for (const auto& a : args) c += ":" + a;
        // Recorded before the lookup, so calls that fail are listed too.
        calls.push_back(c);
        auto it = answers.find(std::string(name));
        if (it == answers.end()) throw std::runtime_error("no such call");
        return it->second;
    }
    void setStatusListener(StatusListener l) override { status = std::move(l); }
    void dispose() override {}
};

}  // namespace

TEST_F(Extension, DefaultUniqueIdIsTheFirstNonEmptyHardwareAddress) {
    struct Case {
        std::vector<engine::NetworkInterfaceInfo> nics;
        std::string expected;
    };
    // No interfaces and only empty addresses both give an empty id. In the third case eth0 is
    // skipped for its empty address and wlan0 is taken before x is looked at.
    for (const Case& c : {Case{{}, ""}, Case{{{"lo0", "", true}, {"wlan0", "", false}}, ""},
                          Case{{{"eth0", "", true}, {"wlan0", "aa:bb:cc:dd:ee:ff", true}, {"x", "11:22", true}},
                               "aa:bb:cc:dd:ee:ff"}}) {
        interfaces(c.nics);
        EXPECT_EQ(Tallybrook::service().uniqueId(), c.expected);
    }
}

TEST_F(Extension, DefaultVariantAnswers) {
    Tallybrook& s = Tallybrook::service();
    EXPECT_TRUE(Tallybrook::isSupported());
    EXPECT_EQ(s.version(), "1");
    EXPECT_EQ(s.nativeVersion(), "0");
    EXPECT_EQ(s.implementation(), "default");
    EXPECT_EQ(s.extensionId(), "com.tallybrook.Plugin");
}

TEST_F(Extension, InitTwiceMakesOneInstance) {
    Tallybrook::init();
    Tallybrook* first = &Tallybrook::service();
    // Passing a key the second time must not replace the object, which the address comparison
    // below proves.
    Tallybrook::init("key");
    EXPECT_EQ(&Tallybrook::service(), first);
}

TEST_F(Extension, MakingItDirectlyIsRefused) {
    try {
        // The constructor is expected to throw, so the FAIL after it is reached only if direct
        // construction worked.
        Tallybrook direct;
        FAIL() << "made without service()";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "The extension has already been created. Use ExtensionClass.service to access the "
                     "functionality of the class");
    }
}

TEST_F(Extension, ContextThatWillNotOpenLeavesNoInstanceAndIsTriedAgain) {
    int tries = 0;
    std::shared_ptr<FakeContext> ctx;
    Tallybrook::setContextFactory([&](std::string_view id) -> std::shared_ptr<ExtensionContext> {
        EXPECT_EQ(id, "com.tallybrook.Plugin");
        // The first attempt gets no context and the second gets a working one, so a retry can be
        // told apart from a remembered failure.
        if (++tries == 1) return nullptr;
        ctx = std::make_shared<FakeContext>();
        return ctx;
    });
    EXPECT_THROW(
        {
            try {
                Tallybrook::init();
            } catch (const std::runtime_error& e) {
                // The inner handler checks the text and throws again, so that EXPECT_THROW can
                // still check the type.
                EXPECT_STREQ(e.what(), "The native extension context could not be created");
                throw;
            }
        },
        std::runtime_error);
    // A half-made instance left here would make the next init() return early, and tries would stay
    // at 1.
    EXPECT_FALSE(Tallybrook::hasInstance());
    Tallybrook::init();
    EXPECT_TRUE(Tallybrook::hasInstance());
    EXPECT_EQ(tries, 2);
}

TEST_F(Extension, NativeSideAnswersAndFallsBack) {
    auto ctx = std::make_shared<FakeContext>();
    // Only these two names are answered. The native version and implementation calls throw, so the
    // bridge falls back to "0" and "unknown".
    ctx->answers = {{"deviceUniqueId", "native-id"}, {"isSupported", "true"}};
    Tallybrook::setContextFactory([ctx](std::string_view) { return ctx; });
    Tallybrook& s = Tallybrook::service();
    EXPECT_EQ(s.version(), "1.1.129");
    EXPECT_EQ(s.nativeVersion(), "0");
    EXPECT_EQ(s.implementation(), "unknown");
    EXPECT_EQ(s.uniqueId(), "native-id");
    // The id is requested with the argument "vendor".
    EXPECT_EQ(ctx->calls.back(), "deviceUniqueId:vendor");
    EXPECT_TRUE(Tallybrook::isSupported());
}

TEST_F(Extension, StatusEventsBecomeEventsAndBadOnesAreDropped) {
    auto ctx = std::make_shared<FakeContext>();
    Tallybrook::setContextFactory([ctx](std::string_view) { return ctx; });
    Tallybrook& s = Tallybrook::service();
    std::vector<std::string> seen;
    s.addEventListener(PackageManagerEvent::PACKAGE_REMOVED, [&](engine::Event& e) {
        auto& p = static_cast<PackageManagerEvent&>(e);
        // The package name is optional; "(none)" makes an event without one visible in the list.
        seen.push_back(p.packageName.value_or("(none)"));
    });
    // Asking for removals asks the native side too; its failure is ignored.
    EXPECT_EQ(ctx->calls, std::vector<std::string>{"addEventListener:packagemanager:packageremoved"});
    s.addEventListener(Tallybrook::ERROR_EVENT, [&](engine::Event& e) {
        seen.push_back("error:" + static_cast<engine::DataEvent<std::string>&>(e).data);
    });
    ctx->status("packagemanager:packageremoved", R"({"packageName":"air.com.quorvane.petvet"})");
    // A removal whose data cannot be parsed still raises the event, but without a package name.
    ctx->status("packagemanager:packageremoved", "not json");
    ctx->status("extension:error", "boom");
    // An unknown status code raises nothing, so four statuses leave three entries.
    ctx->status("something:else", "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"air.com.quorvane.petvet", "(none)", "error:boom"}));
}

TEST_F(Extension, PackageEventCopyKeepsItsFields) {
    PackageManagerEvent e(PackageManagerEvent::PACKAGE_REMOVED, "a.b", true, true);
    auto copy = e.clone();
    // The copy comes back as a base event; the cast shows that clone() kept the derived type and
    // not just the common fields.
    auto* p = dynamic_cast<PackageManagerEvent*>(copy.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type(), "packagemanager:packageremoved");
    EXPECT_EQ(p->packageName, std::optional<std::string>("a.b"));
    EXPECT_TRUE(p->bubbles());
    EXPECT_TRUE(p->cancelable());
}
