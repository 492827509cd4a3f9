/*
 * Turns script text into commands and plays them against a ScriptTarget. parseScript works line by
 * line, checks the numbers against ScriptLimits, and returns either the full list or an error with
 * no commands, so a mistake on the last line keeps the whole script from starting. runScript
 * relies on those checks and casts amounts to int without looking again, so a command list built
 * in code has to respect the same bounds. Paths stay text until their command runs, because an
 * object may only appear during an earlier wait.
 */
#include "engine/host/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

// Splits at any whitespace, so runs of blanks and a trailing carriage return vanish and no word is
// ever empty. parseScript depends on that when it reads the first character of each word.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Anything that reads as a number, "inf" and "nan" included, so that such words are
// reported as bad numbers rather than taken for paths.
bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    // The whole word has to be used up: "12px" stops at the 'p' and is no number.
    if (p != e) return false;
    // from_chars leaves `out` untouched when the value does not fit, so strtod supplies one:
    // "1e999" becomes infinity, which checkNumber then refuses as not finite.
    if (ec == std::errc::result_out_of_range) out = std::strtod(s.c_str(), nullptr);
    return ec == std::errc() || ec == std::errc::result_out_of_range;
}

// Why a number of the script is refused ("" when it may be used).
std::string checkNumber(double v, double max, bool lengthLike, bool whole) {
    // Comes first because NaN makes both comparisons below false and would get past them.
    if (!std::isfinite(v)) return "not a finite number";
    if (lengthLike && v < 0) return "negative";
    // The bound itself is allowed. The cast makes the message say "beyond 600000" rather than
    // "beyond 600000.000000".
    if (std::fabs(v) > max) return "beyond " + std::to_string(static_cast<long long>(max));
    if (whole && v != std::floor(v)) return "not a whole number";
    return {};
}

// "500ms" or "2s" as milliseconds.
bool readTime(const std::string& a, double& ms) {
    double v;
    if (a.size() > 2 && a.compare(a.size() - 2, 2, "ms") == 0 && toNumber(a.substr(0, a.size() - 2), v)) {
        ms = v;
        return true;
    }
    if (a.size() > 1 && a.back() == 's' && toNumber(a.substr(0, a.size() - 1), v)) {
        ms = v * 1000.0;
        return true;
    }
    return false;
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char holds for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads "X Y" or "PATH" starting at w[i]; advances i.
// `bad` names a coordinate that reads as a number but is out of bounds.
bool readPoint(const std::vector<std::string>& w, size_t& i, ScriptPoint& pt, bool allowPath, std::string& bad) {
    // Moves `i` only on success: by two for coordinates, by one for a path. On failure `bad` stays
    // empty unless a coordinate was out of bounds, so the caller knows when to use its own general
    // message.
    if (i >= w.size()) return false;
    double x, y;
    // Both words must be numbers. "btn 400" therefore reads as the path "btn" and leaves 400 to
    // the caller's check for leftover words, while "400 btn" is refused further down.
    if (i + 1 < w.size() && toNumber(w[i], x) && toNumber(w[i + 1], y)) {
        for (double v : {x, y}) {
            if (std::string why = checkNumber(v, ScriptLimits::kMaxCoordinate, false, false); !why.empty()) {
                bad = "coordinate " + why;
                return false;
            }
        }
        pt.x = x;
        pt.y = y;
        // runScript takes an empty path as the sign that x and y hold the position.
        pt.path.clear();
        i += 2;
        return true;
    }
    if (!allowPath) return false;
    if (toNumber(w[i], x)) return false;  // a lone number is neither a point nor a path
    pt.path = w[i];
    ++i;
    return true;
}

}  // namespace

