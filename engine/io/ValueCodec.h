#pragma once
// Values to bytes and back: a compact, versioned binary form used for local
// store files and for deep copies. Decoding never trusts its input: every
// length is checked against what is left, nesting and sizes are capped, and the
// memory the decoded value takes is counted before it is allocated.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/Value.h"

namespace engine {

class ValueCodec {
public:
    // Deeper values are refused both ways, so anything written can be read back.
    static constexpr int kMaxDepth = 256;
    static constexpr std::size_t kMaxInput = 32u * 1024u * 1024u;
    // What decoding may take in memory: this many times the input, plus a fixed allowance
    // for small inputs of many tiny values. Each value costs at least sizeof(Value) however
    // few bytes encode it, so a hostile input of a million nulls is refused early instead
    // of growing to fifty times its size.
    static constexpr std::size_t kMemoryPerInputByte = 4;
    static constexpr std::size_t kMemoryAllowance = 4u * 1024u * 1024u;

    // Nothing when the value nests deeper than kMaxDepth.
    static std::optional<Bytes> encode(const Value& value);
    // Nothing for anything but one whole, well-formed encoding.
    static std::optional<Value> decode(std::span<const std::uint8_t> bytes);
};

// An independent copy of a value made through its serialised form (the game's
// copyObject). A value too deep to serialise is copied directly.
Value deepCopy(const Value& value);

}  // namespace engine
