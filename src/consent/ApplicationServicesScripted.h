/*
 * Stands in for the extension with plain fields that a test fills before the code under test reads
 * them, and records whether the shared defaults were selected.
 */
#pragma once
// An application-services extension whose defaults and device id a test sets.

#include <map>
#include <string>

#include "src/consent/IApplicationServices.h"

class ApplicationServicesScripted : public IApplicationServices {
public:
    bool supported = true;
    bool sharedDefaults = false;  // useSharedDefaults was called
    // The transparent comparator lets find() take a string_view key without building a
    // std::string.
    std::map<std::string, std::string, std::less<>> defaults;
    std::optional<std::string> uniqueId;

    bool isSupported() const override { return supported; }
    void useSharedDefaults() override { sharedDefaults = true; }
    std::optional<std::string> defaultsText(std::string_view key) const override;
    std::optional<int> defaultsInt(std::string_view key) const override;
    std::optional<std::string> deviceUniqueId() const override { return uniqueId; }
};
