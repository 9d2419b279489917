#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "harness/machine_harness.h"
#include "fixtures/machines.h"

namespace {

using RavvelFramework::Ravvel;
using RavvelFramework::SlotMode;
using TeskTest::MachineHarness;

// Plays `rounds` rounds and checks, each time the reels come to rest, that
// every reel shows consecutive strip entries and rests exactly on the rows.
void ExpectWindowsOnTheStrip(MachineHarness& h, int rounds) {
    h.SetTracing(false);
    std::vector<std::string> faults;
    int rests = 0;
    h.machine().callbacks.onRoundInterval.AddListener([&] {
        ++rests;
        if (!faults.empty()) return;
        faults = h.StripFaults();
        for (std::string& fault : h.RestFaults()) faults.push_back(std::move(fault));
        if (!faults.empty()) faults.front() = "round " + std::to_string(rests) + ": " + faults.front();
    });
    for (int round = 0; round < rounds && faults.empty(); ++round) ASSERT_TRUE(h.AdvanceRound()) << round;
    ASSERT_TRUE(faults.empty()) << faults.front();
    EXPECT_GE(rests, rounds);
}

// The shipped machines as they are, at a long and at an ordinary frame.
class ShippedStripWindow : public ::testing::TestWithParam<std::tuple<const char*, double>> {};

TEST_P(ShippedStripWindow, RestsOnConsecutiveEntries) {
    const auto [file, dt] = GetParam();
    MachineHarness h(7, dt);
    ASSERT_TRUE(h.LoadFile(file));
    ExpectWindowsOnTheStrip(h, dt > 0.05 ? 200 : 60);
}

INSTANTIATE_TEST_SUITE_P(StripWindow, ShippedStripWindow,
                         ::testing::Combine(::testing::Values("data/machines/tesk.json", "data/machines/ways.json",
                                                              "data/machines/bonus.json"),
                                            ::testing::Values(0.1, 1.0 / 60.0)),
                         [](const auto& info) {
                             const std::string file = std::get<0>(info.param);
                             const std::string name = file.substr(file.rfind('/') + 1);
                             return name.substr(0, name.find('.')) + "_at_" +
                                    std::to_string(std::lround(1.0 / std::get<1>(info.param))) + "fps";
                         });

// At 144 Hz a holder may sink past the bottom margin in the very last step
// of its stop and snap a frame after the others: the round waits for it.
TEST(StripWindow, At144HertzTheRoundWaitsForEveryHolderToRest) {
    MachineHarness h(7, 1.0 / 144.0);
    ASSERT_TRUE(h.LoadFile("data/machines/tesk.json"));
    ExpectWindowsOnTheStrip(h, 60);
}

// Reels far faster than a frame can show, stops shorter than a frame, and
// the stop easings and distances a designer may pick: every wrap, in the
// spin and in the stop, still takes the next entry in the order the holders
// pass the bottom.
TEST(StripWindow, FastReelsAndShortStopsRestOnConsecutiveEntries) {
    using Platform::Ease;
    struct Case {
        double dt;
        float speed, stopTime;
        int stopDistance;
        Ease ease;
    };
    // The test machine's column is 5 rows of 150: 750 units. Set in code, so
    // values beyond what a machine file may hold are tried too.
    const Case cases[] = {
        {0.1, 2000.f, 0.5f, 1, Ease::OutBack},          {0.1, 9000.f, 0.5f, 1, Ease::OutBack},
        {0.1, 20000.f, 0.2f, 2, Ease::OutBack},         {0.1, 60000.f, 0.05f, 3, Ease::Linear},
        {0.1, 20000.f, 0.3f, 5, Ease::OutQuart},        {0.1, 4500.f, 0.1f, 4, Ease::InBack},
        {1.0 / 60.0, 50000.f, 0.1f, 2, Ease::OutCubic}, {1.0 / 144.0, 200000.f, 0.02f, 3, Ease::Linear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dt " + std::to_string(c.dt) + ", speed " + std::to_string(c.speed) + ", stop " +
                     std::to_string(c.stopTime) + " s over " + std::to_string(c.stopDistance) + " rows, ease " +
                     std::to_string(static_cast<int>(c.ease)));
        MachineHarness h(3, c.dt);
        ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson(), [&c](Ravvel& m) {
            for (SlotMode* mode : {&m.modes.defaultMode, &m.modes.freeSpinMode, &m.modes.bonusMode}) {
                mode->reelMaxSpeed = c.speed;
                mode->reelStopTime = c.stopTime;
                mode->reelStopDistance = c.stopDistance;
                mode->reelStopEase = c.ease;
            }
        }));
        ExpectWindowsOnTheStrip(h, 40);
    }
}

}  // namespace
