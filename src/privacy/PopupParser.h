#pragma once
// The grammar of popup descriptions: named values (name:'value') and named blocks
// (name:{ body }). Pairs come out in text order; text between them is ignored and
// several pairs of one name are all kept.
//
// A name is found by going back from the opener: everything up to the nearest colon is
// skipped, the name ends before that colon and begins after the nearest space, tab or
// comma before it (or at the start of the text); a line break does not end it. When
// that run holds another colon, the name ends before the first one. Values have no
// escape and no nesting; braces nest and count even inside values.
//
// Outside input: the backward search for a name and the brace depth are bounded, and
// an unclosed value or block ends the scan (logged) with the pairs found so far.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PopupPair {
    std::string name;
    std::string value;  // the text between the apostrophes, or the body between the braces
};

class PopupParser {
public:
    // How far back from an opener the colon, and from the colon the start of the name,
    // are looked for; a name that needs more is dropped.
    static constexpr std::size_t MAX_NAME_SCAN = 256;
    // Deepest brace nesting accepted inside one block.
    static constexpr int MAX_DEPTH = 32;

    // Named values of the text.
    static std::vector<PopupPair> parsePrm(std::string_view text);
    // Named blocks of the text (only the outermost ones; bodies keep their own blocks).
    static std::vector<PopupPair> parseObj(std::string_view text);

    // The name of the pair whose opener stands at `opener`; nothing when none can be found.
    static std::optional<std::string> nameBefore(std::string_view text, std::size_t opener);
    // The index of the brace that closes the one at `open`; nothing when it is not closed
    // or nests deeper than MAX_DEPTH.
    static std::optional<std::size_t> matchBrace(std::string_view text, std::size_t open);

    // Why `text` is not a well-formed description ("" when it is): it must be valid UTF-8,
    // made of pairs only (a name, a colon, then a value or a block whose body is made of
    // pairs in turn), separated by blanks and commas, each name after a space, tab, comma
    // or the start of its text, with at least one pair; and some script in it must end the
    // popups (goto=game), or start-up could never go on. A captive portal's page, an empty
    // answer or a cut-off description all fail here.
    static std::string checkWellFormed(std::string_view text);
};
