#pragma once
// JSON text to values and back, for the web services' replies and requests.
// Integral numbers become Int, all others Double; failures are reported, never thrown.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {

// Nesting deeper than this is refused (a reply is data, not a stack test).
inline constexpr int kMaxJsonDepth = 512;

// Nothing when the text is not one complete JSON value.
std::optional<Value> parseJson(std::string_view text);

// Compact JSON. Doubles that are whole print without a fraction (2.0 → 2),
// NaN and infinities print as null, bytes as a list of numbers, and text
// that is not valid UTF-8 has its bad bytes replaced.
std::string toJson(const Value& value);

}  // namespace engine
