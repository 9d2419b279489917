#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/channel.h"
#include "engine/layout/skin_manager.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "fixtures/small_machine.h"

using namespace RavvelFramework;
using TestSupport::SmallMachine;
using TestSupport::SmallMachineJson;

namespace {

TEST(Line, PathTextsAndLoopModes) {
    struct Case {
        const char* path;
        LoopMode mode;
        std::vector<int> rows;
    };
    // A number in the path is the row change from one reel to the next. When the numbers run out,
    // Stay keeps the row, Continue repeats the last number, Loop starts over and PingPong walks
    // back, undoing the steps. So `1,2` from row 0 goes +1, +2 and then, in PingPong, -2, -1, +1:
    // rows 0, 1, 3, 1, 0, 1.
    const Case cases[] = {
        {"1", LoopMode::Stay, {0, 1, 1, 1, 1, 1}},
        {"1", LoopMode::Continue, {0, 1, 2, 3, 4, 5}},
        {"1", LoopMode::Loop, {0, 1, 2, 3, 4, 5}},
        {"1", LoopMode::PingPong, {0, 1, 0, 1, 0, 1}},
        {"1,2", LoopMode::Stay, {0, 1, 3, 3, 3, 3}},
        {"1,2", LoopMode::Continue, {0, 1, 3, 5, 7, 9}},
        {"1,2", LoopMode::Loop, {0, 1, 3, 4, 6, 7}},
        {"1,2", LoopMode::PingPong, {0, 1, 3, 1, 0, 1}},
        {"1,1,-2", LoopMode::PingPong, {0, 1, 2, 0, 2, 1}},
        {"", LoopMode::Stay, {0, 0, 0, 0, 0, 0}},  // unreadable: straight on its row
        {"1,a", LoopMode::Continue, {0, 0, 0, 0, 0, 0}},
        {"1,1,", LoopMode::Stay, {0, 1, 2, 2, 2, 2}},  // trailing comma ignored
    };
    SmallMachine small(SmallMachineJson(6, 3));
    Line& line = *small.machine->lineManager->lines[0];
    for (const Case& c : cases) {
        line._path = c.path;
        line.pathLoopMode = c.mode;
        line.SetPaths(0);
        EXPECT_EQ(line.paths, c.rows) << '"' << c.path << "\" mode " << static_cast<int>(c.mode);
    }
    line._path = "0";
    line.SetPaths();  // default offset: the hidden top rows
    // A step of 0 keeps the row, so the 1s come from the offset alone: row 0 plus one hidden row.
    // The table above passes offset 0 to leave that row out.
    EXPECT_EQ(line.paths, (std::vector<int>{1, 1, 1, 1, 1, 1}));
}

TEST(Line, PathLeavingTheRowsGivesFewerHolders) {
    SmallMachine small;
    Line& line = *small.machine->lineManager->lines[0];
    line._path = "1";
    line.pathLoopMode = LoopMode::Continue;
    line.SetPaths();
    // A path that runs off the grid still gives a result, just a shorter one.
    ASSERT_TRUE(line.GetHoldersOnPath());
    EXPECT_EQ(line.GetHoldersOnPath()->size(), 3u);  // rows 0, 1, 2 then off the bottom
}

// Order 4 of nine lines gives 4 / (9 + 1) = 0.4. The extra one in the divisor keeps the last line,
// order 8, at 0.8.
TEST(Line, GradientPositionIsOrderOverCountPlusOne) {
    auto machine = SmallMachineJson();
    machine["lines"] = nlohmann::json::array();
    for (int i = 0; i < 9; ++i) machine["lines"].push_back({{"order", i}});
    SmallMachine small(machine);
    EXPECT_FLOAT_EQ(small.machine->lineManager->lines[4]->gradientPosition(), 0.4f);
}

// The far badge is a child of the pulsing badge but keeps its own place; a
// machine scaled to nothing (a transition from 0) or a badge pulsed flat in
// depth must not leave it at a place that is not a number, which then reaches
// the renderer as a picture size.
TEST(Line, FarBadgeStaysFiniteWhenTheMachineOrTheBadgeIsScaledFlat) {
    struct Case {
        const char* what;
        glm::vec3 machineScale, badgeScale;
    };
    const Case cases[] = {
        {"machine at scale 0", glm::vec3(0.f), glm::vec3(1.f)},
        {"badge flat in depth", glm::vec3(1.f), {1.3f, 1.3f, 0.f}},
        {"both", glm::vec3(0.f), {1.3f, 1.3f, 0.f}},
    };
    for (const Case& c : cases) {
        SmallMachine small;
        Line& line = *small.machine->lineManager->lines[0];
        ASSERT_NE(line.farBadge, nullptr);
        line.PlaceBadges({40.f, -60.f}, {700.f, -60.f});
        const glm::vec3 placed = line.farBadge->position();
        small.machine->transform().SetLocalScale(c.machineScale);
        line.transform().SetLocalScale(c.badgeScale);
        // A frame has to pass after the scales change, so that the position read next is the one
        // the running machine leaves behind.
        small.Frames(1);
        const glm::vec3 local = line.farBadge->localPosition();
        EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z)) << c.what;
        // Back to full size, the far badge is where it was placed.
        small.machine->transform().SetLocalScale(glm::vec3(1.f));
        line.transform().SetLocalScale(glm::vec3(1.f));
        small.Frames(1);
        const glm::vec3 again = line.farBadge->position();
        EXPECT_NEAR(again.x, placed.x, 1e-3f) << c.what;
        EXPECT_NEAR(again.y, placed.y, 1e-3f) << c.what;
    }
}

