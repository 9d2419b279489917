/*
 * Drives the machine through its spin modes and checks when reels start and stop, which presses
 * are taken and in what order events are raised. Spinner loads a machine with one spin mode set
 * throughout. The tests press Play or call StartSpin, step frames, then read either the trace text
 * since a mark or the frame numbers stored with the raises. A press counts only while the machine
 * is unlocked, so tests that press during a spin wait for the lock to clear first. Expected times
 * are converted at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "engine/reels/reel.h"
#include "engine/tools/machine_text.h"
#include "harness/machine_harness.h"
#include "fixtures/machines.h"

namespace {

using RavvelFramework::SlotMode;
using TeskTest::MachineHarness;
using SpinMode = SlotMode::SpinMode;
using State = RavvelFramework::Ravvel::State;
using Lines = std::vector<std::string>;
using Grid = RavvelFramework::Tools::Grid;

// A machine whose modes all play in `mode`, idle and ready for a press.
struct Spinner {
    MachineHarness h;
    explicit Spinner(SpinMode mode, bool fastSpin = false) {
        const bool loaded = h.LoadText(TestSupport::TestMachineJson([mode, fastSpin](nlohmann::json& m) {
            // All three slot modes get the same spin mode, so a switch to free spins or a bonus
            // would not change how presses work.
            for (const char* key : {"default", "freeSpin", "bonus"})
                m["modes"][key]["spinMode"] = std::string(RavvelFramework::Tools::SpinModeName(mode));
            m["debug"]["fastSpin"] = fastSpin;
        }));
        if (loaded) h.RunUntilIdle();
    }
    // The lines raised since `mark` lines had been recorded.
    Lines Since(std::size_t mark) const {
        const Lines all = h.Trace();
        // The clamp keeps the start inside the trace: with a mark of 12 and only 5 lines left, the
        // result is empty instead of an invalid range.
        return Lines(all.begin() + static_cast<long>(std::min(mark, all.size())), all.end());
    }
    std::size_t Mark() const { return h.Trace().size(); }
    // Waiting for State::Spinning would not be enough before a press, since the machine enters
    // that state while its start sequence still holds the lock. The limit of 600 frames is ten
    // seconds.
    bool Unlocked() {
        return h.RunUntil([this] { return !h.machine().isLocked(); }, 600, "the machine to unlock");
    }
    int Spinning() const {
        return static_cast<int>(std::count_if(h.machine().reels.begin(), h.machine().reels.end(),
                                              [](const RavvelFramework::Reel* r) { return r->isSpinning; }));
    }
};

// While a machine event runs or waits, a press does nothing, in every spin mode.
TEST(SpinModes, PressesWhileLockedDoNothing) {
    for (SpinMode mode :
         {SpinMode::AutoStop, SpinMode::ManualStopAll, SpinMode::ManualStopOne, SpinMode::ManualStartOne}) {
        SCOPED_TRACE(std::string(RavvelFramework::Tools::SpinModeName(mode)));
        Spinner s(mode);
        s.h.machine().Play();
        // Play changes the state within the call, before any frame has run.
        ASSERT_EQ(s.h.machine().state(), State::SpinStarting);
        int locked = 0;
        // Press in every frame of the start sequence, Spinning included.
        while (s.h.machine().isLocked() && s.h.machine().state() != State::SpinStopping && locked < 600) {
            s.h.machine().Play();
            s.h.RunFrames(1);
            ++locked;
        }
        // Guards against a loop that hardly ran, in which case the checks below would pass without
        // having tested any refused press.
        EXPECT_GT(locked, 10);
        const Lines trace = s.Since(0);
        // A press taken as a new spin would show up as a second charge.
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "onAddBalance -1"), 1) << "one charge, one spin";
        // Only AutoStop's own timed stop may stop reels here, and it switches to SpinStopping first.
        const auto stopping = std::find(trace.begin(), trace.end(), "onSlotStateChange SpinStopping");
        // Without a SpinStopping line the iterator is the end of the trace, so for the manual
        // modes the whole trace is searched for stops.
        EXPECT_EQ(
            std::count_if(trace.begin(), stopping, [](const std::string& l) { return l.rfind("onReelStop", 0) == 0; }),
            0)
            << "a press stopped a reel while the machine was locked";
        if (mode == SpinMode::AutoStop) {
            EXPECT_NE(stopping, trace.end());
        } else {
            EXPECT_EQ(s.h.machine().state(), State::Spinning);
            EXPECT_EQ(s.Spinning(), mode == SpinMode::ManualStartOne ? 1 : 5);
        }
    }
}

TEST(SpinModes, ManualStopAllSpinsUntilThePressThenStopsInOrder) {
    Spinner s(SpinMode::ManualStopAll);
    s.h.machine().Play();
    ASSERT_TRUE(s.Unlocked());
    ASSERT_EQ(s.h.machine().state(), State::Spinning);
    // No timed stop was queued: ten seconds later the reels still spin.
    s.h.RunFrames(600);
    EXPECT_EQ(s.h.machine().state(), State::Spinning);
    EXPECT_EQ(s.Spinning(), 5);

    const std::size_t mark = s.Mark();
    // Trace lines carry no frame numbers, so a second mark is kept for raises(), which does.
    const std::size_t raisedBefore = s.h.raises().size();
    s.h.machine().Play();
    ASSERT_TRUE(s.h.RunUntilRoundComplete());
    const Lines after = s.Since(mark);
    // SpinStopping appears twice: once on the press and once more after the last reel's stop.
    const Lines expected{"onSlotStateChange SpinStopping",
                         "onReelStop 0",
                         "onReelStop 1",
                         "onReelStop 2",
                         "onReelStop 3",
                         "onReelStop 4",
                         "onSlotStateChange SpinStopping",
                         "onRoundInterval",
                         "onSlotStateChange Result"};
    // The comparison below builds a range of expected.size() lines, which must not run past the
    // end of a shorter trace. What follows Result is left open.
    ASSERT_GE(after.size(), expected.size());
    EXPECT_EQ(Lines(after.begin(), after.begin() + static_cast<long>(expected.size())), expected);

    // One delay between all stops: 0.6 s plus up to 0.2 s, drawn once.
    std::vector<std::int64_t> stops;
    for (std::size_t i = raisedBefore; i < s.h.raises().size(); ++i)
        if (s.h.raises()[i].text.rfind("onReelStop", 0) == 0) stops.push_back(s.h.raises()[i].frame);
    ASSERT_EQ(stops.size(), 5u);
    // The first raise after the mark is the SpinStopping of the press, so equal frames mean that
    // reel 0 stops without any delay.
    EXPECT_EQ(stops[0], static_cast<std::int64_t>(s.h.raises()[raisedBefore].frame))
        << "the first reel stops on the press";
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const std::int64_t gap = stops[i] - stops[i - 1];
        // At 60 frames a second 0.6 s is 36 frames and 0.8 s is 48, with one more allowed for
        // rounding up to a whole frame.
        EXPECT_GE(gap, 36) << i;
        EXPECT_LE(gap, 49) << i;
        // A delay that is not a whole number of frames can make gaps differ by one, but a delay
        // drawn anew for each reel could differ by up to 12.
        EXPECT_LE(std::abs(gap - (stops[1] - stops[0])), 1) << "the gap changed at stop " << i;
    }
}

TEST(SpinModes, ManualStopOneStopsOneReelPerPress) {
    Spinner s(SpinMode::ManualStopOne);
    s.h.machine().Play();
    ASSERT_TRUE(s.Unlocked());
    for (int reel = 0; reel < 5; ++reel) {
        SCOPED_TRACE("press " + std::to_string(reel));
        const std::size_t mark = s.Mark();
        s.h.machine().Play();
        Lines expected{"onReelStop " + std::to_string(reel)};
        if (reel == 4) expected.push_back("onSlotStateChange SpinStopping");
        // No frame has run since the press, so the stop must be raised inside Play itself. The
        // fifth press also finds no reel left to stop and ends the spin at once.
        EXPECT_EQ(s.Since(mark), expected);
        if (reel < 4) {
            EXPECT_EQ(s.h.machine().state(), State::Spinning);
            s.h.RunFrames(30);
            EXPECT_EQ(s.Since(mark), expected) << "nothing else happens between presses";
            // Press 0 leaves four reels spinning, press 3 leaves one.
            EXPECT_EQ(s.Spinning(), 4 - reel);
        }
    }
    ASSERT_TRUE(s.h.RunUntilRoundComplete());
}

TEST(SpinModes, ManualStopOneStopsByItselfWhenGivenADuration) {
    Spinner s(SpinMode::ManualStopOne);
    // A plain Play in this mode waits for presses, as the test above shows; passing a duration
    // adds a timed stop.
    s.h.machine().StartSpin(2.f);
    ASSERT_TRUE(s.h.RunUntilState(State::Spinning));
    const std::int64_t spinning = s.h.frame();
    ASSERT_TRUE(s.h.RunUntilState(State::SpinStopping, 600));
    // The stop event starts after the start sequence's last 0.5 s step, then waits 2 s.
    EXPECT_NEAR(static_cast<double>(s.h.frame() - spinning), (0.5 + 2.0) * 60.0, 3.0);
    ASSERT_TRUE(s.h.RunUntilRoundComplete());
}

TEST(SpinModes, ManualStartOneStopsTheRunningReelAndStartsTheNext) {
    Spinner s(SpinMode::ManualStartOne);
    std::size_t mark = s.Mark();
    s.h.machine().Play();
    ASSERT_TRUE(s.Unlocked());
    // The charge comes before the first reel starts, and Spinning is raised only once that reel's
    // start is through.
    EXPECT_EQ(s.Since(mark), (Lines{"onSlotStateChange SpinStarting", "onAddBalance -1", "onReelStart 0",
                                    "onSlotStateChange Spinning"}));
    EXPECT_EQ(s.Spinning(), 1) << "only the first reel starts";

    for (int reel = 0; reel < 5; ++reel) {
        SCOPED_TRACE("press " + std::to_string(reel));
        mark = s.Mark();
        s.h.machine().Play();
        // The last reel has no successor to queue, so the press leads straight to SpinStopping and
        // there is no unlock to wait for.
        if (reel == 4) {
            EXPECT_EQ(s.Since(mark), (Lines{"onReelStop 4", "onSlotStateChange SpinStopping"}));
            break;
        }
        EXPECT_EQ(s.Since(mark), Lines{"onReelStop " + std::to_string(reel)});
        ASSERT_TRUE(s.h.machine().isLocked()) << "the next reel's start is queued";
        s.h.machine().Play();  // refused until that reel is at speed
        ASSERT_TRUE(s.Unlocked());
        const std::string next = std::to_string(reel + 1);
        // The mark still dates from before the first press, so a refused press that acted after
        // all would add a second onReelStop here. Spinning is raised again for each reel that
        // starts.
        EXPECT_EQ(s.Since(mark),
                  (Lines{"onReelStop " + std::to_string(reel), "onReelStart " + next, "onSlotStateChange Spinning"}));
    }
    ASSERT_TRUE(s.h.RunUntilRoundComplete());
}

// A timed stop in ManualStartOne comes while only the first reel spins: it
// stops that reel and leaves the others as they rest, so the grid that the
// round pays is the grid that stays.
TEST(SpinModes, ManualStartOneTimedStopLeavesReelsThatNeverStarted) {
    Spinner s(SpinMode::ManualStartOne);
    // Taken at rest before the spin, as the reference for the reels that must not move.
    const Grid before = s.h.VisibleGrid();
    Grid paid;
    s.h.machine().callbacks.onRoundInterval.AddListener([&] { paid = s.h.VisibleGrid(); });
    const std::size_t mark = s.Mark();
    s.h.machine().StartSpin(1.f);
    ASSERT_TRUE(s.h.RunUntilRoundComplete());
    s.h.RunFrames(180);  // a stop routine left running would move reels meanwhile
    const Lines trace = s.Since(mark);
    const auto interval = std::find(trace.begin(), trace.end(), "onRoundInterval");
    // Without the interval the listener never ran and paid would be empty, so the loop over its
    // rows would check nothing.
    ASSERT_NE(interval, trace.end());
    Lines stops;
    std::copy_if(trace.begin(), trace.end(), std::back_inserter(stops),
                 [](const std::string& line) { return line.rfind("onReelStop", 0) == 0; });
    EXPECT_EQ(stops, Lines{"onReelStop 0"});
    EXPECT_EQ(s.h.VisibleGrid(), paid) << "the grid changed after it was paid";
    // Rows come first in the grid, reels second. Reel 0 is left out because it did spin and may
    // rest on other symbols.
    for (std::size_t row = 0; row < paid.size(); ++row)
        for (std::size_t reel = 1; reel < 5; ++reel)
            EXPECT_EQ(paid[row][reel], before[row][reel]) << row << "," << reel;
    EXPECT_TRUE(s.h.RestFaults().empty()) << s.h.RestFaults().front();
}

// Frames of the lines that start with `prefix`.
std::vector<std::int64_t> FramesOf(const MachineHarness& h, const std::string& prefix) {
    // Searching backward from position 0 matches only at the start of a line, so "onReelStart"
    // collects all reels and "onReelStart 0" just the first. Raises since the load are included,
    // in the order they came.
    std::vector<std::int64_t> frames;
    for (const MachineHarness::Raise& raise : h.raises())
        if (raise.text.rfind(prefix, 0) == 0) frames.push_back(raise.frame);
    return frames;
}

TEST(SpinModes, FastSpinDropsTheDelaysBetweenReels) {
    Spinner s(SpinMode::AutoStop, true);
    s.h.machine().Play();
    ASSERT_TRUE(s.h.RunUntilRoundComplete());
    // Starts 0.01 s apart (under a frame of 1/60 s each), stops a frame apart.
    const auto starts = FramesOf(s.h, "onReelStart"), stops = FramesOf(s.h, "onReelStop");
    // The counts are asserted first because front() and back() need a list that is not empty.
    ASSERT_EQ(starts.size(), 5u);
    ASSERT_EQ(stops.size(), 5u);
    // Four gaps of 0.01 s make 0.04 s, or 2.4 frames, which rounds up to 3.
    EXPECT_LE(starts.back() - starts.front(), 3);
    for (std::size_t i = 1; i < stops.size(); ++i) EXPECT_EQ(stops[i] - stops[i - 1], 1) << i;
}

// Here the delay lets the single reel get up to speed before the next press is taken, and fast
// spin must not shorten it: 0.3 s is 18 frames, give or take one.
TEST(SpinModes, FastSpinKeepsTheStartDelayOfManualStartOne) {
    Spinner s(SpinMode::ManualStartOne, true);
    s.h.machine().Play();
    ASSERT_TRUE(s.Unlocked());
    const auto start = FramesOf(s.h, "onReelStart 0"), spinning = FramesOf(s.h, "onSlotStateChange Spinning");
    ASSERT_EQ(start.size(), 1u);
    // One entry is expected because only the first reel has started; each later start would raise
    // Spinning again.
    ASSERT_EQ(spinning.size(), 1u);
    EXPECT_NEAR(static_cast<double>(spinning[0] - start[0]), 0.3 * 60.0, 1.0);
}

}  // namespace
