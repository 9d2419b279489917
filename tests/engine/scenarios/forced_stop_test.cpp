#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "engine/reels/reel.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"
#include "harness/machine_harness.h"
#include "fixtures/machines.h"

namespace {

using RavvelFramework::Ravvel;
using TeskTest::MachineHarness;
using Grid = RavvelFramework::Tools::Grid;

// A test machine whose modes stop over `stopDistance` rows, idle, with what
// it showed and how its reels rested recorded when they came to rest.
struct Forced {
    MachineHarness h;
    Grid atRest;
    std::vector<std::string> restFaults;
    std::vector<int> topIndexes;

    explicit Forced(int stopDistance = 1) {
        const bool loaded = h.LoadText(TestSupport::TestMachineJson([stopDistance](nlohmann::json& m) {
            for (const char* key : {"default", "freeSpin", "bonus"}) m["modes"][key]["reelStopDistance"] = stopDistance;
        }));
        if (!loaded) return;
        h.machine().callbacks.onRoundInterval.AddListener([this] {
            atRest = h.VisibleGrid();
            restFaults = h.RestFaults();
            topIndexes.clear();
            for (const RavvelFramework::Reel* reel : h.machine().reels) topIndexes.push_back(reel->GetTopSymbolIndex());
        });
        h.RunUntilIdle();
    }
    bool Round() {
        h.machine().Play();
        return h.RunUntilRoundComplete();
    }
};

TEST(ForcedStop, LandsTheSymbolOnTheWantedRow) {
    struct Case {
        int stopDistance, rowOffset;
        const char* symbol;
    };
    // Offsets for which hiddenTopRows + rowOffset - stopDistance needs no clamping.
    const Case cases[] = {{1, 0, "S"}, {1, 1, "X"}, {1, 2, "K"}, {2, 0, "A"},
                          {2, 1, "S"}, {2, 2, "W"}, {3, 1, "X"}, {3, 2, "S"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.stopDistance) + ", row " + std::to_string(c.rowOffset) + ", " +
                     c.symbol);
        Forced f(c.stopDistance);
        const std::size_t before = f.h.raises().size();
        f.h.machine().SetManipulation(c.rowOffset, std::string_view(c.symbol));
        ASSERT_TRUE(f.Round());
        ASSERT_EQ(f.atRest.size(), 3u);
        for (std::size_t reel = 0; reel < 5; ++reel) {
            EXPECT_EQ(f.atRest[static_cast<std::size_t>(c.rowOffset)][reel], c.symbol) << "reel " << reel;
            // The strip reads upward: the top row shows rowOffset entries past a symbol found once.
            if (std::string(c.symbol) != "A") {
                EXPECT_EQ(f.topIndexes[reel], (TestSupport::StripIndexOf(c.symbol) + c.rowOffset) % 20)
                    << "reel " << reel;
            }
        }
        EXPECT_TRUE(f.restFaults.empty()) << f.restFaults.front();

        // Each reel's stop waits for its predecessor's search, then the stop delay.
        std::vector<std::int64_t> stops;
        for (std::size_t i = before; i < f.h.raises().size(); ++i)
            if (f.h.raises()[i].text.rfind("onReelStop", 0) == 0) stops.push_back(f.h.raises()[i].frame);
        ASSERT_EQ(stops.size(), 5u);
        for (std::size_t i = 1; i < stops.size(); ++i) EXPECT_GE(stops[i] - stops[i - 1], 36) << "reel " << i;
    }
}

TEST(ForcedStop, ByStripIndexPerReel) {
    Forced f;
    const std::vector<int> indexes{0, 5, 10, 15, 19};
    f.h.machine().SetManipulation(0, indexes);
    ASSERT_TRUE(f.Round());
    EXPECT_EQ(f.topIndexes, indexes);
    EXPECT_TRUE(f.restFaults.empty());

    // Without a symbol the forced stop falls back to its index, 0.
    f.h.machine().SetManipulation(1, static_cast<RavvelFramework::Symbol*>(nullptr));
    ASSERT_TRUE(f.Round());
    EXPECT_EQ(f.topIndexes, std::vector<int>(5, 1));
}

TEST(ForcedStop, LastsOneRound) {
    Forced f;
    f.h.machine().SetManipulation(1, std::string_view("K"));
    ASSERT_TRUE(f.Round());
    for (const RavvelFramework::Reel* reel : f.h.machine().reels) EXPECT_EQ(reel->manipulation, nullptr);
}

TEST(ForcedStop, UnknownSymbolNameSetsNothing) {
    Forced f;
    f.h.machine().SetManipulation(1, std::string_view("NoSuchSymbol"));
    for (const RavvelFramework::Reel* reel : f.h.machine().reels) EXPECT_EQ(reel->manipulation, nullptr);
}

// A symbol or index the strip does not hold can never be met: the reel
// stops freely and says so, and the round goes on.
TEST(ForcedStop, UnreachableStopsFreelyAndLogs) {
    struct Case {
        const char* what;
        std::function<void(Ravvel&)> force;
    };
    const Case cases[] = {
        {"symbol on no strip", [](Ravvel& m) { m.SetManipulation(1, std::string_view("Z")); }},
        {"index past the strip",
         [](Ravvel& m) {
             m.SetManipulation(1, std::vector<int>{99, 99, 99, 99, 99});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Forced f;
        Platform::Log::Capture log;
        c.force(f.h.machine());
        ASSERT_TRUE(f.Round());
        EXPECT_TRUE(f.restFaults.empty()) << f.restFaults.front();
        ASSERT_EQ(log.Lines().size(), 5u) << "one line per reel";
        for (int reel = 0; reel < 5; ++reel)
            EXPECT_NE(log.Lines()[static_cast<std::size_t>(reel)].find("reel " + std::to_string(reel)),
                      std::string::npos)
                << log.Lines()[static_cast<std::size_t>(reel)];
    }
}

}  // namespace
