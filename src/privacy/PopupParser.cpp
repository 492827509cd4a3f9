/*
 * Splits description text into named pairs and, separately, judges whether a text is fit to be
 * split. parsePrm and parseObj work alike: find an opener, find its closer, let nameBefore look
 * backwards for the name, then go on after the closer. They pass over text they can't use, while
 * checkWellFormed reads forwards, pair by pair, and refuses it. Its rules on what may stand before
 * a name follow from that backward search. Nothing is kept between calls, and the pairs own copies
 * of their text.
 */
#include "src/privacy/PopupParser.h"

#include <cstdint>

#include "engine/core/Log.h"

namespace {

// Line breaks are in separates but not here, so a name that follows only a line break is read
// together with what stands before it: "a\nb:'1'" gives the name "a\nb".
bool endsName(char c) { return c == ' ' || c == '\t' || c == ','; }
bool separates(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool inName(char c) { return !separates(c) && c != ':' && c != '\'' && c != '{' && c != '}'; }

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no
// surrogates, nothing past U+10FFFF.
bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte in
        // lead position matches no case and gets 0.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > text.size()) return false;
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Smallest code point that needs each length, indexed by len. The bytes C0 80 decode to 0,
        // which is below 0x80, so that overlong form is refused.
        static constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Checks that text[begin, end) is a run of pairs; "" when it is, else what is wrong and where.
std::string checkPairs(std::string_view text, std::size_t begin, std::size_t end, int depth, int& pairs) {
    // Positions count from the start of the whole text even in nested calls, so messages point
    // into the full description. The look at text[i - 1] also sees the brace before a block's
    // body: "a:{b:'1'}" is refused, "a:{ b:'1'}" passes.
    std::size_t i = begin;
    auto at = [&](std::size_t k) { return " at byte " + std::to_string(k); };
    while (true) {
        while (i < end && separates(text[i])) ++i;
        // The only successful way out. An empty range also ends here, so an empty block is
        // accepted.
        if (i == end) return {};
        // The name search stops at spaces, tabs and commas only: a name straight after a line
        // break or a brace would take the text before it along.
        if (i != 0 && !endsName(text[i - 1])) return "a name not preceded by a space, tab or comma" + at(i);
        const std::size_t nameStart = i;
        while (i < end && inName(text[i])) ++i;
        if (i == nameStart) return "text that is not a pair" + at(i);
        // A blank before the colon would end the name there, leaving it empty.
        if (i == end || text[i] != ':') return "a name without its colon straight after it" + at(nameStart);
        ++i;
        while (i < end && isBlank(text[i])) ++i;
        if (i == end) return "a name without its value" + at(nameStart);
        if (text[i] == '\'') {
            // The search runs past `end`, hence the second test. Braces count inside values too:
            // in "a:{ b:'}' }" the block ends at the quoted brace, the closing apostrophe lies
            // beyond it, and the text is refused.
            const std::size_t close = text.find('\'', i + 1);
            if (close == std::string_view::npos || close >= end) return "a value without its closing apostrophe" + at(i);
            i = close + 1;
        } else if (text[i] == '{') {
            if (depth >= PopupParser::MAX_DEPTH) return "blocks nested too deep" + at(i);
            // Cutting only the tail keeps indices valid for the full text and stops a brace
            // outside this range from matching.
            const auto close = PopupParser::matchBrace(text.substr(0, end), i);
            if (!close) return "a block without its closing brace" + at(i);
            // The counter is shared with the nested call, so pairs inside blocks count as well.
            if (std::string why = checkPairs(text, i + 1, *close, depth + 1, pairs); !why.empty()) return why;
            i = *close + 1;
        } else {
            return "a name followed by neither a value nor a block" + at(nameStart);
        }
        ++pairs;
        // Two pairs need something between them.
        if (i < end && !separates(text[i])) return "pairs not separated by a blank or comma" + at(i);
    }
}

// A command "goto=game" (blanks allowed around "=") that a script can run: the token ends
// at a blank or ";".
bool endsThePopups(std::string_view text) {
    for (std::size_t at = text.find("goto"); at != std::string_view::npos; at = text.find("goto", at + 1)) {
        // "goto" must start a token, so "xgoto=game" is passed over and the search goes on.
        if (at > 0 && !(isBlank(text[at - 1]) || text[at - 1] == ';' || text[at - 1] == '[' || text[at - 1] == '\''))
            continue;
        std::size_t i = at + 4;
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i >= text.size() || text[i] != '=') continue;
        ++i;
        while (i < text.size() && isBlank(text[i])) ++i;
        if (text.substr(i, 4) != "game") continue;
        i += 4;
        // Something must follow the word: 'goto=game;' counts, but 'goto=game' with the apostrophe
        // straight after it does not, nor does "goto=gamepad".
        if (i < text.size() && (isBlank(text[i]) || text[i] == ';')) return true;
    }
    return false;
}

}  // namespace

// The first check that fails supplies the reason, so broken structure is reported before a missing
// goto.
std::string PopupParser::checkWellFormed(std::string_view text) {
    if (!validUtf8(text)) return "not UTF-8 text";
    int pairs = 0;
    if (std::string why = checkPairs(text, 0, text.size(), 0, pairs); !why.empty()) return why;
    // Reached by empty text or text of separators only, which checkPairs accepts.
    if (pairs == 0) return "no named values or blocks";
    if (!endsThePopups(text)) return "no script in it ends the popups (goto=game)";
    return {};
}

// For "a:'1', b: '2'" with the opener at 10, the colon is found at 8 and the start at 7, which
// gives "b".
std::optional<std::string> PopupParser::nameBefore(std::string_view text, std::size_t opener) {
    if (opener == 0 || opener > text.size()) return std::nullopt;
    // Everything between the colon and the opener is skipped.
    std::size_t colon = std::string_view::npos;
    // The limit keeps the work per opener constant, so a long text with many openers and no colons
    // does not take quadratic time.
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
    // Pairs with nothing between them run together: for the second value of "a:'1'b:'2'" the run
    // is "a:'1'b", so that value is named "a" too.
    if (auto first = name.find(':'); first != std::string_view::npos) name = name.substr(0, first);
    // Happens when a blank stands right before the colon, as in "b :'2'".
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

// Expects an opening brace at `open`: the depth is then 1 after the first step and returns to 0 at
// its partner.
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

// Braces mean nothing here, so values inside blocks are found too: "a:'1', b:{ c:'2' }" yields a
// and c.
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
        if (auto name = nameBefore(text, open))
            pairs.push_back({std::move(*name), std::string(text.substr(open + 1, close - open - 1))});
        // Moves on even when no name was found; otherwise the closing apostrophe would be taken
        // for the next opener.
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
        // Jumping past the closer is what leaves inner blocks in the body: "b:{ c:{ } }, d:{ }"
        // yields b and d, and c comes out when b's body is parsed in turn.
        i = *close + 1;
    }
    return pairs;
}
