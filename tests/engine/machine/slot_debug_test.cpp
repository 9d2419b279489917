#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/input/key.h"
#include "platform/scene/transform.h"
#include "engine/ledger/game_info.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol.h"
#include "fixtures/machines.h"
#include "harness/machine_harness.h"

namespace {

using TeskTest::MachineHarness;

// The debug keys act only with `useDebugKeys`: F11 and F12 give three free
// spins or bonus rounds and switch to that mode, F6 lights every line for two
// seconds, holding the machine meanwhile.
TEST(SlotDebug, KeysActOnlyWhenSwitchedOn) {
    struct Case {
        Platform::Key key;
        bool on;
        int freeSpins, bonuses;
        const char* mode;
        bool locked;  // a second and a half later
    };
    const Case cases[] = {
        {Platform::Key::F11, false, 0, 0, "default", false}, {Platform::Key::F12, true, 0, 3, "bonus", false},
        {Platform::Key::F12, false, 0, 0, "default", false}, {Platform::Key::F6, true, 0, 0, "default", true},
        {Platform::Key::F6, false, 0, 0, "default", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Platform::KeyName(c.key) << (c.on ? " on" : " off"));
        MachineHarness h;
        ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson(),
                               [&](RavvelFramework::Ravvel& m) { m.debug.useDebugKeys = c.on; }));
        ASSERT_TRUE(h.RunUntilIdle());
        h.PressKeyAt(h.frame(), c.key);
        h.RunFrames(2);
        const RavvelFramework::Ravvel& m = h.machine();
        EXPECT_EQ(m.gameInfo()->freeSpins, c.freeSpins);
        EXPECT_EQ(m.gameInfo()->bonuses, c.bonuses);
        EXPECT_EQ(RavvelFramework::Tools::ModeName(m, m.currentMode()), c.mode);
        h.RunFrames(90);
        EXPECT_EQ(m.isLocked(), c.locked);
        h.RunFrames(40);
        if (c.locked) {
            EXPECT_FALSE(m.isLocked()) << "the lines light for two seconds only";
        }
    }
}

// Whether a cell is turned or scaled away from rest, its picture included.
bool Displaced(const Platform::Transform& t) {
    const glm::vec3 scale = t.localScale();
    const glm::quat turn = t.localRotation();
    if (std::abs(scale.x - 1.f) > 1e-3f || std::abs(scale.y - 1.f) > 1e-3f || std::abs(turn.w) < 0.9999f) return true;
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (Displaced(*t.GetChild(i))) return true;
    return false;
}

// F1 to F5 animate the first 1 to 5 cells of the top visible row, never more
// than the machine has reels, as a machine event that pays nothing.
TEST(SlotDebug, HitKeysAnimateTheChainOnTheTopVisibleRow) {
    struct Case {
        int reels;
        Platform::Key key;
        bool on;
        int cells;
    };
    const Case cases[] = {
        {5, Platform::Key::F3, true, 3},  {3, Platform::Key::F5, true, 3},  {5, Platform::Key::F1, true, 1},
        {5, Platform::Key::F5, true, 5},  {4, Platform::Key::F2, true, 2},  {5, Platform::Key::F4, true, 4},
        {5, Platform::Key::F3, false, 0}, {3, Platform::Key::F5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reels << " reels, " << Platform::KeyName(c.key)
                                        << (c.on ? " on" : " off"));
        MachineHarness h;
        ASSERT_TRUE(h.LoadText(TestSupport::SmallMachineJson(c.reels, 3).dump(),
                               [&](RavvelFramework::Ravvel& m) { m.debug.useDebugKeys = c.on; }));
        ASSERT_TRUE(h.RunUntilIdle());
        const RavvelFramework::Ravvel& m = h.machine();
        const int balance = m.gameInfo()->balance;
        const std::vector<RavvelFramework::SymbolHolder*>& top =
            m.rows[static_cast<std::size_t>(m.config.hiddenTopRows)]->holders;
        ASSERT_EQ(static_cast<int>(top.size()), c.reels);
        h.PressKeyAt(h.frame(), c.key);
        h.RunFrames(1);
        EXPECT_EQ(m.isLocked(), c.on) << "the display is a machine event";
        std::vector<bool> moved(top.size(), false);
        for (int frame = 0; frame < 120; ++frame) {
            h.RunFrames(1);
            for (std::size_t i = 0; i < top.size(); ++i)
                if (Displaced(top[i]->transform())) moved[i] = true;
        }
        for (std::size_t i = 0; i < top.size(); ++i) EXPECT_EQ(moved[i], static_cast<int>(i) < c.cells) << "cell " << i;
        EXPECT_FALSE(m.isLocked());
        EXPECT_EQ(m.gameInfo()->balance, balance) << "nothing is paid";
    }
}

// F7 and F8 make the next stop show a full middle row of the best and the
// second paying symbol by its full-line pay (the wild first; the scatter and
// the free-spin, bonus and custom symbols pay no line), F9 and F10 one of the
// custom (bonus round) and the free-spin symbol, paid as the round's result.
TEST(SlotDebug, RowKeysForceAFullMiddleRowOfAPayingBonusOrFreeSpinSymbol) {
    struct Case {
        Platform::Key key;
        bool on;
        const char* symbol;  // on every cell of the middle row; "" for a free stop
    };
    const Case cases[] = {
        {Platform::Key::F7, true, "W"},  {Platform::Key::F8, true, "A"}, {Platform::Key::F9, true, "K"},
        {Platform::Key::F10, true, "S"}, {Platform::Key::F7, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Platform::KeyName(c.key) << (c.on ? " on" : " off"));
        MachineHarness h;
        ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson(),
                               [&](RavvelFramework::Ravvel& m) { m.debug.useDebugKeys = c.on; }));
        ASSERT_TRUE(h.RunUntilIdle());
        h.PressKeyAt(h.frame(), c.key);
        h.RunFrames(2);
        h.machine().Play();
        ASSERT_TRUE(h.RunUntilRoundComplete());
        const RavvelFramework::Ravvel& m = h.machine();
        const auto& middle = m.rows[static_cast<std::size_t>(m.config.hiddenTopRows + 1)]->holders;
        std::string shown;
        bool same = true;
        for (const RavvelFramework::SymbolHolder* holder : middle) {
            const std::string name = holder && holder->symbol() ? holder->symbol()->name() : "";
            if (shown.empty()) shown = name;
            same = same && name == shown;
        }
        if (*c.symbol) {
            EXPECT_TRUE(same && shown == c.symbol) << "the middle row shows " << shown;
        } else {
            EXPECT_FALSE(same && shown == "W") << "no key, no forced row";
        }
    }
}

}  // namespace
