#pragma once
// Addresses of the cross-promotion service, all built on the build's base address.

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Value;
}

class Path {
public:
    // base + "index.php?r=": a request is this, its route, then "&key=value" per query key.
    static std::string url();
    // base + "images/uploads/" + id, the pictures of banner icons and backgrounds; nothing
    // when the id from a reply is not a plain name (it could otherwise point elsewhere).
    static std::optional<std::string> icon(std::string_view uploadId);
    // The same for an upload id as a reply gives it: a text, or a whole number the server sent
    // without quotes (written in decimal); nothing for any other value.
    static std::optional<std::string> icon(const engine::Value* uploadId);

    // The base address (the build setting unless a test set another; "" restores it).
    static const std::string& base();
    static void setBaseForTests(std::string base);
};