TEST(LineManager, WaysLines) {
    struct Case {
        int reels, rows;
        std::size_t count;
        int order;
        int startRow;
        const char* path;
    };
    // There are rows ^ reels lines, 3^5 = 243. The order reads the rows as digits: the first reel
    // weighs most, while the second weighs 1 and the weights grow from there to the right. On 5 by
    // 3, order 5 is 2 x 1 + 1 x 3, so rows 0, 2, 1, 0, 0 and the path `2,-1,-1,0`; on 4 by 2,
    // order 9 is 1 x 8 + 1 x 1.
    const Case cases[] = {
        {3, 3, 27, 26, 2, "0,0"},
        {5, 3, 243, 5, 0, "2,-1,-1,0"},
        {5, 3, 243, 242, 2, "0,0,0,0"},
        {4, 2, 16, 9, 1, "0,-1,0"},
    };
    for (const Case& c : cases) {
        SmallMachine small(SmallMachineJson(c.reels, c.rows));
        LineManager& manager = *small.machine->lineManager;
        manager.CreateLinesForWayGame();
        small.machine->Validate();
        ASSERT_EQ(manager.lines.size(), c.count);
        const Line& line = *manager.lines[static_cast<std::size_t>(c.order)];
        EXPECT_EQ(line.order, c.order);
        EXPECT_EQ(line.row, c.startRow);
        EXPECT_EQ(line._path, c.path);
        EXPECT_FALSE(line.image->gameObject().activeSelf());
    }
}

class LineSwitching : public ::testing::Test {
protected:
    LineSwitching() : small(ThreeLines()) {
        small.Frames(5);  // the first round starts: idle and unlocked
        // Added after the start-up frames, so switches made while the machine starts are not
        // counted.
        small.machine->callbacks.onLineSwitch.AddListener([this](const LineInfo&) { ++raised; });
    }
    static nlohmann::json ThreeLines() {
        auto machine = SmallMachineJson();
        machine["lines"] = {{{"order", 0}, {"row", 0}}, {{"order", 1}, {"row", 1}}, {{"order", 2}, {"row", 2}}};
        return machine;
    }
    LineManager& manager() { return *small.machine->lineManager; }
    SmallMachine small;
    int raised = 0;
};

TEST_F(LineSwitching, StartUpLeavesTheFirstLineOn) {
    EXPECT_EQ(manager().currentIndex(), 1);
    EXPECT_TRUE(manager().lines[0]->isLineEnabled());
    EXPECT_FALSE(manager().lines[1]->isLineEnabled());
}

TEST_F(LineSwitching, FirstLineStaysOnAndCountsFollowTheLastSwitch) {
    EXPECT_FALSE(manager().DisableCurrentLine());
    EXPECT_TRUE(manager().lines[0]->isLineEnabled());
    EXPECT_TRUE(manager().EnableNextLine());
    EXPECT_TRUE(manager().EnableNextLine());
    EXPECT_FALSE(manager().EnableNextLine());  // all on
    EXPECT_EQ(manager().currentIndex(), 3);
    // Two switches took effect; the refused disable and the refused third enable raise nothing.
    EXPECT_EQ(raised, 2);
    manager().DisableAllLines();
    EXPECT_EQ(manager().currentIndex(), 1);
    EXPECT_TRUE(manager().lines[0]->isLineEnabled());
}

TEST_F(LineSwitching, AlwaysMaxLinesKeepsLinesOnButStillRaises) {
    manager().EnableAllLines();
    small.machine->debug.alwaysMaxLines = true;
    raised = 0;
    EXPECT_TRUE(manager().DisableCurrentLine());
    EXPECT_TRUE(manager().lines[2]->isLineEnabled());
    EXPECT_EQ(manager().currentIndex(), 3);
    EXPECT_EQ(raised, 1);
}

// Switching all lines announces only the lines whose state changes.
TEST_F(LineSwitching, SwitchingAllRaisesOnlyForChangedLines) {
    manager().EnableAllLines();
    EXPECT_EQ(raised, 2);
    manager().EnableAllLines();
    EXPECT_EQ(raised, 2);
    small.machine->debug.alwaysMaxLines = true;
    manager().SwitchAllLines(true, true, true);
    EXPECT_EQ(raised, 2);
    small.machine->debug.alwaysMaxLines = false;
    manager().DisableAllLines();  // the first line stays on
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(manager().currentIndex(), 1);
}

TEST_F(LineSwitching, RefusedWhileTheMachineIsBusyUnlessForced) {
    small.machine->AddEvent(std::make_shared<SlotEvent>());  // holds the machine
    EXPECT_FALSE(manager().EnableNextLine());
    EXPECT_TRUE(manager().SwitchLine(1, true, true, true));
    // Forcing lifts the busy check but not the range check: with three lines, -1 and 3 lie outside
    // 0 to 2.
    EXPECT_FALSE(manager().SwitchLine(-1, true, true, true));
    EXPECT_FALSE(manager().SwitchLine(3, true, true, true));
}

}  // namespace
