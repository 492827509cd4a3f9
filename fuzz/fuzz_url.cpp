// Addresses: the opener's vetting, the builder's encoding and the web client's redirect
// rules. The input is split at its first newline into two addresses (or a key and a value).
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/net/UrlBuilder.h"
#include "engine/net/UrlOpener.h"
#include "engine/net/WebClient.h"

namespace {

// Lowers ASCII letters only, whatever the locale: 'H' (72) becomes 'h' (104). A text shorter than
// n is taken whole, as substr clamps the length.
std::string lowerHead(std::string_view s, std::size_t n) {
    std::string head(s.substr(0, n));
    for (char& c : head) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return head;
}

// Accepts the listed plain characters and complete percent escapes, nothing else.
void checkEncoded(std::string_view encoded) {
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const auto c = static_cast<unsigned char>(encoded[i]);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == ',';
        if (plain) continue;
        // The length test must precede the digit reads. In "%4", i + 2 equals the size 2, so it
        // aborts before reading past the end; "%41" passes.
        if (c != '%' || i + 2 >= encoded.size() || !std::isxdigit(encoded[i + 1]) || !std::isxdigit(encoded[i + 2]))
            std::abort();
        // Steps over the two digits; the loop's own increment passes the '%'.
        i += 2;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto cut = input.find('\n');
    const std::string_view first = input.substr(0, cut);
    // Without a newline the second part is empty. The test is needed because npos + 1 wraps to 0
    // and would give the whole input again.
    const std::string_view second = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

    // Whatever the opener lets through is a web address without control characters.
    for (std::string_view url : {first, input}) {
        if (auto vetted = engine::UrlOpener::vet(url)) {
            if (lowerHead(*vetted, 8) != "https://" && lowerHead(*vetted, 7) != "http://") std::abort();
            for (char c : *vetted)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
        }
    }

    const std::string key = engine::UrlBuilder::encode(first), value = engine::UrlBuilder::encode(second);
    checkEncoded(key);
    checkEncoded(value);
    const std::string base = "https://www.example.com/page.php?";
    // The builder puts "&" before the pair even right after the "?", so "a" and "b" give
    // "page.php?&a=b". The form encoder below has no leading "&" for its single pair.
    if (engine::UrlBuilder(base).add(first, second).str() != base + "&" + key + "=" + value) std::abort();
    if (engine::UrlBuilder::encodeForm({{std::string(first), std::string(second)}}) != key + "=" + value) std::abort();

    engine::WebOptions options;
    // The allowed host comes from the input too, so the fuzzer can reach both matching and foreign
    // hosts. The answers are dropped; these calls only have to return cleanly.
    options.redirectHosts = {std::string(first)};
    for (bool allowHttp : {false, true}) {
        (void)engine::WebClient::redirectRefusal(first, second, {}, allowHttp);
        (void)engine::WebClient::redirectRefusal("https://www.example.com/a", second, options, allowHttp);
    }
    return 0;
}
