/*
 * Checks how a slot machine's window, grids, rows and reels are sized and placed from the layout
 * settings, both when the machine is built and when the layout is refreshed. Settings go in as
 * JSON through SmallMachine, and the results are read back from the scene objects. The refresh
 * tests change the layout in place, call Refresh, then run one frame so that replaced children are
 * released before they are counted. The last test takes the refusal path, where a bad
 * configuration must leave the built machine as it was.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/grid_layout_group.h"
#include "engine/lines/line_manager.h"
#include "engine/reels/reel.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"
#include "engine/tools/machine_text.h"
#include "fixtures/small_machine.h"

using namespace RavvelFramework;
using TestSupport::SmallMachine;
using TestSupport::SmallMachineJson;

namespace {

// The live children of a grid: what a rebuild leaves once the frame has released the old ones.
std::size_t LiveChildren(const Platform::GridLayoutGroup& grid) {
    std::size_t count = 0;
    const Platform::SceneObject& object = grid.gameObject();
    // A replaced child can still be listed until it is released, so the count goes by IsAlive and
    // not by childCount alone.
    for (std::size_t i = 0; i < object.childCount(); ++i) count += object.child(i)->IsAlive() ? 1 : 0;
    return count;
}

TEST(SlotLayouter, SizesTheWindowAndGridsFromTheSymbolSize) {
    struct Case {
        int reels, rows, hiddenTop, hiddenBottom;
        glm::vec2 size, spacing;
        Platform::RectOffset padding;
        glm::vec2 window;  // the main screen's size
        glm::vec2 gridAt;  // where both grids sit in it
    };
    // The window is reels times (symbol + spacing) plus the side padding, 5 * 156 + 24 = 804, and
    // its height covers the visible rows without the hidden ones, 3 * 156 + 24 = 492. The grids
    // start at the left padding and are shifted by the hidden top rows less the top padding: 2 *
    // 156 - 12 = 300.
    const Case cases[] = {
        // The shipped machine: 156 a cell, 12 all round.
        {5, 3, 2, 1, {150, 150}, {6, 6}, {12, 12, 12, 12}, {804, 492}, {12, 2 * 156 - 12}},
        {3, 2, 1, 1, {100, 80}, {0, 0}, {}, {300, 160}, {0, 80}},
        {6, 4, 1, 2, {90, 120}, {10, 4}, {5, 7, 3, 9}, {6 * 100 + 12, 4 * 124 + 12}, {5, 124 - 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reels << "x" << c.rows);
        auto json = SmallMachineJson(c.reels, c.rows);
        json["config"]["hiddenTopRows"] = c.hiddenTop;
        json["config"]["hiddenBottomRows"] = c.hiddenBottom;
        json["layout"] = {{"sizeSymbol", {c.size.x, c.size.y}},
                          {"spacingSymbol", {c.spacing.x, c.spacing.y}},
                          {"paddingMainScreen",
                           {{"left", c.padding.left},
                            {"right", c.padding.right},
                            {"top", c.padding.top},
                            {"bottom", c.padding.bottom}}}};
        SmallMachine small(json);
        Ravvel& m = *small.machine;

        EXPECT_EQ(m.mainScreen->rectSize(), c.window);
        EXPECT_EQ(m.layoutReel->cellSize, c.size);
        EXPECT_EQ(m.layoutReel->spacing, c.spacing);
        // Half the spacing goes before the first cell, so the gap is shared between both sides of
        // a symbol. The cast drops a fraction: spacing 10 gives 5, and 5 would give 2.
        const int padX = static_cast<int>(c.spacing.x / 2), padY = static_cast<int>(c.spacing.y / 2);
        EXPECT_EQ(m.layoutReel->padding.left, padX);
        EXPECT_EQ(m.layoutReel->padding.top, padY);
        // One row cell spans all the reels: 6 * (90 + 10) = 600 in the last case.
        EXPECT_EQ(m.layoutRow->cellSize, glm::vec2((c.size.x + c.spacing.x) * c.reels, c.size.y + c.spacing.y));
        EXPECT_EQ(m.layoutRow->transform().anchoredPosition(), c.gridAt);
        EXPECT_EQ(m.layoutReel->transform().anchoredPosition(), c.gridAt);

        ASSERT_EQ(m.reels.size(), static_cast<std::size_t>(c.reels));
        EXPECT_EQ(m.rows.size(), static_cast<std::size_t>(c.rows + c.hiddenTop + c.hiddenBottom));
        for (const Reel* reel : m.reels)
            for (const SymbolHolder* holder : reel->holders)
                EXPECT_EQ(holder->transform().sizeDelta(), c.size) << "reel " << reel->index;
        // The lines are drawn over the window.
        EXPECT_EQ(m.lineManager->transform().rectSize(), c.window);
        EXPECT_EQ(m.lineManager->transform().position(), m.mainScreen->position());
    }
}

// With `disableHiddenRows`, the rows outside the window are switched off; the rest stay as they were.
TEST(SlotLayouter, SwitchesTheHiddenRowsOff) {
    for (bool disable : {true, false}) {
        auto json = SmallMachineJson(3, 3);
        json["config"]["hiddenTopRows"] = 2;
        json["config"]["advanced"] = {{"disableHiddenRows", disable}};
        SmallMachine small(json);
        std::vector<bool> active;
        for (const Row* row : small.machine->rows) active.push_back(row->gameObject().activeSelf());
        // Rows run from the top: two hidden, three visible, one hidden at the bottom.
        EXPECT_EQ(active,
                  (disable ? std::vector<bool>{false, false, true, true, true, false} : std::vector<bool>(6, true)))
            << "disableHiddenRows " << disable;
    }
}

// A refresh replaces the rows, reels and holders with new ones of the new
// size, and the window shows the same symbols as before.
TEST(SlotLayouter, RefreshRebuildsAtTheNewSizeKeepingTheSymbols) {
    SmallMachine small(SmallMachineJson(4, 3));
    Ravvel& m = *small.machine;
    // Taken before the rebuild, to compare with what the new holders show.
    const Tools::Grid before = Tools::VisibleGrid(m);
    const Reel* oldReel = m.reels[0];
    m.layout.sizeSymbol = {100.f, 90.f};
    m.layout.Refresh();
    small.Frames(1);

    EXPECT_NE(m.reels[0], oldReel);
    EXPECT_EQ(LiveChildren(*m.layoutReel), 4u);
    // Three visible rows, with one hidden above and one below.
    EXPECT_EQ(LiveChildren(*m.layoutRow), 5u);
    EXPECT_EQ(m.mainScreen->rectSize(), glm::vec2(400.f, 270.f));
    for (const Reel* reel : m.reels)
        for (const SymbolHolder* holder : reel->holders) EXPECT_EQ(holder->transform().sizeDelta(), glm::vec2(100, 90));
    EXPECT_EQ(Tools::VisibleGrid(m), before);
}

TEST(SlotLayouter, RefusesStripsShorterThanTheRowsAndLeavesTheMachine) {
    SmallMachine small(SmallMachineJson(3, 3));
    Ravvel& m = *small.machine;
    const std::vector<Reel*> reels = m.reels;
    // One short of the limit: 3 visible and 2 hidden rows make 5, so a strip of 4 must be refused.
    m.config.symbolsPerReel = m.config.totalRows() - 1;
    Platform::Log::Capture log;
    m.layout.sizeSymbol = {10.f, 10.f};
    m.layout.Refresh();
    small.Frames(1);
    EXPECT_TRUE(log.Contains("Symbols per reel must be higher than total rows"));
    // Comparing pointers shows that the very same reels are still there. The window also stays at
    // 3 * 150 = 450, although the size setting already says 10.
    EXPECT_EQ(m.reels, reels);
    EXPECT_EQ(LiveChildren(*m.layoutReel), 3u);
    EXPECT_EQ(m.mainScreen->rectSize(), glm::vec2(450.f, 450.f));
}

}  // namespace
