#include <gtest/gtest.h>

#include <algorithm>

#include "harness/machine_harness.h"
#include "fixtures/machines.h"

namespace {

using TeskTest::MachineHarness;
using State = RavvelFramework::Ravvel::State;

std::int64_t FrameOf(const MachineHarness& h, const std::string& line) {
    for (const MachineHarness::Raise& raise : h.raises())
        if (raise.text == line) return raise.frame;
    return -1;
}

// Presses scripted on frames act only where the machine takes them.
TEST(ScriptedInput, PressesOnChosenFrames) {
    MachineHarness h;
    ASSERT_TRUE(h.LoadText(
        TestSupport::TestMachineJson([](nlohmann::json& m) { m["modes"]["default"]["spinMode"] = "ManualStopAll"; })));
    ASSERT_TRUE(h.RunUntilIdle());
    h.ClearTrace();
    const std::int64_t start = h.frame();
    h.PlayAt(start);        // starts the spin
    h.PlayAt(start + 40);   // the reels are still being started: refused
    h.PlayAt(start + 300);  // spinning, unlocked: stops them all
    h.RunFrames(299);
    EXPECT_EQ(h.machine().state(), State::Spinning);
    EXPECT_EQ(FrameOf(h, "onSlotStateChange SpinStopping"), -1);
    h.RunFrames(2);
    EXPECT_EQ(FrameOf(h, "onSlotStateChange SpinStopping"), start + 300);
    EXPECT_EQ(FrameOf(h, "onReelStop 0"), start + 300);
    ASSERT_TRUE(h.RunUntilRoundComplete());
}

// Debug keys are read only while the machine idles in a started round.
TEST(ScriptedInput, DebugKeysActOnlyWhenIdle) {
    MachineHarness h;
    ASSERT_TRUE(
        h.LoadText(TestSupport::TestMachineJson(), [](RavvelFramework::Ravvel& m) { m.debug.useDebugKeys = true; }));
    ASSERT_TRUE(h.RunUntilIdle());
    h.ClearTrace();
    h.PressKeyAt(h.frame(), Platform::Key::F11);
    h.RunFrames(2);
    EXPECT_EQ(h.Trace(), std::vector<std::string>{"onSlotModeChange default -> freeSpin"});
    EXPECT_EQ(h.machine().gameInfo()->freeSpins, 3);

    h.machine().Play();
    ASSERT_TRUE(h.RunUntilState(State::Spinning));
    h.PressKeyAt(h.frame(), Platform::Key::F12);
    h.RunFrames(2);
    EXPECT_EQ(h.machine().gameInfo()->bonuses, 0) << "a key pressed while spinning is not read";
    ASSERT_TRUE(h.RunUntilRoundComplete());
    EXPECT_EQ(h.machine().gameInfo()->freeSpins, 2);
}

}  // namespace
