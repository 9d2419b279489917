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

// A test machine whose modes stop over `stopDistance` rows (set in code, so
// distances a machine file may not hold are tried too), idle, with what it
// showed and how its reels rested recorded when they came to rest.
struct Forced {
    MachineHarness h;
    Grid atRest;
    std::vector<std::string> restFaults;
    std::vector<int> topIndexes;

    explicit Forced(int stopDistance = 1, int hiddenTopRows = 2, double dt = 1.0 / 60.0, float speed = 0.f) : h(1, dt) {
        const bool loaded =
            h.LoadText(TestSupport::TestMachineJson(
                           [hiddenTopRows](nlohmann::json& m) { m["config"]["hiddenTopRows"] = hiddenTopRows; }),
                       [stopDistance, speed](Ravvel& m) {
                           for (auto* mode : {&m.modes.defaultMode, &m.modes.freeSpinMode, &m.modes.bonusMode}) {
                               mode->reelStopDistance = stopDistance;
                               if (speed > 0.f) mode->reelMaxSpeed = speed;
                           }
                       });
        if (!loaded) return;
        h.machine().callbacks.onRoundInterval.AddListener([this] {
            atRest = h.VisibleGrid();
            restFaults = h.RestFaults();
            for (std::string& fault : h.StripFaults()) restFaults.push_back(std::move(fault));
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

// Where hiddenTopRows + rowOffset - reelStopDistance is not the place of a
// holder (below 0 or past the last), or the distance is clamped by the row
// count, the symbol still lands on the asked row: what matters is where the
// stop puts each entry, wraps on the way included. Distances past the
// visible rows stop without overshoot: OutBack over so many rows would dip
// past the bottom margin.
TEST(ForcedStop, LandsOnTheWantedRowWhateverTheStopDistance) {
    struct Case {
        int hiddenTopRows, stopDistance;
    };
    const Case cases[] = {{2, 3}, {1, 2}, {1, 3}, {2, 0}, {2, 4}, {2, 5}, {2, 9}, {3, 6}};
    for (const Case& c : cases) {
        for (int rowOffset = 0; rowOffset < 3; ++rowOffset) {
            for (const char* symbol : {"S", "K"}) {
                SCOPED_TRACE(std::to_string(c.hiddenTopRows) + " hidden rows above, distance " +
                             std::to_string(c.stopDistance) + ", row " + std::to_string(rowOffset) + ", " + symbol);
                Forced f(c.stopDistance, c.hiddenTopRows);
                RavvelFramework::SlotModeManager& modes = f.h.machine().modes;
                if (c.stopDistance > 3)
                    for (auto* mode : {&modes.defaultMode, &modes.freeSpinMode, &modes.bonusMode})
                        mode->reelStopEase = Platform::Ease::OutQuart;
                Platform::Log::Capture log;
                f.h.machine().SetManipulation(rowOffset, std::string_view(symbol));
                ASSERT_TRUE(f.Round());
                ASSERT_EQ(f.atRest.size(), 3u);
                for (std::size_t reel = 0; reel < 5; ++reel)
                    EXPECT_EQ(f.atRest[static_cast<std::size_t>(rowOffset)][reel], symbol) << "reel " << reel;
                EXPECT_TRUE(f.restFaults.empty()) << f.restFaults.front();
                EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
            }
        }
    }
}

// At two rows a frame a reel only ever shows every other strip entry at a
// given place; a stop a row longer reaches the entries in between.
TEST(ForcedStop, ReelsFasterThanARowAFrameStillLandEveryEntry) {
    Forced f(1, 2, 0.1, 3000.f);  // rows of 150
    const std::vector<int> indexes{3, 4, 7, 8, 11};
    for (int rowOffset = 0; rowOffset < 3; ++rowOffset) {
        SCOPED_TRACE("row " + std::to_string(rowOffset));
        Platform::Log::Capture log;
        f.h.machine().SetManipulation(rowOffset, indexes);
        ASSERT_TRUE(f.Round());
        std::vector<int> landed;
        for (int top : f.topIndexes) landed.push_back(f.h.machine().reels[0]->GetNormalizedIndex(top - rowOffset));
        EXPECT_EQ(landed, indexes);
        EXPECT_TRUE(f.restFaults.empty()) << f.restFaults.front();
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }
}

// Only the visible rows can be asked for: anything else is refused, one
// line per reel, and the round stops freely.
TEST(ForcedStop, RowOffsetOutsideTheVisibleRowsIsRefused) {
    for (int rowOffset : {-1, 3, 40}) {
        SCOPED_TRACE("row " + std::to_string(rowOffset));
        Forced f;
        Platform::Log::Capture log;
        f.h.machine().SetManipulation(rowOffset, std::string_view("S"));
        for (const RavvelFramework::Reel* reel : f.h.machine().reels) EXPECT_EQ(reel->manipulation, nullptr);
        ASSERT_EQ(log.Lines().size(), 5u);
        EXPECT_NE(log.Lines()[4].find("reel 4 refused: row offset " + std::to_string(rowOffset) + " is outside 0 to 2"),
                  std::string::npos)
            << log.Lines()[4];
        ASSERT_TRUE(f.Round());
        EXPECT_TRUE(f.restFaults.empty()) << f.restFaults.front();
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
