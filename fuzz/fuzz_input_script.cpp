// Input scripts: any text parses to commands whose numbers are finite and within the
// script limits, or to an error naming a line; running the commands stays bounded.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/host/Script.h"

namespace {

using engine::ScriptLimits;

// Stands in for the player's side of a script and aborts when runScript hands it a number outside
// the rules.
struct CountingTarget : engine::ScriptTarget {
    double frames = 0, ms = 0;
    void runFrames(int n) override {
        if (n < 0) std::abort();
        frames += n;
    }
    void runMs(double t) override {
        // The finite test comes first because NaN compares false with both bounds and would slip
        // through.
        if (!std::isfinite(t) || t < 0 || t > ScriptLimits::kMaxWaitMs) std::abort();
        ms += t;
    }
    std::optional<std::pair<double, double>> locate(const std::string& path) override {
        // The path's length decides, so both outcomes occur and repeat for the same input: "abc"
        // is not found, "ab" is at (10, 20), and an empty path is not found either.
        if (path.size() % 3 == 0) return std::nullopt;
        return std::make_pair(10.0, 20.0);
    }
    static void point(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) std::abort();
    }
    void pointerDown(double x, double y) override { point(x, y); }
    void pointerMove(double x, double y) override { point(x, y); }
    void pointerUp(double x, double y) override { point(x, y); }
    void key(const std::string&) override {}
    void focus(bool) override {}
    bool screenshot(const std::string&) override { return true; }
    bool dump(const std::string&) override { return true; }
    void quit() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    const auto parsed = engine::parseScript(source);
    if (!parsed.ok()) {
        // rfind from position 0 matches at the very start only. A failed parse must also hand back
        // no commands, so half a script never runs.
        if (parsed.error.rfind("line ", 0) != 0 || !parsed.commands.empty()) std::abort();
        return 0;
    }
    using K = engine::ScriptCommand::Kind;
    for (const auto& c : parsed.commands) {
        if (!std::isfinite(c.amount) || c.amount < 0) std::abort();
        // A frame count must be whole: 2.5 differs from its floor 2 and aborts.
        if (c.kind == K::WaitFrames && (c.amount > ScriptLimits::kMaxWaitFrames || c.amount != std::floor(c.amount)))
            std::abort();
        if (c.kind == K::Drag && (c.steps < 1 || c.steps > ScriptLimits::kMaxDragSteps)) std::abort();
        // fabs makes the limit hold on both sides of zero.
        for (double v : {c.at.x, c.at.y, c.to.x, c.to.y})
            if (!std::isfinite(v) || std::fabs(v) > ScriptLimits::kMaxCoordinate) std::abort();
    }
    CountingTarget target;
    // Reached only with commands that passed the checks above; the target then checks what
    // runScript makes of them.
    engine::runScript(parsed.commands, target);
    return 0;
}
