/*
 * Checks how a symbol reads its pay text and matches others, and how the symbol manager draws,
 * swaps, looks up and sorts symbols. Each test builds a fresh SmallMachine and changes its symbols
 * directly. After such a change the matching refresh step, Validate or SetWeights, runs before
 * results are read.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/reels/reel.h"
#include "engine/symbols/symbol_manager.h"
#include "fixtures/small_machine.h"

using namespace RavvelFramework;
using TestSupport::SmallMachine;

namespace {

TEST(Symbol, PayTables) {
    struct Case {
        const char* pays;
        int minChains;
        std::vector<std::pair<int, int>> chainPay;
        int maxPay;
    };
    // A chain longer than the table takes the last entry, so 9 in a row pays 500 in the first
    // case. The maximum is the pay of the longest chain, not the largest number: "0,0,100,50"
    // gives 50. A trailing comma adds no zero entry, or the maximum of "0,0,5," would be 0.
    const Case cases[] = {
        {"0,0,100,500", 3, {{3, 100}, {4, 500}, {5, 500}, {9, 500}}, 500},
        {"0,0,100,50", 3, {{3, 100}, {4, 50}}, 50},
        {"0,0,0,0,0", -1, {}, 0},
        {"0,0,5,", 3, {{3, 5}}, 5},
        {"7", 1, {{1, 7}, {5, 7}}, 7},
        {"0,x", -1, {}, 0},  // unreadable: an empty table that never pays
    };
    SmallMachine small;
    Symbol& symbol = *small.Symbol("N");
    for (const Case& c : cases) {
        symbol._pays = c.pays;
        // The cases share one symbol, so Validate must also replace what the previous text left
        // behind: minChains goes from 3 back to -1 for the all-zero table.
        symbol.Validate();
        EXPECT_EQ(symbol.minChains, c.minChains) << c.pays;
        EXPECT_EQ(symbol.GetMaxPay(), c.maxPay) << c.pays;
        for (auto [chain, pay] : c.chainPay) EXPECT_EQ(symbol.GetPayAmount(chain), pay) << c.pays << " x" << chain;
    }
}

TEST(Symbol, MatchRules) {
    SmallMachine small;
    Symbol* a = small.Symbol("A");
    Symbol* b = small.Symbol("B");
    Symbol* w = small.Symbol("W");
    Symbol* s = small.Symbol("S");
    struct Case {
        Symbol* cell;
        Symbol* ruling;
        bool matches;
    };
    // A wild matches a normal symbol from either side, but not a scatter. A scatter matches
    // nothing, itself included, and a null ruling symbol never matches.
    const Case cases[] = {
        {a, a, true},  {a, b, false}, {b, w, true},  {w, b, true},  {w, w, true},
        {s, s, false}, {a, s, false}, {s, a, false}, {w, s, false}, {a, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cell->CanMatch(c.ruling), c.matches)
            << c.cell->name() << " in a chain of " << (c.ruling ? c.ruling->name() : "none");
    a->ignoreThisRound = true;
    EXPECT_FALSE(a->CanMatch(a));  // not even itself
    EXPECT_TRUE(b->CanMatch(w));
    EXPECT_TRUE(w->CanMatch(a));  // the argument's own flag is not consulted
}

TEST(SymbolManager, WeightedDrawsAndTheirEdges) {
    SmallMachine small;
    SymbolManager& manager = *small.machine->symbolManager;
    std::vector<float> frequencies = {50, 0, 25, 0, 0};
    for (std::size_t i = 0; i < manager.symbols.size(); ++i) manager.symbols[i]->frequency = frequencies[i];
    manager.SetWeights();
    // Weights are running sums in symbol order: 50, 50+0, 50+0+25, then two more zeros. A symbol
    // of frequency 0 adds no width, and A holds 50 of 75, the two thirds expected below.
    EXPECT_EQ(manager.weights, (std::vector<float>{50, 50, 75, 75, 75}));
    std::map<std::string, int> counts;
    for (int i = 0; i < 4000; ++i) ++counts[manager.GetRandomSymbol()->name()];
    EXPECT_EQ(counts.count("B"), 0u);  // frequency 0 never comes
    // With 4000 draws the standard deviation is about 0.0075, so a margin of 0.05 leaves chance
    // failures very unlikely.
    EXPECT_NEAR(counts["A"] / 4000.0, 2.0 / 3.0, 0.05);

    for (Symbol* symbol : manager.symbols) symbol->frequency = 0;
    manager.SetWeights();
    EXPECT_EQ(manager.GetRandomSymbol(), small.Symbol("A"));  // the default symbol
}

TEST(SymbolManager, SwapRulesApplyInOrderAndMarkTheirTargets) {
    SmallMachine small;
    SymbolManager& manager = *small.machine->symbolManager;
    Symbol* a = small.Symbol("A");
    Symbol* b = small.Symbol("B");
    Symbol* w = small.Symbol("W");
    // Taken before any swap. ApplySymbolMap starts again from this map, so the swaps of one call
    // do not carry over into the next.
    const SymbolMap clean = manager.GetSymbolMap();

    const std::vector<SymbolSwapper> chained{{a, b}, {b, w}};
    manager.ApplySymbolMap(&clean, &chained);
    const Reel& reel = *small.machine->reels[0];
    EXPECT_EQ(reel.symbols[0], w);  // A -> B -> W
    EXPECT_EQ(reel.symbols[1], w);
    EXPECT_TRUE(b->ignoreThisRound && w->ignoreThisRound);

    // With the order turned round, B becomes W first and A becomes B afterwards. No later rule
    // touches the new B, so entry 0 stays B.
    const std::vector<SymbolSwapper> reversed{{b, w}, {a, b}};
    manager.ApplySymbolMap(&clean, &reversed);
    EXPECT_EQ(reel.symbols[0], b);
    EXPECT_EQ(reel.symbols[1], w);

    // The map now covers three entries of one reel. Entry 3 is W in the full map, so finding A
    // there shows the default filling in. On reel 1, entry 0 was B after the previous call.
    SymbolMap partial = clean;
    partial.symbols.resize(1);
    partial.symbols[0].resize(3);
    manager.ApplySymbolMap(&partial, nullptr);
    EXPECT_EQ(small.machine->reels[0]->symbols[3], a);  // past the map: the default symbol
    EXPECT_EQ(small.machine->reels[1]->symbols[0], a);
}

TEST(SymbolManager, LookupByNameTakesTheFirst) {
    SmallMachine small;
    SymbolManager& manager = *small.machine->symbolManager;
    EXPECT_EQ(manager.GetSymbol("Q"), nullptr);
    small.Symbol("N")->gameObject().SetName("B");
    manager.Validate(small.machine);
    EXPECT_EQ(manager.GetSymbol("B"), manager.symbols[1]);
}

TEST(SymbolManager, SortByPayReordersTheHierarchy) {
    SmallMachine small;
    SymbolManager& manager = *small.machine->symbolManager;
    manager.sortMode = SortMode::ByPay;
    manager.Sort();
    // W leads because its longest chain pays 200, against 40 for B and 20 for A and S.
    EXPECT_EQ(manager.symbols.front()->name(), "W");
    manager.sortMode = SortMode::None;
    manager.Sort();  // re-collects in hierarchy order, which the sort changed
    EXPECT_EQ(manager.symbols.front()->name(), "W");
}

}  // namespace
