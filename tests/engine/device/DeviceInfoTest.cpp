/*
 * Checks how device facts are worked out from locale names, environment variables and a folder of
 * network interfaces, and how tests can replace them. The parsing tests pass their input in, while
 * the facts and the random generator are shared state that later calls see. The test that injects
 * facts therefore ends with reset(), and the environment test puts its variables back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/BuildSettings.h"
#include "engine/device/DeviceInfo.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(DeviceInfo, LocaleNamesBecomeLanguages) {
    struct Case {
        const char* locale;
        const char* code;
        const char* tag;
    };
    // The encoding after a dot and the modifier after @ are dropped, and case is normalised, so
    // ZH_tw.utf8 becomes zh-TW. Names without a language, such as C, POSIX, an empty string or
    // digits, fall back to en, and ar_ with no region gives plain ar.
    const std::vector<Case> cases = {
        {"de_DE.UTF-8", "de", "de-DE"},
        {"pt_BR", "pt", "pt-BR"},
        {"en_GB@euro", "en", "en-GB"},
        {"fr", "fr", "fr"},
        {"ZH_tw.utf8", "zh", "zh-TW"},
        {"es_419", "es", "es-419"},
        {"C", "en", "en"},
        {"C.UTF-8", "en", "en"},
        {"POSIX", "en", "en"},
        {"", "en", "en"},
        {"1234", "en", "en"},
        {"ar_", "ar", "ar"},
    };
    for (const auto& c : cases) {
        auto lang = DeviceInfo::parseLocale(c.locale);
        EXPECT_EQ(lang.code, c.code) << c.locale;
        EXPECT_EQ(lang.tag, c.tag) << c.locale;
    }
}

TEST(DeviceInfo, LocaleComesFromLcAllThenLcMessagesThenLang) {
    const char* keep[] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
    // Copied because setenv() may invalidate the pointers getenv() returned. Afterwards keep
    // serves just to tell a variable that was unset from one that was empty.
    const std::string saved[] = {keep[0] ? keep[0] : "", keep[1] ? keep[1] : "", keep[2] ? keep[2] : ""};
    setenv("LANG", "fr_FR.UTF-8", 1);
    // An empty variable counts as unset, so the lookup falls through to LANG until a stronger one
    // gets a value.
    setenv("LC_MESSAGES", "", 1);
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(DeviceInfo::localeFromEnvironment(), "fr_FR.UTF-8");
    setenv("LC_MESSAGES", "it_IT", 1);
    EXPECT_EQ(DeviceInfo::localeFromEnvironment(), "it_IT");
    setenv("LC_ALL", "ja_JP", 1);
    EXPECT_EQ(DeviceInfo::localeFromEnvironment(), "ja_JP");
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 3; ++i) {
        if (keep[i])
            setenv(names[i], saved[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

TEST(DeviceInfo, NetworkInterfacesSkipLoopbackAndKeepAddresses) {
    // The process id keeps test runs at the same time from sharing a folder.
    fs::path sys = fs::temp_directory_path() / ("vay-net-" + std::to_string(::getpid()));
    auto iface = [&](const char* name, const char* type, const char* addr, const char* state) {
        fs::create_directories(sys / name);
        std::ofstream(sys / name / "type") << type << "\n";
        std::ofstream(sys / name / "address") << addr << "\n";
        std::ofstream(sys / name / "operstate") << state << "\n";
    };
    // Created out of name order, while the result is expected sorted by name and without lo. tun0
    // stays in the list despite its empty address.
    iface("wlan0", "1", "aa:bb:cc:dd:ee:ff", "down");
    iface("lo", "772", "00:00:00:00:00:00", "unknown");
    iface("eth0", "1", "00:1a:2b:3c:4d:5e", "up");
    iface("tun0", "65534", "", "unknown");
    auto list = DeviceInfo::readNetworkInterfaces(sys.string());
    // Removed before the assertions, since a failing ASSERT_EQ leaves the test at once.
    fs::remove_all(sys);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "eth0");
    EXPECT_EQ(list[0].hardwareAddress, "00:1a:2b:3c:4d:5e");
    EXPECT_TRUE(list[0].active);
    EXPECT_EQ(list[1].name, "tun0");
    EXPECT_EQ(list[1].hardwareAddress, "");
    EXPECT_EQ(list[2].name, "wlan0");
    EXPECT_FALSE(list[2].active);
    EXPECT_TRUE(DeviceInfo::readNetworkInterfaces((sys / "missing").string()).empty());
}

TEST(DeviceInfo, MachineDefaults) {
    DeviceInfo::reset();
    const auto& f = DeviceInfo::facts();
    EXPECT_EQ(f.platformCode, "LNX");
    EXPECT_EQ(f.osVersion.rfind("Linux", 0), 0u) << f.osVersion;
    EXPECT_EQ(f.appId, buildsettings::kAppId);
    EXPECT_EQ(f.appVersion, buildsettings::kAppVersion);
    EXPECT_EQ(f.screenWidth, 1280);
    EXPECT_EQ(f.fullScreenHeight, 768);
    EXPECT_GE(DeviceInfo::currentYear(), 2024);
    for (const auto& i : f.networkInterfaces) EXPECT_NE(i.name, "lo");
}

TEST(DeviceInfo, FactsAreInjectable) {
    DeviceFacts f;
    f.osVersion = "Windows 10";
    f.manufacturer = "Android Linux";
    f.language = {"ar", "ar-EG"};
    f.currentYear = 2031;
    f.networkInterfaces = {{"en0", "11:22:33:44:55:66", true}};
    DeviceInfo::setFacts(f);
    EXPECT_EQ(DeviceInfo::osVersion(), "Windows 10");
    EXPECT_EQ(DeviceInfo::manufacturer(), "Android Linux");
    EXPECT_EQ(DeviceInfo::languageCode(), "ar");
    EXPECT_EQ(DeviceInfo::languageTag(), "ar-EG");
    EXPECT_EQ(DeviceInfo::currentYear(), 2031);
    EXPECT_EQ(DeviceInfo::networkInterfaces().at(0).hardwareAddress, "11:22:33:44:55:66");
    DeviceInfo::mutableFacts().fullScreenWidth = 1920;
    EXPECT_EQ(DeviceInfo::facts().fullScreenWidth, 1920);
    DeviceInfo::reset();
}

TEST(DeviceInfo, RandomIsSeedableAndInRange) {
    DeviceInfo::seedRandom(7);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i) {
        double r = DeviceInfo::random();
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
        first.push_back(r);
    }
    DeviceInfo::seedRandom(7);
    // Seeding again with 7 must replay the same sequence, so the doubles can be compared exactly.
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(DeviceInfo::random(), first[i]);
    // Spread over the range, not stuck in a corner.
    double lo = *std::min_element(first.begin(), first.end());
    double hi = *std::max_element(first.begin(), first.end());
    // With 1000 even draws, the chance that none falls below 0.05 is 0.95 to the power 1000,
    // practically zero.
    EXPECT_LT(lo, 0.05);
    EXPECT_GT(hi, 0.95);
}
