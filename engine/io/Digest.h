#pragma once
// Stable digests of bytes, for names derived from outside text (cache files named after an
// address): the name says nothing of the text and cannot hold a path.

#include <string>
#include <string_view>

namespace engine {

// The SHA-256 of the bytes, 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace engine
