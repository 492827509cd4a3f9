#pragma once
// Checks for names that come from the service's replies before they become parts of a
// file path or an address, and cleaning of reply text before it reaches the log.

#include <string>
#include <string_view>

class SafeName {
public:
    // A single plain name: not empty, at most 255 bytes, no "/", "\", no ".." anywhere,
    // not "." alone, no control characters, and none of "?#&%=:" that would change what an
    // address asks for.
    static bool isPlainName(std::string_view name);
    // The text with every control character (CR and LF included) shown as "?", so a reply
    // can never start a log line of its own.
    static std::string forLog(std::string_view text);
};
