/*
 * Scans description text from left to right for an opener, finds its closer, then looks backwards
 * from the opener for the name. parsePrm and parseObj share that backward search and differ only
 * in how they close: the next apostrophe, or the matching brace. An opener without a name loses
 * its pair, but the scan goes on behind its closer.
 */
#include "src/privacy/PopupParser.h"

#include "engine/core/Log.h"

namespace {

bool endsName(char c) { return c == ' ' || c == '\t' || c == ','; }

}  // namespace

// For the second value in x:'1', y:'2' the search steps back to the colon after y, then left until
// the space, which leaves y.
std::optional<std::string> PopupParser::nameBefore(std::string_view text, std::size_t opener) {
    if (opener == 0 || opener > text.size()) return std::nullopt;
    // Everything between the colon and the opener is skipped.
    std::size_t colon = std::string_view::npos;
    for (std::size_t k = opener, steps = 0; k > 0 && steps < MAX_NAME_SCAN; --k, ++steps) {
        if (text[k - 1] == ':') {
            colon = k - 1;
            break;
        }
    }
    if (colon == std::string_view::npos) return std::nullopt;
    std::size_t start = colon;
    std::size_t steps = 0;
    while (start > 0 && !endsName(text[start - 1])) {
        if (++steps > MAX_NAME_SCAN) return std::nullopt;
        --start;
    }
    std::string_view name = text.substr(start, colon - start);
    // With a:b:'1' the run before the last colon is a:b, and the name becomes a.
    if (auto first = name.find(':'); first != std::string_view::npos) name = name.substr(0, first);
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

// Expects `open` to stand on a brace, which counts as level one. In {a{b}c} the depth goes 1, 2,
// 1, 0 and the result is index 6.
std::optional<std::size_t> PopupParser::matchBrace(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') {
            if (++depth > MAX_DEPTH) return std::nullopt;
        } else if (text[i] == '}') {
            if (--depth == 0) return i;
        }
    }
    return std::nullopt;
}

std::vector<PopupPair> PopupParser::parsePrm(std::string_view text) {
    std::vector<PopupPair> pairs;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t open = text.find('\'', i);
        if (open == std::string_view::npos) break;
        std::size_t close = text.find('\'', open + 1);
        if (close == std::string_view::npos) {
            engine::log("\t!!!\t[CtrlEU]:parsePrm: value without its closing apostrophe");
            break;
        }
        // The whole text is passed, not just the part from i, so a value without a colon of its
        // own takes the nearest earlier one: a:'1' '2' gives two pairs named a.
        if (auto name = nameBefore(text, open))
            pairs.push_back({std::move(*name), std::string(text.substr(open + 1, close - open - 1))});
        i = close + 1;
    }
    return pairs;
}

std::vector<PopupPair> PopupParser::parseObj(std::string_view text) {
    std::vector<PopupPair> pairs;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t open = text.find('{', i);
        if (open == std::string_view::npos) break;
        auto close = matchBrace(text, open);
        if (!close) {
            engine::log("\t!!!\t[CtrlEU]:parseObj: block without its closing brace or nested too deep");
            break;
        }
        if (auto name = nameBefore(text, open))
            pairs.push_back({std::move(*name), std::string(text.substr(open + 1, *close - open - 1))});
        i = *close + 1;
    }
    return pairs;
}
