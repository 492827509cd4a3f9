#pragma once
// The advertising-consent decisions the client asks before it stores, sends or profiles.
//
// The consent singleton AdvertConsent answers them once it exists; until it is wired in
// (install() with its getters) every decision is "no consent": nothing is stored or read,
// no installed-games list is sent and no device id leaves the device. The tracking id
// defaults to the one start-up recorded (BootUp's trackingId), sent only when measurement
// is allowed.

#include <functional>
#include <optional>
#include <string>

class TallyBrookConsent {
public:
    struct Decisions {
        std::function<bool()> storageSupported;
        std::function<bool()> createPersonalisedAdsSupported;
        std::function<bool()> selectPersonalisedAdsSupported;
        std::function<bool()> measureAdPerformanceSupported;
        std::function<std::optional<std::string>()> getTrackingId;
    };

    // Getters left empty keep their "no consent" default.
    static void install(Decisions decisions);
    static void resetForTests();

    static bool storageSupported();
    static bool createPersonalisedAdsSupported();
    static bool selectPersonalisedAdsSupported();
    static bool measureAdPerformanceSupported();
    static std::optional<std::string> getTrackingId();
};
