#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "engine/reels/reel.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"
#include "fixtures/small_machine.h"

using namespace RavvelFramework;
using TestSupport::SmallMachine;
using TestSupport::SmallMachineJson;

namespace {

// The default shape: 3 visible rows, 2 hidden above and 1 below, strips of 20.
nlohmann::json DefaultShape() {
    auto machine = SmallMachineJson(5, 3);
    machine["config"] = {
        {"reelLength", 5}, {"rows", 3}, {"hiddenTopRows", 2}, {"hiddenBottomRows", 1}, {"symbolsPerReel", 20}};
    nlohmann::json strip = nlohmann::json::array();
    for (int i = 0; i < 20; ++i) strip.push_back(i % 5 == 0 ? "B" : "A");
    for (auto& reel : machine["reels"]) reel = strip;
    return machine;
}

TEST(Reel, DefaultShapeAtRest) {
    SmallMachine small(DefaultShape());
    Reel& reel = *small.machine->reels[0];
    EXPECT_EQ(small.machine->rows.size(), 6u);
    ASSERT_EQ(reel.holders.size(), 5u);
    EXPECT_FLOAT_EQ(reel.spacing(), 150.f);
    EXPECT_FLOAT_EQ(reel.maxY(), -750.f);
    for (std::size_t k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(reel.holders[k]->y(), -150.f * static_cast<float>(k + 1));
    std::vector<bool> hidden;
    for (Row* row : small.machine->rows) hidden.push_back(row->isHiddenRow());
    EXPECT_EQ(hidden, (std::vector<bool>{true, true, false, false, false, true}));
}

TEST(Reel, NormalizedIndexes) {
    SmallMachine small(DefaultShape());
    const Reel& reel = *small.machine->reels[0];
    const std::pair<int, int> cases[] = {{-1, 19}, {-20, 0}, {20, 0}, {45, 5}, {7, 7}, {-41, 19}};
    for (auto [in, out] : cases) EXPECT_EQ(reel.GetNormalizedIndex(in), out) << in;
    // Top visible row (row 2) shows strip index 3 at rest: holder 1 of 5.
    EXPECT_EQ(reel.GetTopSymbolIndex(), 3);
    EXPECT_EQ(reel.GetNormalizedIndex(reel.GetVisibleSymbolIndexAt(4)), 19);
}

TEST(Reel, FreeStopArithmetic) {
    struct Case {
        float rowsDown;  // holder position in rows below the top
        bool smoothen;
        int stopDistance;
        float destRows;
    };
    const Case cases[] = {
        {2.3f, true, 1, 3.f}, {2.7f, true, 1, 4.f}, {2.7f, false, 1, 3.f}, {1.2f, true, 3, 4.f}, {2.f, true, 1, 3.f},
    };
    for (const Case& c : cases) {
        SmallMachine small(DefaultShape());
        Reel& reel = *small.machine->reels[0];
        small.machine->modes.current->reelStopDistance = c.stopDistance;
        SymbolHolder& holder = *reel.holders[0];
        holder.SetY(-150.f * c.rowsDown);
        reel._Stop(c.smoothen);
        small.Frames(60);
        // Either on the row, or wrapped to N rows higher on the way.
        const float landed = -holder.y() / 150.f;
        EXPECT_TRUE(std::fabs(landed - c.destRows) < 1e-3f || std::fabs(landed - (c.destRows - 5.f)) < 1e-3f)
            << c.rowsDown << " rows, distance " << c.stopDistance << ": landed on " << landed;
    }
}

TEST(Reel, StopInTheFrameOfTheSpinMovesEveryHolderOneRowAndWrapsTheBottom) {
    SmallMachine small(DefaultShape());
    small.Frames(5);
    Reel& reel = *small.machine->reels[0];
    std::vector<int> before;
    for (SymbolHolder* holder : reel.holders) before.push_back(holder->symbolIndex);
    reel.Spin();
    reel.Stop();
    small.Frames(60);
    EXPECT_FALSE(reel.isSpinning);
    for (std::size_t k = 0; k + 1 < reel.holders.size(); ++k)
        EXPECT_FLOAT_EQ(reel.holders[k]->y(), -150.f * static_cast<float>(k + 2));
    // The bottom holder wrapped to row 1 and took the next strip symbol.
    EXPECT_FLOAT_EQ(reel.holders.back()->y(), -150.f);
    EXPECT_EQ(reel.holders.back()->symbolIndex, reel.GetNormalizedIndex(before.front() + 1));
}

TEST(Reel, ForcedStopLandsTheSymbolOnTheRow) {
    for (int rowOffset = 0; rowOffset < 3; ++rowOffset) {
        SmallMachine small(DefaultShape());
        small.Frames(5);
        Reel& reel = *small.machine->reels[2];
        Symbol* wanted = small.Symbol("B");
        reel.Spin();
        small.Frames(40);
        reel.StopAt(wanted, rowOffset);
        EXPECT_TRUE(reel.isSearchingForSymbol || !reel.isSpinning);
        small.Frames(240);
        EXPECT_FALSE(reel.isSpinning);
        const Row& row = *small.machine->rows[static_cast<std::size_t>(2 + rowOffset)];
        EXPECT_EQ(row.holders[2]->symbol(), wanted) << "row offset " << rowOffset;
    }
}

// The reel rests when its last holder has snapped, not its first. A holder
// that sinks past the bottom margin in the last step of its stop finishes on
// a tween of its own, a frame after the others.
TEST(Reel, SpinsUntilEveryHolderHasSnapped) {
    auto machine = DefaultShape();
    machine["config"]["magrinBottomRow"] = 140;
    machine["modes"]["default"] = {{"reelStopTime", 0.1}, {"reelStopEase", "Linear"}};
    SmallMachine small(machine);
    small.Frames(5);
    Reel& reel = *small.machine->reels[0];
    reel.Spin();
    reel.Stop();  // the bottom holder goes from -750 to -900, past -890 only at the end
    for (int frame = 0; frame < 10 && reel.isSpinning; ++frame) small.Frames(1, 0.05);
    ASSERT_FALSE(reel.isSpinning);
    for (const SymbolHolder* holder : reel.holders) {
        EXPECT_FALSE(holder->isStopping());
        const auto row = static_cast<std::size_t>(-holder->y() / 150.f);
        EXPECT_EQ(small.machine->rows[row]->holders[0], holder) << "row " << row << " waits for its holder";
    }
}

TEST(Reel, ForcedStopTheStripCannotMeetStopsFreely) {
    SmallMachine small(DefaultShape());
    small.Frames(5);
    Reel& reel = *small.machine->reels[0];
    reel.Spin();
    small.Frames(30);
    Platform::Log::Capture capture;
    reel.StopAt(small.Symbol("W"), 1);  // W is on no strip of this machine
    EXPECT_FALSE(reel.isSearchingForSymbol);
    small.Frames(60);
    EXPECT_FALSE(reel.isSpinning);
    EXPECT_TRUE(capture.Contains("stops freely"));
    reel.StopAt(99, 0);  // an index past the strip
    EXPECT_TRUE(capture.Lines().size() == 2u);
}

TEST(Reel, InitialReelPosition) {
    const std::pair<int, int> cases[] = {{3, 3}, {23, 3}, {0, 0}};
    for (auto [position, bottom] : cases) {
        auto machine = DefaultShape();
        machine["config"]["advanced"] = {{"initialReelPosition", position}};
        SmallMachine small(machine);
        const Reel& reel = *small.machine->reels[0];
        EXPECT_EQ(reel.holders.back()->symbolIndex, bottom) << position;
        EXPECT_EQ(reel.holders.front()->symbolIndex, bottom + 4) << position;
    }
}

}  // namespace
