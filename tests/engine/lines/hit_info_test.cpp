#include <gtest/gtest.h>

#include <sstream>

#include "engine/lines/hit_info.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"
#include "fixtures/small_machine.h"

using namespace RavvelFramework;
using TestSupport::SmallMachine;
using TestSupport::SmallMachineJson;

namespace {

TEST(HitInfo, ChainRule) {
    struct Case {
        const char* cells;
        const char* symbol;
        int chain;
        bool hit;
    };
    // A and B pay from 3 and 2; W is wild, S scatter, N never pays.
    const Case cases[] = {
        {"A A W B A", "A", 3, true},  {"W W B A A", "B", 3, true},  {"W A A A A", "A", 5, true},
        {"W W W W W", "W", 5, true},  {"A W B A A", "A", 2, false}, {"S A A A A", "S", 0, false},
        {"A A B B B", "A", 2, false}, {"B B A A A", "B", 2, true},  {"N N N N N", "N", 5, false},
        {"W W S A A", "W", 2, false},
    };
    SmallMachine small;
    for (const Case& c : cases) {
        std::vector<Symbol*> cells;
        std::istringstream words(c.cells);
        for (std::string name; words >> name;) cells.push_back(small.Symbol(name));
        HitInfo record(small.machine, small.machine->lineManager->lines[0], nullptr);
        record.ParseChains(cells, nullptr);
        EXPECT_EQ(record.hitSymbol, small.Symbol(c.symbol)) << c.cells;
        EXPECT_EQ(record.hitChains, c.chain) << c.cells;
        // The line is on, so a raw hit is a hit.
        EXPECT_EQ(record.isHit(), c.hit) << c.cells;
    }
}

// Puts the named symbols on the visible grid directly (rows top to bottom).
void Show(SmallMachine& small, const std::vector<std::string>& rows) {
    Ravvel& machine = *small.machine;
    for (std::size_t v = 0; v < rows.size(); ++v) {
        std::istringstream words(rows[v]);
        std::size_t reel = 0;
        for (std::string name; words >> name; ++reel) {
            SymbolHolder* holder =
                machine.rows[static_cast<std::size_t>(machine.config.hiddenTopRows) + v]->holders[reel];
            auto& strip = machine.reels[reel]->symbols;
            strip[static_cast<std::size_t>(holder->symbolIndex)] = small.Symbol(name);
        }
    }
}

TEST(HitInfo, ScattersCountAnywhereVisibleWhetherOrNotLinesAreOn) {
    SmallMachine small;
    Show(small, {"S A B N A", "N S N B N", "B N N N S"});
    HitInfo record(small.machine, nullptr, small.Symbol("S"));
    small.machine->updateBalance(0);  // the machine exists; nothing else needed
    EXPECT_TRUE(record.ProcessHitCheck());
    EXPECT_EQ(record.hitChains, 3);
    ASSERT_EQ(record.hitHolders.size(), 3u);
    EXPECT_EQ(record.hitHolders[0], small.machine->rows[1]->holders[0]);  // visible-row order
    EXPECT_EQ(record.hitHolders[2], small.machine->rows[3]->holders[4]);
    EXPECT_FALSE(record.ProcessHitCheck());  // once only
}

TEST(HitInfo, DisabledLineIsEvaluatedButNeverAHit) {
    auto machine = SmallMachineJson();
    machine["lines"] = {{{"order", 0}, {"row", 0}}, {{"order", 1}, {"row", 1}}};
    SmallMachine small(machine);
    Show(small, {"N N N N N", "A A A N N", "N N N N N"});
    small.machine->lineManager->OnStartRound();
    HitInfo& record = *small.machine->lineManager->lines[1]->hitInfo();
    EXPECT_FALSE(record.ProcessHitCheck());
    EXPECT_EQ(record.hitChains, 3);
    EXPECT_FALSE(record.isHit());
}

TEST(HitInfo, AlternativeLineCheckPaysEachChainOnceAndOnlyTheLongest) {
    // Ways machine: A on the top row of reels 0-2 and the middle row of reel 3; nothing else matches A.
    auto json = SmallMachineJson(5, 3);
    json["config"]["alternativeLineCheck"] = true;
    SmallMachine small(json);
    Ravvel& machine = *small.machine;
    machine.lineManager->CreateLinesForWayGame();
    machine.Validate();
    machine.lineManager->SwitchAllLines(true, true, true);
    Show(small, {"A A A N N", "N N N A N", "B B N N N"});
    machine.gameInfo()->OnStartRound();
    machine.lineManager->OnStartRound();

    std::vector<const HitInfo*> paid;
    machine.callbacks.onAddBalance.AddListener([&](const BalanceInfo& info) {
        if (info.hitInfo) paid.push_back(info.hitInfo);
    });
    for (Line* line : machine.lineManager->lines) line->hitInfo()->ProcessHitCheck();
    ASSERT_EQ(paid.size(), 2u);  // 4 x A once, and 2 x B once
    EXPECT_EQ(paid[0]->hitSymbol, small.Symbol("A"));
    EXPECT_EQ(paid[0]->hitChains, 4);
    EXPECT_EQ(paid[0]->line->order, 9);  // rows 0,0,0,1,0: the lowest order through those cells
    EXPECT_EQ(paid[1]->hitSymbol, small.Symbol("B"));
    EXPECT_EQ(paid[1]->hitChains, 2);
}

}  // namespace
