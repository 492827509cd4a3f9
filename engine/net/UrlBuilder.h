#pragma once
// Builds request addresses with every query value percent-encoded, so plain
// values reach the servers byte for byte whatever they contain.
//
// Letters, digits and "-._~," stay as they are; every other byte of the value's
// UTF-8 form becomes %XX (upper-case hex). "," is kept because the servers take
// comma lists (installed games, campaign ids) unencoded.
//
// The base and raw() text are appended as they stand: routes such as
// "index.php?r=a/b" are built by the caller and must not be touched.
// add() uses "?" when the address has no "?" yet and "&" otherwise, so
// raw("page.php?").add("id", id) gives "page.php?&id=…"
// and raw("index.php?r=a/b").add("key", k) gives "…a/b&key=…".

#include <string>
#include <string_view>

#include "engine/net/WebResult.h"

namespace engine {

class UrlBuilder {
public:
    UrlBuilder() = default;
    explicit UrlBuilder(std::string_view base) : url_(base) {}

    UrlBuilder& raw(std::string_view text);
    UrlBuilder& add(std::string_view key, std::string_view value);

    const std::string& str() const { return url_; }
    operator const std::string&() const { return url_; }

    static std::string encode(std::string_view value);
    static void appendEncoded(std::string& out, std::string_view value);
    // Form body for application/x-www-form-urlencoded: key=value pairs joined by
    // "&", keys and values encoded as above (a space is %20, never "+").
    static std::string encodeForm(const FormFields& fields);

private:
    std::string url_;
};

}  // namespace engine
