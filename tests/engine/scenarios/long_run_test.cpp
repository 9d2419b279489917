#include <gtest/gtest.h>

#include <map>

#include "engine/lines/line_manager.h"
#include "engine/tools/machine_text.h"
#include "harness/machine_harness.h"

namespace {

using TeskTest::MachineHarness;

// Ten thousand rounds of the main machine at a fixed seed, all lines on:
// the ledger never drifts from what its channel announced, and every stop
// ends exactly on the rows. Not about timing, so it plays fast: no start and
// stop delays, short spins and stops, hits shown after the round instead of
// one by one, at the coarsest frame step.
TEST(LongRun, TenThousandRoundsKeepTheBooksAndTheRows) {
    MachineHarness h(20240601, 0.1);
    ASSERT_TRUE(h.LoadFile("data/machines/tesk.json", MachineHarness::QuickRounds));
    h.SetTracing(false);
    RavvelFramework::Ravvel& machine = h.machine();
    machine.lineManager->SwitchAllLines(true, true, true);
    const int start = machine.gameInfo()->balance;
    long long announced = 0;
    int drifts = 0, rests = 0;
    std::vector<std::string> restFaults;
    std::map<std::string, int> modes;
    machine.callbacks.onAddBalance.AddListener([&](const RavvelFramework::BalanceInfo& info) {
        announced += info.amount;
        drifts += machine.gameInfo()->balance != start + announced;
    });
    machine.callbacks.onRoundInterval.AddListener([&] {
        ++rests;
        if (restFaults.empty()) restFaults = h.RestFaults();
    });
    machine.callbacks.onRoundComplete.AddListener(
        [&] { ++modes[std::string(RavvelFramework::Tools::ModeName(machine, machine.currentMode()))]; });

    for (int round = 0; round < 10000; ++round) {
        ASSERT_TRUE(h.AdvanceRound(60.0)) << "round " << round;
        ASSERT_EQ(machine.gameInfo()->balance, start + announced) << "round " << round;
        ASSERT_TRUE(restFaults.empty()) << "round " << round << ": " << restFaults.front();
    }
    EXPECT_EQ(drifts, 0);
    EXPECT_EQ(rests, 10000);
    EXPECT_EQ(machine.gameInfo()->roundsCompleted, 10000);
    EXPECT_GT(modes["freeSpin"], 0) << "free spins were won and played";
    EXPECT_GT(machine.gameInfo()->totalHits, 1000);
}

}  // namespace
