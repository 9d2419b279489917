#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/lines/line_manager.h"
#include "engine/reels/reel.h"
#include "engine/tools/machine_text.h"
#include "harness/machine_harness.h"
#include "fixtures/machines.h"

namespace {

using RavvelFramework::Ravvel;
using RavvelFramework::SlotMode;
using TeskTest::MachineHarness;
using SpinMode = SlotMode::SpinMode;
using State = Ravvel::State;

// The test machine with every mode in `mode`, quick stops as asked, idle.
struct Quick {
    MachineHarness h;
    explicit Quick(SpinMode mode, bool quickStop = true, const std::function<void(nlohmann::json&)>& change = {}) {
        const bool loaded = h.LoadText(TestSupport::TestMachineJson([&](nlohmann::json& m) {
            for (const char* key : {"default", "freeSpin", "bonus"}) {
                m["modes"][key]["spinMode"] = std::string(RavvelFramework::Tools::SpinModeName(mode));
                m["modes"][key]["quickStop"] = quickStop;
            }
            if (change) change(m);
        }));
        if (loaded) h.RunUntilIdle();
    }
    // Raises whose text starts with `prefix`, from raise `from` on, with their frames.
    std::vector<MachineHarness::Raise> Raised(const std::string& prefix, std::size_t from = 0) const {
        std::vector<MachineHarness::Raise> found;
        for (std::size_t i = from; i < h.raises().size(); ++i)
            if (h.raises()[i].text.rfind(prefix, 0) == 0) found.push_back(h.raises()[i]);
        return found;
    }
};

// Wherever the press falls in a spin (the frame the spin starts, while the
// reels start, at speed, while the timed stop stops them one by one), every
// reel not yet stopped stops: in reel order, once, each once it is at speed,
// all resting by the start time and the quick stop's own after the press.
TEST(QuickStop, StopsEveryReelStillTurningSoonAfterThePress) {
    struct Case {
        SpinMode mode;
        const char* when;
        std::function<bool(Quick&)> waitForPress;
    };
    const auto frames = [](int count) {
        return [count](Quick& q) {
            q.h.RunFrames(count);
            return true;
        };
    };
    const auto spinning = [](Quick& q) { return q.h.RunUntilState(State::Spinning, 600); };
    const auto stopping = [](Quick& q) {
        return q.h.RunUntil([&q] { return !q.Raised("onReelStop").empty(); }, 900, "the first reel to stop");
    };
    const Case cases[] = {
        {SpinMode::AutoStop, "as the spin starts", frames(0)},
        {SpinMode::AutoStop, "while the reels start", frames(8)},
        {SpinMode::AutoStop, "at speed", spinning},
        {SpinMode::AutoStop, "while the timed stop runs", stopping},
        {SpinMode::ManualStopAll, "as the spin starts", frames(0)},
        {SpinMode::ManualStopAll, "at speed", spinning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(RavvelFramework::Tools::SpinModeName(c.mode)) + ", " + c.when);
        Quick q(c.mode);
        Ravvel& m = q.h.machine();
        m.Play();
        ASSERT_TRUE(c.waitForPress(q));
        const std::size_t stoppedBefore = q.Raised("onReelStop").size();
        const std::size_t mark = q.h.raises().size();
        const std::int64_t pressed = q.h.frame();
        m.Play();
        ASSERT_TRUE(q.h.RunUntilState(State::Result, 600));
        const double most = (m.currentMode()->reelAccelerateTime + Ravvel::kQuickStopTime) / q.h.dt();
        EXPECT_LE(static_cast<double>(q.h.frame() - pressed), std::ceil(most) + 3.0);
        std::vector<std::string> stops;
        for (const auto& raise : q.Raised("onReelStop", mark)) stops.push_back(raise.text);
        std::vector<std::string> expected;
        for (std::size_t reel = stoppedBefore; reel < 5; ++reel) expected.push_back("onReelStop " + std::to_string(reel));
        EXPECT_EQ(stops, expected);
        for (const std::string& fault : q.h.RestFaults()) ADD_FAILURE() << fault;
        EXPECT_EQ(q.Raised("onAddBalance").size(), 1u) << "one charge, one spin";
        ASSERT_TRUE(q.h.RunUntilRoundComplete());
        // The next spin is an ordinary one again.
        ASSERT_TRUE(q.h.RunUntilIdle());
        m.Play();
        EXPECT_FLOAT_EQ(m.ReelStopTime(), m.currentMode()->reelStopTime);
    }
}

// Without quickStop, and in the one-reel modes, a press does what the mode
// says: nothing in AutoStop, one reel in ManualStopOne.
TEST(QuickStop, OnlyWhereTheModeAsksForIt) {
    Quick plain(SpinMode::AutoStop, false);
    plain.h.machine().Play();
    ASSERT_TRUE(plain.h.RunUntilState(State::Spinning, 600));
    EXPECT_FALSE(plain.h.machine().CanQuickStop());
    plain.h.machine().Play();
    plain.h.RunFrames(5);
    EXPECT_TRUE(plain.Raised("onReelStop").empty());

    // The loader refuses the pair; set in code, the engine still keeps the one-reel press.
    Quick one(SpinMode::ManualStopOne, false);
    for (auto* mode : {&one.h.machine().modes.defaultMode, &one.h.machine().modes.freeSpinMode})
        mode->quickStop = true;
    one.h.machine().Play();
    ASSERT_TRUE(one.h.RunUntil([&one] { return !one.h.machine().isLocked(); }, 600, "the reels at speed"));
    EXPECT_FALSE(one.h.machine().CanQuickStop());
    one.h.machine().Play();
    one.h.RunFrames(5);
    EXPECT_EQ(one.Raised("onReelStop").size(), 1u);
}

// A spin at a share of its mode's times takes that share, the random parts included.
TEST(SpinPace, ASpinTakesItsShareOfTheModesTimes) {
    for (const float pace : {1.f, 0.35f}) {
        SCOPED_TRACE("pace " + std::to_string(pace));
        Quick q(SpinMode::AutoStop, false);
        Ravvel& m = q.h.machine();
        m.spinPace = pace;
        const std::int64_t pressed = q.h.frame();
        m.Play();
        ASSERT_TRUE(q.h.RunUntilState(State::Result, 900));
        // Five starts 0.3 apart, 0.5 to speed, 1 to 1.1 at speed, four stops
        // 0.6 to 0.8 apart, 0.5 to rest.
        const double took = static_cast<double>(q.h.frame() - pressed) * q.h.dt();
        EXPECT_GE(took, 5.9 * pace - 0.05);
        EXPECT_LE(took, 6.8 * pace + 0.1);
    }
}

// A spin at less than its mode's times shows the round's wins together: the
// three lines of a row of A (A, B and C above and below it) start their
// displays on one frame, where at full times each waits for the one before.
TEST(SpinPace, AFasterSpinShowsItsWinsTogether) {
    for (const float pace : {1.f, 0.35f}) {
        SCOPED_TRACE("pace " + std::to_string(pace));
        Quick q(SpinMode::AutoStop, false, [](nlohmann::json& m) {
            m["effects"]["lineHitEffect"]["displayAsPlayback"] = true;
            m["effects"]["symbolHitEffects"] = nlohmann::json::array({{{"id", "Win"}, {"duration", 0.8}}});
        });
        Ravvel& m = q.h.machine();
        m.spinPace = pace;
        m.lineManager->SwitchAllLines(true, true, true);
        m.SetManipulation(1, std::vector<int>(5, 0));  // A in the middle, B above, C below
        m.Play();
        ASSERT_TRUE(q.h.RunUntilRoundComplete());
        q.h.RunFrames(240);
        const auto shown = q.Raised("onProcessHit");
        ASSERT_EQ(shown.size(), 3u);
        if (pace < 1.f) {
            EXPECT_EQ(shown[2].frame, shown[0].frame);
        } else {
            EXPECT_GE(shown[1].frame - shown[0].frame, 40);
            EXPECT_GE(shown[2].frame - shown[1].frame, 40);
        }
    }
}

}  // namespace
