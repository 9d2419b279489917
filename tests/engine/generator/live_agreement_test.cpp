#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/generator/compiled_machine.h"
#include "engine/generator/exact_rtp.h"
#include "engine/generator/spin_evaluator.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line_manager.h"
#include "engine/reels/reel.h"
#include "engine/symbols/symbol.h"
#include "engine/tools/machine_text.h"
#include "harness/machine_harness.h"

namespace {

using RavvelFramework::CompiledMachine;
using RavvelFramework::Ravvel;
using TeskTest::MachineHarness;

// symbol, chains, pay, pay type: one hit as both sides see it.
using Hit = std::tuple<std::string, int, int, int>;

// The scene engine keeps its own form of some rules (docs/engine.md): the
// chain walk over holders, the ways check on the live grid, the strip
// rewrite of a mode change, the booking of each pay type, the mode order.
// Rounds played on the live machine, in every mode, must play the mode the
// simulators would, show the window the compiled machine reads at their
// stops and pay exactly the hits it counts there.
TEST(EngineAgreement, LiveRoundsPayWhatTheCompiledMachineCounts) {
    struct Case {
        const char* file;
        int rounds;
    };
    const Case cases[] = {{"data/machines/tesk.json", 240}, {"data/machines/ways.json", 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MachineHarness h(20240603, 0.1);
        ASSERT_TRUE(h.LoadFile(c.file, MachineHarness::QuickRounds));
        h.SetTracing(false);
        Ravvel& m = h.machine();
        m.lineManager->SwitchAllLines(true, true, true);
        // The live reel shows its strip falling down the rows: the compiled
        // machine turned round reads the same windows.
        const CompiledMachine compiled = RavvelFramework::WithLiveWindow(RavvelFramework::CompileMachine(m));
        RavvelFramework::SpinEvaluator evaluator(compiled);
        const int length = compiled.stripLength;

        std::vector<Hit> live, counted;
        std::map<int, int> modesPlayed;
        int faults = 0, hits = 0;
        Platform::Connections listening;
        listening.Listen(m.callbacks.onHitPaid, [&](RavvelFramework::HitInfo& info) {
            live.emplace_back(info.hitSymbol->name(), info.hitChains, info.payout,
                              static_cast<int>(info.hitSymbol->payType));
        });
        auto modeNow = [&m] {
            return m.currentMode() == &m.modes.bonusMode      ? CompiledMachine::kBonus
                   : m.currentMode() == &m.modes.freeSpinMode ? CompiledMachine::kFreeSpin
                                                              : CompiledMachine::kDefault;
        };
        // A round plays the mode the simulators would give a spin with what the ledger owes.
        listening.Listen(m.callbacks.onRoundStart, [&] {
            int freeSpins = m.gameInfo()->freeSpins, bonuses = m.gameInfo()->bonuses;
            const int owed = CompiledMachine::TakeOwedSpin(freeSpins, bonuses);
            if (modeNow() != owed && faults++ < 3)
                ADD_FAILURE() << "a round owed mode " << owed << " plays mode " << modeNow();
        });
        listening.Listen(m.callbacks.onRoundInterval, [&] {
            const int mode = modeNow();
            ++modesPlayed[mode];
            std::vector<int> stops;
            for (const RavvelFramework::Reel* reel : m.reels)
                stops.push_back(length - 1 - reel->GetNormalizedIndex(reel->GetTopSymbolIndex()));
            const auto window = compiled.Window(mode, stops);
            const RavvelFramework::Tools::Grid grid = h.VisibleGrid();
            for (std::size_t row = 0; row < grid.size(); ++row)
                for (std::size_t reel = 0; reel < grid[row].size(); ++reel)
                    if (grid[row][reel] != compiled.symbols[window[reel][row]].name && faults++ < 3)
                        ADD_FAILURE() << "row " << row << ", reel " << reel << " shows " << grid[row][reel]
                                      << ", the compiled strip " << compiled.symbols[window[reel][row]].name;
            counted.clear();
            evaluator.Evaluate(
                mode, stops.data(),
                [&](CompiledMachine::Id symbol, int chains, const RavvelFramework::SpinEvaluator::Pay& pay) {
                    counted.emplace_back(compiled.symbols[symbol].name, chains, pay.amount, static_cast<int>(pay.type));
                });
        });
        listening.Listen(m.callbacks.onRoundComplete, [&] {
            std::sort(live.begin(), live.end());
            std::sort(counted.begin(), counted.end());
            hits += static_cast<int>(live.size());
            if (live != counted && faults++ < 3)
                ADD_FAILURE() << "round " << m.gameInfo()->roundsCompleted << ": " << live.size() << " hits paid live, "
                              << counted.size() << " counted";
            live.clear();
        });

        for (int round = 0; round < c.rounds; ++round) {
            // Free spins owed a third of the way, and bonuses while they last:
            // every mode plays, and bonuses come first.
            if (round == c.rounds / 3) m.AddFreeSpin(c.rounds / 6);
            if (round == c.rounds / 3 + c.rounds / 12) m.AddBonus(c.rounds / 12);
            ASSERT_TRUE(h.AdvanceRound(60.0)) << "round " << round;
        }
        EXPECT_EQ(faults, 0);
        EXPECT_GT(hits, c.rounds / 4) << "too few hits to compare";
        for (const int mode : {CompiledMachine::kDefault, CompiledMachine::kFreeSpin, CompiledMachine::kBonus})
            EXPECT_GT(modesPlayed[mode], 0) << "mode " << mode;
    }
}

}  // namespace
