#pragma once
// The script language of popup descriptions, read once into commands so that a per-frame
// script is not split again on every frame. The controller (CtrlEU) runs them.
//
// Splitting: at "[" the bracketed block (brackets nest) is taken and the command runs
// through the character right after the matching "]"; at ";" the command runs through the
// ";". The next command starts at the character after, which is not itself examined as a
// separator. No command: nothing runs. One: the whole text runs as that command. More:
// each runs as a script of its own; text after the last one is ignored.
//
// A command with a bracketed block is a conditional if(condition)[script]; any other is an
// assignment divided by its first "=". Tokens end at blanks and ";"; blanks next to the
// operator are skipped.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PopupScript {
public:
    // Deepest nesting of scripts in scripts (conditionals and split commands) accepted.
    static constexpr int MAX_DEPTH = 32;

    enum class Kind { Assign, Conditional, Malformed };
    enum class Op { Eq, Ne, Ge, Le, Gt, Lt };

    struct Command {
        Kind kind = Kind::Malformed;
        std::string text;   // the command as written, for log lines
        std::string left;   // assignment target or condition's left operand
        std::string right;  // assignment value token or condition's right operand
        Op op = Op::Eq;
        std::shared_ptr<const PopupScript> block;  // a conditional's script
        std::string problem;                       // why a malformed command does not run
    };

    // A step is one command or a script of its own.
    struct Step {
        Command command;
        std::shared_ptr<const PopupScript> script;
    };

    static std::shared_ptr<const PopupScript> compile(std::string_view text, int depth = 0);

    // The commands the scan yields, as views of `text`; `malformed` tells that a "[" had no
    // matching "]" (or nested too deep), and the scan ended there.
    static std::vector<std::string_view> split(std::string_view text, bool& malformed);
    static Command compileCommand(std::string_view command, int depth);

    // The token that ends just before `pos` and the one that starts at `pos`.
    static std::string_view tokenBefore(std::string_view text, std::size_t pos);
    static std::string_view tokenAfter(std::string_view text, std::size_t pos);

    const std::vector<Step>& steps() const { return steps_; }
    // The scan stopped at an unclosed "[" (the rest of the text does not run).
    bool malformedTail() const { return malformedTail_; }

private:
    std::vector<Step> steps_;
    bool malformedTail_ = false;
};
