#pragma once
// The device record: the named local store "TallyBrook_data". The client keeps one key in
// it, "UDID", the device id seen at the last authentication request made while storage was
// allowed; its first creation marks the install.

#include <optional>
#include <string_view>

#include "engine/core/Value.h"

class Data {
public:
    static constexpr const char* STORE_NAME = "TallyBrook_data";

    // Stores the value and flushes; a failed flush is ignored (the request goes on anyway).
    static void save(std::string_view name, const engine::Value& value);
    // The stored value, or nothing when the name was never stored (a stored null is a value).
    static std::optional<engine::Value> load(std::string_view name);
    static void clear();
};
