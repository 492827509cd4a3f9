/*
 * Carries the removed app's package name through the event dispatcher, as an optional, because a
 * removal can be reported without a readable name.
 */
#pragma once
// Sent by the device extension when another app was removed from the device.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"

class PackageManagerEvent : public engine::Event {
public:
    static constexpr const char* PACKAGE_REMOVED = "packagemanager:packageremoved";

    explicit PackageManagerEvent(std::string type, std::optional<std::string> packageName = std::nullopt,
                                 bool bubbles = false, bool cancelable = false)
        : engine::Event(std::move(type), bubbles, cancelable), packageName(std::move(packageName)) {}

    // Copies the package name too; a clone made by the base class would lose it.
    std::unique_ptr<engine::Event> clone() const override {
        return std::make_unique<PackageManagerEvent>(type(), packageName, bubbles(), cancelable());
    }

    // Empty when the status text held no "packageName" text, so listeners must check it before
    // use.
    std::optional<std::string> packageName;
};
