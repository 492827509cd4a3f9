/*
 * Sends each log line to the sink on top of one shared stack, or to stderr when the stack is empty
 * or its top is an empty function. LogCapture pushes a sink when built and pops the top when
 * destroyed, so captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <vector>

namespace engine {

namespace {
std::vector<Log::Sink>& sinks() {
    static std::vector<Log::Sink> s;
    return s;
}
void writeStderr(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}
}  // namespace

void Log::line(std::string_view text) {
    auto& s = sinks();
    if (s.empty() || !s.back()) {
        writeStderr(text);
    } else {
        s.back()(text);
    }
}

void Log::setSink(Sink sink) {
    auto& s = sinks();
    // Drops the whole stack, including the entry of a live LogCapture.
    s.clear();
    if (sink) s.push_back(std::move(sink));
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
    sinks().push_back([this](std::string_view text) {
        lines_.emplace_back(text);
        if (echo_) writeStderr(text);
    });
}

LogCapture::~LogCapture() {
    auto& s = sinks();
    if (!s.empty()) s.pop_back();
}

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
