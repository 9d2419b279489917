#include <gtest/gtest.h>

#include <algorithm>

#include "harness/machine_harness.h"
#include "fixtures/machines.h"

namespace {

using TeskTest::MachineHarness;
using State = RavvelFramework::Ravvel::State;
using Lines = std::vector<std::string>;

// A on the middle row of the first four reels, forced; the last reel stops
// freely (a forced stop that still searches would raise its onReelStop after
// the second SpinStopping) on a strip without A or W: one hit, A x4 on line
// 0, the only line switched on.
TEST(AutomaticRound, RaisesTheChannelsInTheDocumentedOrder) {
    MachineHarness h;
    ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson([](nlohmann::json& m) {
        for (auto& symbol : m["reels"][4])
            if (symbol == "A" || symbol == "W") symbol = "B";
    })));
    ASSERT_TRUE(h.RunUntilIdle());
    RavvelFramework::Symbol* a = h.Symbol("A");
    h.machine().SetManipulation(1, std::vector<RavvelFramework::Symbol*>{a, a, a, a});
    h.ClearTrace();
    h.machine().Play();
    ASSERT_TRUE(h.RunUntilRoundComplete()) << ::testing::PrintToString(h.Trace());

    const Lines expected{
        "onSlotStateChange SpinStarting",
        "onAddBalance -1",
        "onReelStart 0",
        "onReelStart 1",
        "onReelStart 2",
        "onReelStart 3",
        "onReelStart 4",
        "onSlotStateChange Spinning",
        "onSlotStateChange SpinStopping",
        "onReelStop 0",
        "onReelStop 1",
        "onReelStop 2",
        "onReelStop 3",
        "onReelStop 4",
        "onSlotStateChange SpinStopping",
        "onRoundInterval",
        "onSlotStateChange Result",
        "onAddBalance 10 for line 0 A x4",
        "onProcessHit line 0 A x4 pays 10 Normal",
        "onSlotStateChange NotStarted",
        "onRoundComplete",
        // autoStartRound: the next round starts in the same tick.
        "onSlotStateChange Idle",
        "onRoundStart",
    };
    EXPECT_EQ(h.Trace(), expected);
    EXPECT_EQ(h.machine().gameInfo()->balance, 1000 - 1 + 10);
}

TEST(AutomaticRound, TheFirstRoundStartsAfterActivation) {
    MachineHarness h;
    ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson()));
    ASSERT_TRUE(h.RunUntilState(State::Idle));
    const Lines trace = h.Trace();
    // Start-up switches every line off, last first; the first line stays on,
    // and it is the only one whose state changes, so the only one announced.
    const Lines expected{"onLineSwitch 0 on", "onActivated", "onSlotStateChange Idle", "onRoundStart"};
    EXPECT_EQ(trace, expected);
}

TEST(AutomaticRound, NewSymbolsAppearOnlyWhileReelsMoveOrValidate) {
    MachineHarness h;
    ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson()));
    // Validation fills 5 holders on each of 5 reels.
    const Lines filled = h.Trace(true);
    EXPECT_EQ(std::count(filled.begin(), filled.end(), "onNewSymbolAppear"), 25);
    ASSERT_TRUE(h.RunUntilIdle());
    h.ClearTrace();
    h.RunFrames(120);
    EXPECT_TRUE(h.Trace(true).empty()) << "an idle machine raised " << h.Trace(true).front();

    h.machine().Play();
    ASSERT_TRUE(h.RunUntilRoundComplete());
    const Lines all = h.Trace(true);
    const auto at = [&](const std::string& line) { return std::find(all.begin(), all.end(), line) - all.begin(); };
    const auto firstStart = at("onReelStart 0"), rest = at("onRoundInterval");
    int appeared = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] != "onNewSymbolAppear") continue;
        ++appeared;
        EXPECT_GT(static_cast<long>(i), firstStart) << "a symbol appeared before the first reel started";
        EXPECT_LT(static_cast<long>(i), rest) << "a symbol appeared after all reels rested";
    }
    EXPECT_GT(appeared, 25);
}

// The state switch raises its channel even when the state stays the same.
TEST(AutomaticRound, RepeatedStateSwitchesStillRaise) {
    MachineHarness h;
    ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson()));
    ASSERT_TRUE(h.RunUntilIdle());
    h.ClearTrace();
    h.machine().Play();
    ASSERT_TRUE(h.RunUntilRoundComplete());
    const Lines trace = h.Trace();
    const auto stopping = std::find(trace.begin(), trace.end(), "onSlotStateChange SpinStopping");
    ASSERT_NE(stopping, trace.end());
    const auto again = std::find(stopping + 1, trace.end(), "onSlotStateChange SpinStopping");
    ASSERT_NE(again, trace.end()) << "the last reel's stop switches to SpinStopping a second time";
    EXPECT_EQ(*(again - 1), "onReelStop 4");
}

TEST(AutomaticRound, AlwaysMaxLinesChargesForEveryLine) {
    MachineHarness h;
    ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson()));
    ASSERT_TRUE(h.RunUntilIdle());
    h.machine().debug.alwaysMaxLines = true;
    for (int spin = 0; spin < 2; ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin));
        ASSERT_TRUE(h.RunUntilIdle());
        h.ClearTrace();
        h.machine().Play();
        // The lines go on before the charge, so all five are paid for; only
        // lines that were off are announced: the first, never off, is not,
        // and the next spin, with every line on already, announces none.
        Lines expected{"onSlotStateChange SpinStarting"};
        if (spin == 0)
            for (const char* line :
                 {"onLineSwitch 1 on", "onLineSwitch 2 on", "onLineSwitch 3 on", "onLineSwitch 4 on"})
                expected.push_back(line);
        expected.push_back("onAddBalance -5");
        const Lines trace = h.Trace();
        ASSERT_GE(trace.size(), expected.size());
        EXPECT_EQ(Lines(trace.begin(), trace.begin() + static_cast<long>(expected.size())), expected);
        ASSERT_TRUE(h.RunUntilRoundComplete());
    }
}

}  // namespace
