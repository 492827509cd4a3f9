/*
 * Turns the text of a popup script into a tree of steps that can be run repeatedly without being
 * scanned again. compile asks split for the commands: a single one goes to compileCommand, several
 * become scripts of their own through a recursive call. compileCommand calls compile in turn for
 * the block of a conditional, so both pass the depth along and compile checks it. Problems are not
 * thrown but kept as Malformed commands with a reason. Commands copy their text, so a finished
 * script does not depend on the text it was read from.
 */
#include "src/privacy/PopupScript.h"

#include <optional>

namespace {

// Line breaks count as blanks too, so a script written over several lines reads the same.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool endsToken(char c) { return isBlank(c) || c == ';'; }

// The index of the closer that matches the opener at `open`, nesting at most MAX_DEPTH deep.
std::optional<std::size_t> matching(std::string_view text, std::size_t open, char opener, char closer) {
    // text[open] has to be the opener, so the closer that brings depth back to 0 is its match. In
    // "[a[b]c]" from 0, depth goes 1, 2, 1, 0 and the answer is 6. Too deep and unclosed both give
    // nullopt, so callers cannot tell them apart.
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == opener) {
            if (++depth > PopupScript::MAX_DEPTH) return std::nullopt;
        } else if (text[i] == closer) {
            if (--depth == 0) return i;
        }
    }
    return std::nullopt;
}

PopupScript::Command malformed(std::string_view text, const char* problem) {
    PopupScript::Command c;
    c.kind = PopupScript::Kind::Malformed;
    c.text = std::string(text);
    c.problem = problem;
    return c;
}

}  // namespace

std::string_view PopupScript::tokenBefore(std::string_view text, std::size_t pos) {
    // Walks backwards, first over blanks and then over the token. In "btn.x = 5;" with pos 6, end
    // becomes 5 and the token is "btn.x". The result is empty when the text begins or a ";" stands
    // there instead.
    std::size_t end = pos;
    while (end > 0 && isBlank(text[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && !endsToken(text[start - 1])) --start;
    return text.substr(start, end - start);
}

std::string_view PopupScript::tokenAfter(std::string_view text, std::size_t pos) {
    std::size_t start = pos;
    while (start < text.size() && isBlank(text[start])) ++start;
    std::size_t end = start;
    while (end < text.size() && !endsToken(text[end])) ++end;
    return text.substr(start, end - start);
}

// A command is yielded only once a ";" or a matched bracket ends it, so "a=1" without its ";"
// yields nothing.
std::vector<std::string_view> PopupScript::split(std::string_view text, bool& malformedTail) {
    std::vector<std::string_view> commands;
    malformedTail = false;
    const std::size_t n = text.size();
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < n) {
        // The first character of a following command is never a separator.
        if (i == start && start != 0) {
            // In "a=1;;b=2;" the second ";" is passed over here, so the second command is ";b=2;".
            ++i;
            continue;
        }
        if (text[i] == '[') {
            auto close = matching(text, i, '[', ']');
            if (!close) {
                malformedTail = true;
                break;
            }
            // With "]" as the last character there is nothing after it to take, so the command
            // ends at n - 1.
            std::size_t last = *close + 1 < n ? *close + 1 : n - 1;
            commands.push_back(text.substr(start, last + 1 - start));
            start = last + 1;
            i = start;
            continue;
        }
        if (text[i] == ';') {
            commands.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
            i = start;
            continue;
        }
        ++i;
    }
    return commands;
}

PopupScript::Command PopupScript::compileCommand(std::string_view text, int depth) {
    if (std::size_t bracket = text.find('['); bracket != std::string_view::npos) {
        std::size_t paren = text.find('(');
        if (paren == std::string_view::npos) return malformed(text, "bracketed block without a condition");
        auto parenClose = matching(text, paren, '(', ')');
        if (!parenClose) return malformed(text, "condition without its closing parenthesis");
        auto bracketClose = matching(text, bracket, '[', ']');
        if (!bracketClose) return malformed(text, "bracketed block without its closing bracket");
        std::string_view condition = text.substr(paren + 1, *parenClose - paren - 1);
        static constexpr std::pair<std::string_view, Op> ops[] = {{"==", Op::Eq}, {"!=", Op::Ne}, {">=", Op::Ge},
                                                                  {"<=", Op::Le}, {">", Op::Gt},  {"<", Op::Lt}};
        // The two-character operators have to be tried first: in "a>=5" a search for ">" would
        // also succeed and leave "=5" as the right operand.
        for (auto [symbol, op] : ops) {
            std::size_t at = condition.find(symbol);
            if (at == std::string_view::npos) continue;
            Command c;
            c.kind = Kind::Conditional;
            c.text = std::string(text);
            c.op = op;
            c.left = std::string(tokenBefore(condition, at));
            c.right = std::string(tokenAfter(condition, at + symbol.size()));
            c.block = compile(text.substr(bracket + 1, *bracketClose - bracket - 1), depth + 1);
            return c;
        }
        return malformed(text, "condition without a comparison");
    }
    std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return malformed(text, "command without '='");
    Command c;
    c.kind = Kind::Assign;
    c.text = std::string(text);
    c.left = std::string(tokenBefore(text, eq));
    c.right = std::string(tokenAfter(text, eq + 1));
    return c;
}

std::shared_ptr<const PopupScript> PopupScript::compile(std::string_view text, int depth) {
    auto script = std::make_shared<PopupScript>();
    // Depth 32 still compiles and 33 does not; this ends the recursion for any input. The step
    // keeps 80 characters at most.
    if (depth > MAX_DEPTH) {
        script->steps_.push_back({malformed(text.substr(0, 80), "scripts nested too deep"), nullptr});
        return script;
    }
    bool tail = false;
    auto commands = split(text, tail);
    script->malformedTail_ = tail;
    // With an unclosed tail even a single command is compiled from its own view, which keeps the
    // tail out of it.
    if (commands.size() == 1 && !tail) {
        script->steps_.push_back({compileCommand(text, depth), nullptr});
    } else {
        for (auto command : commands) script->steps_.push_back({Command{}, compile(command, depth + 1)});
    }
    return script;
}
