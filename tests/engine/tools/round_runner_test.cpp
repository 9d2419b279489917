/*
 * Plays a test machine in game time and checks the runner's report line, its limit on the length
 * of a round and the wait before a press. Both machine tests load the machine into a session and
 * hand its runtime to the runner, which advances the frames itself until PlayRound returns.
 * Results are measured in game seconds and frame numbers, so the speed of the computer does not
 * matter.
 */
#include <gtest/gtest.h>

#include "engine/machine/slot_event.h"
#include "engine/tools/machine_session.h"
#include "engine/tools/round_runner.h"
#include "fixtures/machines.h"

namespace {

namespace Tools = RavvelFramework::Tools;

TEST(RoundRunner, RoundLineFormat) {
    Tools::RoundReport report;
    report.number = 7;
    report.mode = "freeSpin";
    report.grid = {{"A", "B"}, {"C", "D"}};
    report.balance = -5;
    EXPECT_EQ(Tools::RoundLine(report), "round 7 freeSpin | A B / C D | no hits | balance -5");
    report.hits = {"line 3 A x3 pays 5 Normal", "scatter S x3 pays 5 FreesSpin"};
    EXPECT_EQ(Tools::RoundLine(report),
              "round 7 freeSpin | A B / C D | line 3 A x3 pays 5 Normal; scatter S x3 pays 5 FreesSpin | balance -5");
}

// A machine held by an event nobody ends must not hang the runner.
TEST(RoundRunner, StuckRoundEndsWithAnError) {
    Tools::MachineSession session(3);
    ASSERT_TRUE(session.LoadText(TestSupport::TestMachineJson(), "test.json"));
    Tools::RoundRunner::Options options;
    options.dt = 0.1;
    options.maxRoundSeconds = 20.0;
    Tools::RoundRunner runner(session.runtime, *session.machine(), options);
    Tools::RoundReport report;
    std::string error;
    ASSERT_TRUE(runner.PlayRound(report, error)) << error;
    EXPECT_EQ(report.number, 1);

    // Round 1 has already completed, so the round held up here is number 2 in the error text.
    session.machine()->AddEvent(std::make_shared<RavvelFramework::SlotEvent>());
    const double start = session.runtime.time.time();
    EXPECT_FALSE(runner.PlayRound(report, error));
    EXPECT_EQ(error, "round 2 did not complete within 20 s of game time (state Idle, locked by a machine event)");
    // The limit is 200 steps of 0.1 s; the tolerance allows two steps either way.
    EXPECT_NEAR(session.runtime.time.time() - start, 20.0, 0.2);
}

// A press comes some frames after it became possible, never before.
TEST(RoundRunner, PressesWaitAHumanMoment) {
    Tools::MachineSession session(3);
    ASSERT_TRUE(session.LoadText(TestSupport::TestMachineJson(), "test.json"));
    RavvelFramework::Ravvel& machine = *session.machine();
    std::int64_t idleSince = -1, pressed = -1;
    machine.callbacks.onSlotStateChange.AddListener([&] {
        // Only the first start is recorded: after it, pressed is no longer negative.
        if (machine.state() == RavvelFramework::Ravvel::State::SpinStarting && pressed < 0)
            pressed = session.runtime.time.frameCount();
    });
    Tools::RoundRunner::Options options;
    // Equal bounds take chance out of the delay, so the frame count can be checked exactly.
    options.minPressDelay = options.maxPressDelay = 0.25f;
    Tools::RoundRunner runner(session.runtime, machine, options);
    // Finds the first idle frame before the runner takes over. The cap of 60 frames turns a
    // machine that never becomes idle into a failed assertion instead of an endless loop.
    for (int i = 0; i < 60 && idleSince < 0; ++i) {
        session.runtime.RunFrame(options.dt);
        if (machine.isIdle()) idleSince = session.runtime.time.frameCount();
    }
    ASSERT_GE(idleSince, 0);
    Tools::RoundReport report;
    std::string error;
    ASSERT_TRUE(runner.PlayRound(report, error)) << error;
    EXPECT_EQ(pressed - idleSince, 15);  // 0.25 s at 60 frames a second
    EXPECT_EQ(runner.pressesMade(), 1);
}

}  // namespace
