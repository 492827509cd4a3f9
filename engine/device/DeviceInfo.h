#pragma once
// Facts about the device the game runs on. Every fact is read from the machine
// once, at first use, and can be replaced whole for tests (setFacts).

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct NetworkInterfaceInfo {
    std::string name;
    // As the system writes it ("00:1a:2b:3c:4d:5e"); empty when the interface has none.
    std::string hardwareAddress;
    bool active = false;
};

struct DeviceLanguage {
    std::string code = "en";  // lower-case primary language ("de")
    std::string tag = "en";   // with the region when known ("de-DE")
};

struct DeviceFacts {
    std::string platformCode = "LNX";
    std::string osVersion;  // the runtime's OS and version string, "Linux 6.1.0"
    DeviceLanguage language;
    std::string manufacturer = "Linux";
    int screenWidth = 1280;
    int screenHeight = 768;
    int fullScreenWidth = 1280;
    int fullScreenHeight = 768;
    std::vector<NetworkInterfaceInfo> networkInterfaces;
    std::string appId;
    std::string appVersion;
    // 0 reads the year from the system clock at each call.
    int currentYear = 0;
};

class DeviceInfo {
public:
    static const DeviceFacts& facts();
    static void setFacts(DeviceFacts facts);
    // Mutable access for the host (screen sizes once the window is known).
    static DeviceFacts& mutableFacts();
    // Reads everything from the machine again.
    static void reset();

    static const std::string& platformCode() { return facts().platformCode; }
    static const std::string& osVersion() { return facts().osVersion; }
    static const std::string& languageCode() { return facts().language.code; }
    static const std::string& languageTag() { return facts().language.tag; }
    static const std::string& manufacturer() { return facts().manufacturer; }
    static const std::vector<NetworkInterfaceInfo>& networkInterfaces() { return facts().networkInterfaces; }
    static const std::string& appId() { return facts().appId; }
    static const std::string& appVersion() { return facts().appVersion; }
    static int currentYear();

    // Uniform in [0, 1).
    static double random();
    static void seedRandom(std::uint64_t seed);

    // What the machine says, without touching the current facts.
    static DeviceFacts readFromMachine();
    // A POSIX locale name ("de_DE.UTF-8", "pt_BR", "C") as a language;
    // "C", "POSIX", empty or malformed names count as English.
    static DeviceLanguage parseLocale(std::string_view locale);
    // The locale that decides messages: LC_ALL, else LC_MESSAGES, else LANG.
    static std::string localeFromEnvironment();
    // Network interfaces from /sys/class/net (or another folder laid out the
    // same way), loopback left out, sorted by name.
    static std::vector<NetworkInterfaceInfo> readNetworkInterfaces(const std::string& sysClassNet = "/sys/class/net");
};

}  // namespace engine
