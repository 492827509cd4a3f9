// The per-frame scripts of a popup share a budget per frame: a description whose scripts
// need more runs them in turns over the frames instead of stalling one.

#include <algorithm>
#include <map>

#include "ElementsFixture.h"

namespace {

class FrameBudget : public ElementsFixture {
protected:
    void TearDown() override {
        CtrlEU::setWorkClockForTests(nullptr);
        ElementsFixture::TearDown();
    }

    // A per-frame script that marks its turn first, then runs `filler` commands.
    static std::string script(const std::string& name, int filler) {
        std::string s = "int_seen_" + name + "=1; ";
        for (int i = 0; i < filler; ++i) s += "int_w=1; ";
        return s;
    }
    // Which of the elements had a turn in each of `n` frames.
    std::vector<std::string> turns(int n, const std::vector<std::string>& names) {
        std::vector<std::string> out;
        for (int f = 0; f < n; ++f) {
            for (const auto& name : names) ctrl->setVal("int_seen_" + name, 0);
            frames(1);
            std::string seen;
            for (const auto& name : names)
                if (num("int_seen_" + name) == 1) seen += name;
            out.push_back(seen);
            EXPECT_LE(ctrl->commandsLastFrame(), CtrlEU::FRAME_COMMAND_BUDGET);
        }
        return out;
    }
};

TEST_F(FrameBudget, ScriptsBeyondTheCommandBudgetRunInTurns) {
    // Time stands still, so only the command budget cuts the frames (however slow the build).
    CtrlEU::setWorkClockForTests([] { return 0.0; });
    popup("ctrl_a:{ onEf:'" + script("a", 1499) + "' }, ctrl_b:{ onEf:'" + script("b", 1499) + "' }, ctrl_c:{ onEf:'" +
          script("c", 1499) + "' }");
    const auto seen = turns(3, {"a", "b", "c"});
    EXPECT_EQ(ctrl->commandsLastFrame(), CtrlEU::FRAME_COMMAND_BUDGET);
    // Each frame picks up where the last ran out: every script has a turn every other frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"ab", "ac", "bc"}));
    EXPECT_TRUE(game->logs().contains("they run in turns"));
}

TEST_F(FrameBudget, ScriptsBeyondTheTimeBudgetRunInTurns) {
    // Every look at the clock finds a millisecond gone: a frame has time for a few commands.
    double now = 0;
    CtrlEU::setWorkClockForTests([&now] { return now += 1; });
    popup("ctrl_a:{ onEf:'" + script("a", 20) + "' }, ctrl_b:{ onEf:'" + script("b", 20) + "' }");
    const auto seen = turns(4, {"a", "b"});
    EXPECT_LE(ctrl->commandsLastFrame(), static_cast<int>(CtrlEU::FRAME_TIME_BUDGET_MS) + 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a", "b"}));
}

TEST_F(FrameBudget, ScriptsWithinTheBudgetAllRunEveryFrame) {
    popup("ctrl_a:{ onEf:'" + script("a", 10) + "' }, ctrl_b:{ onEf:'" + script("b", 10) + "' }");
    EXPECT_EQ(turns(3, {"a", "b"}), (std::vector<std::string>{"ab", "ab", "ab"}));
    EXPECT_EQ(ctrl->commandsLastFrame(), 22);
    EXPECT_FALSE(game->logs().contains("they run in turns"));
}

TEST_F(FrameBudget, ThousandsOfFailingCommandsWriteAFewLinesAndACount) {
    std::string failing;
    for (int i = 0; i < 500; ++i) failing += "this.nope=1; ";
    game->logs().clear();
    run("onStart:'" + failing + "'");
    const auto& lines = game->logs().lines();
    const auto noted = std::count_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.find("'this'->nope") != std::string::npos; });
    EXPECT_EQ(noted, CtrlEU::MAX_FAILURE_LOGS_PER_STEP);
    EXPECT_TRUE(game->logs().contains(std::to_string(500 - CtrlEU::MAX_FAILURE_LOGS_PER_STEP) +
                                      " more failures in this step"));
    // So do head parameters, whose lines carry the whole popup part.
    std::string head;
    for (int i = 0; i < 500; ++i) head += "nope" + std::to_string(i) + ":'1', ";
    game->logs().clear();
    run(head + "popup_group:{ p:{ ctrl_a:{ } } }");
    EXPECT_LE(game->logs().lines().size(), static_cast<std::size_t>(CtrlEU::MAX_FAILURE_LOGS_PER_STEP) + 5);
}

}  // namespace
