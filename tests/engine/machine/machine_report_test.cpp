/*
 * Checks that the JSON description of a machine takes its values from the ledger, the line
 * manager, the mode and the machine's state, and that the caller's bet index is passed through.
 */
#include <gtest/gtest.h>

#include "engine/ledger/game_info.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/machine_report.h"
#include "fixtures/small_machine.h"

using namespace RavvelFramework;

TEST(MachineReport, EachFieldComesFromItsOwnPartOfTheMachine) {
    TestSupport::SmallMachine small;
    small.Frames(3);
    Ravvel& machine = *small.machine;
    // Every ledger field distinct, so a field read from the wrong place shows.
    GameInfo& ledger = *machine.gameInfo();
    ledger.balance = 123;
    ledger.bet = 4;
    ledger.freeSpins = 5;
    ledger.bonuses = 6;
    ledger.roundsCompleted = 7;
    // Set directly, so that the reported mode differs from the default one; roundCost is read from
    // the ledger in this same mode.
    machine.modes.current = &machine.modes.freeSpinMode;
    const auto report = DescribeMachine(machine, 2);
    // Comparing the dumped text of an ordered_json checks the order of the fields as well as their
    // values.
    EXPECT_EQ(report.dump(), nlohmann::ordered_json({{"name", machine.gameObject().name()},
                                                     {"state", NameOf(Ravvel::kStateNames, machine.state())},
                                                     {"balance", 123},
                                                     {"bet", 4},
                                                     {"betIndex", 2},
                                                     {"roundCost", ledger.roundCost()},
                                                     {"activeLines", machine.lineManager->activeLines()},
                                                     {"mode", "freeSpin"},
                                                     {"freeSpins", 5},
                                                     {"bonuses", 6},
                                                     {"roundsCompleted", 7}})
                                 .dump());
    // Left out by the caller, the bet index is still present in the report, but as null.
    EXPECT_TRUE(DescribeMachine(machine)["betIndex"].is_null());
}
