/*
 * Checks the life cycle of the AppGroup singleton and its answers when no store backs it. A test
 * drives it in a fixed order: reset, set the device's manufacturer if it matters, call init(),
 * then send the store's ready notice, after which isEnabled() may turn true. The singleton and the
 * device facts are global to the process, so the fixture restores them around each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/device/DeviceInfo.h"
#include "src/storage/AppGroup.h"

namespace {

class AppGroupTest : public ::testing::Test {
protected:
    // Resets before the test as well as after it, because code that ran earlier in the same
    // process may have left an instance behind.
    void SetUp() override { AppGroup::resetForTests(); }
    void TearDown() override {
        AppGroup::resetForTests();
        engine::DeviceInfo::reset();
    }
    static void setManufacturer(const std::string& maker) {
        // Starts from the current facts and changes one field, so the other facts keep their
        // values.
        engine::DeviceFacts facts = engine::DeviceInfo::facts();
        facts.manufacturer = maker;
        engine::DeviceInfo::setFacts(facts);
    }
    // Returns the message of the logic_error that fn throws, or an empty string when it throws
    // nothing. The plain function pointer accepts only lambdas without captures, and an exception
    // of another type passes through and fails the test.
    static std::string errorOf(void (*fn)()) {
        try {
            fn();
        } catch (const std::logic_error& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(AppGroupTest, MisuseRaisesTheSingletonErrors) {
    EXPECT_EQ(errorOf([] { AppGroup::instance(); }), "Call init method first");
    EXPECT_EQ(errorOf([] { AppGroup direct; }), "Instantiate with init() first");
    // Static storage lets the captureless lambda below take its address. A pointer to some other
    // object is refused with the same message as no argument.
    static const int otherToken = 0;
    EXPECT_EQ(errorOf([] { AppGroup direct(&otherToken); }), "Instantiate with init() first");
    AppGroup::init();
    EXPECT_EQ(errorOf([] { AppGroup::instance(); }), "");
}

TEST_F(AppGroupTest, ASecondInitKeepsTheFirstInstanceAndSetsNothingUpAgain) {
    AppGroup& first = AppGroup::init();
    // The notice comes between the two init() calls, so a second init() that repeated the setup
    // would raise the count above 1.
    first.onStoreReady();
    AppGroup& second = AppGroup::init();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&AppGroup::instance(), &first);
    EXPECT_EQ(first.setupCount(), 1);
    EXPECT_EQ(first.setupKey().size(), 8u);
    EXPECT_EQ(std::string(AppGroup::GROUP_IDENTIFIER), "group.quorvane");
}

TEST_F(AppGroupTest, DisabledUntilTheReadyNoticeAndThenOnlyOnMacOrIos) {
    struct Case {
        const char* manufacturer;
        bool enabled;
    };
    // The match is case-sensitive: "Apple iOS" enables the group while "Apple ios" does not, and
    // "apple mac" fails likewise.
    for (const Case c : {Case{"Linux", false}, Case{"Android Samsung", false}, Case{"Apple iOS", true},
                         Case{"Apple Mac OS", true}, Case{"Apple ios", false}, Case{"apple mac", false}}) {
        // init() keeps an existing instance, so without this reset a later case would start with
        // the notice already received.
        AppGroup::resetForTests();
        setManufacturer(c.manufacturer);
        AppGroup& group = AppGroup::init();
        EXPECT_FALSE(group.isEnabled()) << c.manufacturer << " before the notice";
        group.onStoreReady();
        EXPECT_EQ(group.isEnabled(), c.enabled) << c.manufacturer;
    }
}

TEST_F(AppGroupTest, WithoutAStoreOperationsAnswerAsAnEmptyStore) {
    // The ready notice is never sent here, so the group stays disabled: writes report false, reads
    // give no value, and the two removals must simply return without throwing.
    AppGroup& group = AppGroup::init();
    EXPECT_FALSE(group.isEnabled());
    EXPECT_FALSE(group.setKeyValue("installedGames", "a,b"));
    EXPECT_FALSE(group.getKeyValue("installedGames").has_value());
    group.RemoveKeyValue("installedGames");
    group.RemoveAll();
    EXPECT_FALSE(group.getKeyValue("installedGames").has_value());
}
