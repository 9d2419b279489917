/*
 * Checks the slot machine's accounts: which mode follows from the owed bonuses and free spins,
 * what a round costs, and how balance and owed counts change at their limits. Each test builds its
 * own small machine, so nothing carries over between tests. Several assign `modes.current`
 * directly, which puts the ledger in a mode without going through `SwitchMode`.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/lines/line_manager.h"
#include "fixtures/small_machine.h"

using namespace RavvelFramework;
using TestSupport::SmallMachine;
using TestSupport::SmallMachineJson;

namespace {

TEST(SlotModeManager, ChoosesTheModeFromWhatIsOwed) {
    struct Case {
        const char* from;
        int bonuses, freeSpins;
        const char* to;
    };
    // Bonuses go first, then free spins, then default, whatever the starting mode: 1 bonus with 5
    // free spins gives bonus.
    const Case cases[] = {
        {"default", 1, 0, "bonus"},    {"default", 1, 5, "bonus"},  {"default", 0, 2, "freeSpin"},
        {"default", 0, 0, "default"},  {"freeSpin", 1, 3, "bonus"}, {"freeSpin", 0, 1, "freeSpin"},
        {"freeSpin", 0, 0, "default"}, {"bonus", 2, 0, "bonus"},    {"bonus", 0, 4, "freeSpin"},
        {"bonus", 0, 0, "default"},
    };
    SmallMachine small;
    SlotModeManager& modes = small.machine->modes;
    // Any other name falls through to the bonus mode, so a misspelt one in the table would not be
    // noticed here.
    auto byName = [&](std::string_view name) -> SlotMode* {
        return name == "default" ? &modes.defaultMode : name == "freeSpin" ? &modes.freeSpinMode : &modes.bonusMode;
    };
    for (const Case& c : cases) {
        // The cases share one machine, so mode and both counts are set afresh each time.
        modes.current = byName(c.from);
        small.machine->gameInfo()->bonuses = c.bonuses;
        small.machine->gameInfo()->freeSpins = c.freeSpins;
        // Null leaves the choice to the owed counts; a given mode is switched to directly, as the
        // next test does.
        modes.SwitchMode(nullptr);
        EXPECT_EQ(modes.current, byName(c.to))
            << c.from << " with " << c.bonuses << " bonuses, " << c.freeSpins << " free spins";
    }
}

TEST(SlotModeManager, SwitchingToTheCurrentModeRaisesNothing) {
    SmallMachine small;
    int raised = 0;
    small.machine->callbacks.onSlotModeChange.AddListener([&](const SlotModeInfo&) { ++raised; });
    small.machine->modes.SwitchMode(small.machine->modes.current);
    EXPECT_EQ(raised, 0);
    // A real change must raise once, which also proves that the listener was connected when the
    // count stayed 0.
    small.machine->modes.SwitchMode(&small.machine->modes.bonusMode);
    EXPECT_EQ(raised, 1);
}

TEST(GameInfo, FreshLedgerAndRoundCost) {
    SmallMachine small;
    GameInfo& ledger = *small.machine->gameInfo();
    EXPECT_EQ(ledger.balance, 1000);
    EXPECT_EQ(ledger.bet, small.machine->config.startingBet);
    small.machine->SetBet(2);
    small.Frames(5);
    small.machine->lineManager->EnableAllLines();  // one line in the small machine
    // Bet 2 on one line costs 2.
    EXPECT_EQ(ledger.roundCost(), 2);
    small.machine->modes.current = &small.machine->modes.freeSpinMode;
    EXPECT_EQ(ledger.roundCost(), 0);
    // Starts at -1, so a charge of 0 can be told from no announcement at all.
    int charged = -1;
    small.machine->callbacks.onAddBalance.AddListener([&](const BalanceInfo& info) { charged = info.amount; });
    ledger.OnStartSpin();
    EXPECT_EQ(charged, 0);  // a free spin still announces its charge
}

// Awards pile up on a retriggering machine: the counts stop at the largest,
// where they wrapped to a negative count (and nothing owed) before.
TEST(GameInfo, OwedItemsStopAtTheLargestCount) {
    SmallMachine small;
    Ravvel& machine = *small.machine;
    const int most = std::numeric_limits<int>::max();
    machine.AddFreeSpin(most - 1);
    // The plain sum would be 2147484646, 999 above the largest int.
    machine.AddFreeSpin(1000);
    machine.AddBonus(most);
    machine.AddBonus(most);
    EXPECT_EQ(machine.gameInfo()->freeSpins, most);
    EXPECT_EQ(machine.gameInfo()->bonuses, most);
    // The limit is not sticky: taking one away counts down from it as usual.
    machine.AddFreeSpin(-1);
    EXPECT_EQ(machine.gameInfo()->freeSpins, most - 1);
}

TEST(GameInfo, OwedItemsNeverGoBelowZeroAndOnlyTheirModeUsesThemUp) {
    SmallMachine small;
    Ravvel& machine = *small.machine;
    GameInfo& ledger = *machine.gameInfo();
    machine.AddFreeSpin(-1);
    EXPECT_EQ(ledger.freeSpins, 0);
    machine.AddFreeSpin(3);
    machine.AddBonus(2);
    machine.modes.current = &machine.modes.defaultMode;
    // In default mode a finished round uses up neither count; in bonus mode below, bonuses go from
    // 2 to 1 and free spins stay at 3. Both rounds are counted as completed.
    ledger.OnRoundComplete();
    EXPECT_EQ(ledger.freeSpins, 3);
    EXPECT_EQ(ledger.bonuses, 2);
    machine.modes.current = &machine.modes.bonusMode;
    ledger.OnRoundComplete();
    EXPECT_EQ(ledger.bonuses, 1);
    EXPECT_EQ(ledger.freeSpins, 3);
    EXPECT_EQ(ledger.roundsCompleted, 2);
}

TEST(GameInfo, RoundBalanceCountsEveryChangeSinceTheSpin) {
    SmallMachine small;
    GameInfo& ledger = *small.machine->gameInfo();
    ledger.OnStartSpin();
    ledger.AddBalance(50, nullptr);
    small.machine->updateBalance(7);
    // The charge at the start of the spin counts as a negative change, and both ways of adding
    // coins are included: a cost of 1 would leave 56.
    EXPECT_EQ(ledger.roundBalance, 50 + 7 - ledger.roundCost());
}

TEST(GameInfo, ArithmeticWrapsInThirtyTwoBits) {
    SmallMachine small;
    GameInfo& ledger = *small.machine->gameInfo();
    ledger.balance = 2147483647;
    ledger.AddBalance(1, nullptr);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so its negative
    // cannot be written directly as one.
    EXPECT_EQ(ledger.balance, -2147483647 - 1);
}

}  // namespace
