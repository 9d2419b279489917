#include <gtest/gtest.h>

#include "platform/input/key.h"
#include "engine/ledger/game_info.h"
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
        if (c.locked) EXPECT_FALSE(m.isLocked()) << "the lines light for two seconds only";
    }
}

}  // namespace
