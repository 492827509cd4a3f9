#pragma once
// Plain debug lines without levels. Services put their own bracketed tag in the line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void line(std::string_view text);
    // Replaces where lines go (stderr by default); an empty sink restores stderr.
    static void setSink(Sink sink);
};

// Collects every line written while it lives, for tests; lines still reach
// the previous sink's place only if echo is set.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    bool echo_;
};

inline void log(std::string_view text) { Log::line(text); }

}  // namespace engine