ScriptParseResult parseScript(const std::string& source) {
    ScriptParseResult result;
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        result.error = "line " + std::to_string(lineNo) + ": " + why + ": " + raw;
        result.commands.clear();
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // A comment starts at a word beginning with '#', except "#INDEX" path words.
        auto w = words(raw);
        for (size_t k = 0; k < w.size(); ++k) {
            // "#0" stays a word and "#note" starts a comment. A remark that opens with a digit
            // needs a space after the '#', or it is read as a path word.
            if (w[k][0] == '#' && !(w[k].size() > 1 && std::isdigit(static_cast<unsigned char>(w[k][1])))) {
                w.resize(k);
                break;
            }
        }
        if (w.empty()) continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        const std::string verb = lower(w[0]);
        size_t i = 1;
        // A bare "wait for" has only two words, so it drops to the next branch and is reported as
        // an unknown wait amount.
        if (verb == "wait" && w.size() >= 3 && lower(w[1]) == "for") {
            cmd.kind = ScriptCommand::Kind::WaitFor;
            // Set before the time is read; without a fourth word it stands.
            cmd.amount = 30000;
            cmd.at.path = w[2];
            if (w.size() > 4) return fail("wait for takes a path and at most a time");
            if (w.size() == 4 && !readTime(lower(w[3]), cmd.amount)) return fail("unknown time after the path");
            if (std::string why = checkNumber(cmd.amount, ScriptLimits::kMaxWaitMs, true, false); !why.empty())
                return fail("wait for " + why);
        } else if (verb == "wait") {
            if (w.size() != 2) return fail("wait takes one amount such as 500ms, 2s or 30f");
            std::string a = lower(w[1]);
            double v;
            if (readTime(a, cmd.amount)) {
                cmd.kind = ScriptCommand::Kind::WaitMs;
            } else if (a.size() > 1 && a.back() == 'f' && toNumber(a.substr(0, a.size() - 1), v)) {
                cmd.kind = ScriptCommand::Kind::WaitFrames;
                cmd.amount = v;
            } else {
                return fail("unknown wait amount");
            }
            // Frames must be whole and have their own limit: "30f" passes, "1.5f" does not, while
            // "1.5s" is fine as 1500 ms.
            const bool frames = cmd.kind == ScriptCommand::Kind::WaitFrames;
            if (std::string why = checkNumber(cmd.amount, frames ? ScriptLimits::kMaxWaitFrames : ScriptLimits::kMaxWaitMs,
                                              true, frames);
                !why.empty())
                return fail("wait " + why);
        } else if (verb == "click" || verb == "press" || verb == "release" || verb == "move") {
            cmd.kind = verb == "click"   ? ScriptCommand::Kind::Click
                       : verb == "press" ? ScriptCommand::Kind::Press
                       : verb == "release" ? ScriptCommand::Kind::Release
                                           : ScriptCommand::Kind::Move;
            std::string bad;
            // Leftover words count as an error too, so "click 5 5 5" is refused rather than
            // clicked at 5, 5.
            if (!readPoint(w, i, cmd.at, true, bad) || i != w.size())
                return fail(bad.empty() ? "expected X Y or PATH" : bad);
        } else if (verb == "drag") {
            cmd.kind = ScriptCommand::Kind::Drag;
            std::string bad;
            if (!readPoint(w, i, cmd.at, true, bad)) return fail(bad.empty() ? "expected X Y or PATH after drag" : bad);
            if (i >= w.size() || lower(w[i]) != "to") return fail("expected 'to'");
            ++i;
            // The end takes no path, so runScript can use its x and y without a lookup.
            if (!readPoint(w, i, cmd.to, false, bad)) return fail(bad.empty() ? "expected X Y after 'to'" : bad);
            if (i < w.size()) {
                double n;
                if (lower(w[i]) != "steps" || i + 1 >= w.size() || !toNumber(w[i + 1], n))
                    return fail("expected 'steps N'");
                if (std::string why = checkNumber(n, ScriptLimits::kMaxDragSteps, true, true); !why.empty())
                    return fail("steps " + why);
                // checkNumber lets 0 through, and with 0 steps runScript would send no moves
                // between press and release.
                if (n < 1) return fail("steps must be at least 1");
                cmd.steps = static_cast<int>(n);
                i += 2;
            }
            if (i != w.size()) return fail("unexpected words after drag");
        } else if (verb == "key") {
            if (w.size() != 2) return fail("key takes one name");
            cmd.kind = ScriptCommand::Kind::Key;
            cmd.text = lower(w[1]);
        } else if (verb == "focus") {
            if (w.size() != 2 || (lower(w[1]) != "lost" && lower(w[1]) != "gained"))
                return fail("focus takes 'lost' or 'gained'");
            cmd.kind = ScriptCommand::Kind::Focus;
            cmd.text = lower(w[1]);
        } else if (verb == "screenshot" || verb == "dump") {
            if (w.size() != 2) return fail(verb + " takes one file name");
            cmd.kind = verb == "screenshot" ? ScriptCommand::Kind::Screenshot : ScriptCommand::Kind::Dump;
            // Unlike key and focus words, the file name keeps its case. It cannot contain blanks,
            // since the line was split at them.
            cmd.text = w[1];
        } else if (verb == "quit") {
            if (w.size() != 1) return fail("quit takes nothing");
            cmd.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command '" + w[0] + "'");
        }
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

std::string runScript(const std::vector<ScriptCommand>& commands, ScriptTarget& target,
                      const std::function<void(const ScriptCommand&)>& afterStep) {
    // Looks a path up at the moment of use, so an object that has moved since the last command is
    // hit where it is now.
    auto where = [&](const ScriptPoint& pt, double& x, double& y, std::string& err, int line) {
        if (pt.path.empty()) {
            x = pt.x;
            y = pt.y;
            return true;
        }
        auto found = target.locate(pt.path);
        if (!found) {
            err = "line " + std::to_string(line) + ": no display object at '" + pt.path + "'";
            return false;
        }
        x = found->first;
        y = found->second;
        return true;
    };
    for (const ScriptCommand& c : commands) {
        // Tested before each command. A target that has ended leaves the rest undone and still
        // counts as success, with an empty error.
        if (target.ended()) break;
        std::string err;
        double x = 0, y = 0;
        using K = ScriptCommand::Kind;
        switch (c.kind) {
            case K::WaitMs: target.runMs(c.amount); break;
            // The cast loses nothing: the parser admits only whole numbers up to 36000.
            case K::WaitFrames: target.runFrames(static_cast<int>(c.amount)); break;
            case K::WaitFor: {
                // Start-up and loading take longer on a busy machine than any fixed wait allows for.
                constexpr double kStepMs = 50;
                double waited = 0;
                // Looks before waiting, so an object already there costs no frames. `waited` adds
                // up the time asked for, not the time measured: with a limit of 120 it looks at 0,
                // 50, 100 and 150, then gives up.
                while (!target.locate(c.at.path)) {
                    if (waited >= c.amount)
                        return "line " + std::to_string(c.line) + ": '" + c.at.path + "' did not appear within " +
                               std::to_string(static_cast<int>(c.amount)) + " ms";
                    target.runMs(kStepMs);
                    waited += kStepMs;
                }
                break;
            }
            case K::Click:
            case K::Press:
            case K::Release:
            case K::Move:
                if (!where(c.at, x, y, err, c.line)) return err;
                // The pointer is moved first so that a press starts from its own position; a
                // release sends no move.
                if (c.kind != K::Release) target.pointerMove(x, y);
                if (c.kind == K::Click || c.kind == K::Press) target.pointerDown(x, y);
                // Keeps press and release in different frames. A click thus takes two frames, the
                // other pointer commands one.
                if (c.kind == K::Click) target.runFrames(1);
                if (c.kind == K::Click || c.kind == K::Release) target.pointerUp(x, y);
                target.runFrames(1);
                break;
            case K::Drag: {
                if (!where(c.at, x, y, err, c.line)) return err;
                target.pointerMove(x, y);
                target.pointerDown(x, y);
                target.runFrames(1);
                for (int s = 1; s <= c.steps; ++s) {
                    // The cast avoids integer division, which would give 0 until the last step.
                    // From x 100 to 200 in 10 steps the moves go to 110, 120 and so on, ending on
                    // 200 at t = 1. With the press and release frames that makes 12 frames.
                    double t = static_cast<double>(s) / c.steps;
                    target.pointerMove(x + (c.to.x - x) * t, y + (c.to.y - y) * t);
                    target.runFrames(1);
                }
                target.pointerUp(c.to.x, c.to.y);
                target.runFrames(1);
                break;
            }
            case K::Key: target.key(c.text); target.runFrames(1); break;
            case K::Focus: target.focus(c.text == "gained"); target.runFrames(1); break;
            case K::Screenshot:
                if (!target.screenshot(c.text))
                    return "line " + std::to_string(c.line) + ": could not write screenshot '" + c.text + "'";
                break;
            case K::Dump:
                if (!target.dump(c.text))
                    return "line " + std::to_string(c.line) + ": could not write dump '" + c.text + "'";
                break;
            // Returns at once, so `afterStep` is not called for a quit.
            case K::Quit: target.quit(); return {};
        }
        if (afterStep && c.kind != K::Screenshot && c.kind != K::Dump) afterStep(c);
    }
    return {};
}

}  // namespace engine
