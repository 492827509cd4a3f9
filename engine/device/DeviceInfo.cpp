/*
 * Collects facts about the machine into one process-wide object that is filled at first use and
 * can be swapped by tests. The accessors go through facts(), which runs readFromMachine() when the
 * holder is empty; that combines uname, the locale variables, the network folder and the build
 * settings. reset() only empties the holder, so the reading happens at the next access. The random
 * generator is separate state that neither reset() nor setFacts() touches.
 */
#include "engine/device/DeviceInfo.h"

#include <sys/utsname.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/BuildSettings.h"

namespace engine {

namespace {

// Null means not read yet. setFacts() and reset() free the old object, so a reference obtained
// from facts() must not be kept across them.
std::unique_ptr<DeviceFacts>& current() {
    static std::unique_ptr<DeviceFacts> f;
    return f;
}

std::mt19937_64& generator() {
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}

// A file that cannot be opened gives an empty string, so callers need no separate check.
std::string firstLine(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// These three handle ASCII only and so do not depend on the process's C locale.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string osVersionString() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    // The release without its build suffix: "6.1.0-18-amd64" → "6.1.0".
    std::string release = u.release;
    // Cuts at the first character that is neither digit nor dot. "6.1.-rc1" becomes "6.1.", and
    // the loop below then drops the last dot.
    auto cut = release.find_first_not_of("0123456789.");
    if (cut != std::string::npos) release.resize(cut);
    while (!release.empty() && release.back() == '.') release.pop_back();
    std::string os = u.sysname;
    return release.empty() ? os : os + " " + release;
}

}  // namespace

DeviceLanguage DeviceInfo::parseLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    auto end = locale.find_first_of(".@");
    if (end != std::string_view::npos) locale = locale.substr(0, end);
    auto sep = locale.find_first_of("_-");
    // Without a separator sep is npos, and the whole name is taken as the language.
    std::string_view lang = locale.substr(0, sep);
    std::string_view region = sep == std::string_view::npos ? std::string_view() : locale.substr(sep + 1);

    DeviceLanguage out;
    // "C" is too short and "POSIX" too long, so both leave here with the default "en".
    if (lang.size() < 2 || lang.size() > 3 || !std::all_of(lang.begin(), lang.end(), isAlpha)) return out;
    out.code.clear();
    for (char c : lang) out.code += lower(c);
    out.tag = out.code;
    // Two letters or three digits: "es_419" gives the tag "es-419". Any other region is dropped
    // and the tag stays the bare language.
    if ((region.size() == 2 && std::all_of(region.begin(), region.end(), isAlpha)) ||
        (region.size() == 3 &&
         std::all_of(region.begin(), region.end(), [](char c) { return c >= '0' && c <= '9'; }))) {
        out.tag += '-';
        for (char c : region) out.tag += upper(c);
    }
    return out;
}

std::string DeviceInfo::localeFromEnvironment() {
    // A variable set to an empty string counts as unset, and the next one is tried.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}

std::vector<NetworkInterfaceInfo> DeviceInfo::readNetworkInterfaces(const std::string& sysClassNet) {
    namespace fs = std::filesystem;
    std::vector<NetworkInterfaceInfo> out;
    std::error_code ec;
    // The error_code forms do not throw on file system errors: a missing folder gives an empty
    // list, and an error midway ends the loop with the entries found so far.
    for (fs::directory_iterator it(sysClassNet, ec), end; !ec && it != end; it.increment(ec)) {
        const auto dir = it->path();
        // ARPHRD_LOOPBACK is 772.
        if (firstLine(dir / "type") == "772" || dir.filename() == "lo") continue;
        NetworkInterfaceInfo info;
        info.name = dir.filename().string();
        info.hardwareAddress = firstLine(dir / "address");
        // Matches both an empty address and one of zeros only, such as "00:00:00:00:00:00".
        if (info.hardwareAddress.find_first_not_of("0:") == std::string::npos) info.hardwareAddress.clear();
        info.active = firstLine(dir / "operstate") == "up";
        out.push_back(std::move(info));
    }
    // Directory iteration has no defined order, so sorting keeps the result stable.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

DeviceFacts DeviceInfo::readFromMachine() {
    DeviceFacts f;
    f.osVersion = osVersionString();
    f.language = parseLocale(localeFromEnvironment());
    f.networkInterfaces = readNetworkInterfaces();
    f.appId = buildsettings::kAppId;
    f.appVersion = buildsettings::kAppVersion;
    return f;
}

const DeviceFacts& DeviceInfo::facts() { return mutableFacts(); }

DeviceFacts& DeviceInfo::mutableFacts() {
    auto& f = current();
    if (!f) f = std::make_unique<DeviceFacts>(readFromMachine());
    return *f;
}

void DeviceInfo::setFacts(DeviceFacts facts) { current() = std::make_unique<DeviceFacts>(std::move(facts)); }

void DeviceInfo::reset() { current().reset(); }

int DeviceInfo::currentYear() {
    // A nonzero year in the facts pins the answer; otherwise the local time zone decides it.
    if (int y = facts().currentYear) return y;
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// Shifting 64 bits right by 11 leaves 53, which a double holds exactly, so the largest result is 1
// - 2^-53.
double DeviceInfo::random() {
    // The top 53 bits as a fraction: never 1.0, unlike some real distributions.
    return static_cast<double>(generator()() >> 11) * 0x1.0p-53;
}

void DeviceInfo::seedRandom(std::uint64_t seed) { generator().seed(seed); }

}  // namespace engine
