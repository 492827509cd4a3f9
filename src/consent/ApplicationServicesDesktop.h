#pragma once
// No application-services extension: unsupported, an empty defaults store, no device id.

#include "src/consent/IApplicationServices.h"

class ApplicationServicesDesktop : public IApplicationServices {
public:
    bool isSupported() const override { return false; }
    void useSharedDefaults() override {}
    std::optional<std::string> defaultsText(std::string_view) const override { return std::nullopt; }
    std::optional<int> defaultsInt(std::string_view) const override { return std::nullopt; }
    std::optional<std::string> deviceUniqueId() const override { return std::nullopt; }
};
