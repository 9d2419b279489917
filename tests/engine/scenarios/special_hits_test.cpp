/*
 * Plays rounds of a test machine with chosen symbols forced onto the middle row, then compares the
 * raised event lines and the ledger with what the hits should bring. Hits holds the harness, and
 * its Round forces the stop, plays the round out and filters the trace down to hit lines. The
 * first test builds a new machine per case, so counters do not carry over. The second keeps one
 * machine through a chain of rounds in which the wins of one round decide the mode of the next, so
 * its steps cannot be reordered.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/reels/reel.h"
#include "engine/symbols/symbol_manager.h"
#include "engine/tools/machine_text.h"
#include "harness/machine_harness.h"
#include "fixtures/machines.h"

namespace {

using RavvelFramework::Symbol;
using TeskTest::MachineHarness;
using Lines = std::vector<std::string>;

// An idle test machine; only line 0, the middle row, is on.
struct Hits {
    MachineHarness h;
    Hits() {
        // Fatal gtest assertions cannot be used in a constructor, so a failed load only skips the
        // run to idle.
        if (h.LoadText(TestSupport::TestMachineJson())) h.RunUntilIdle();
    }
    // Plays one round with `names` forced onto the middle row, reel by reel,
    // and returns the lines raised for its hits.
    Lines Round(const std::vector<std::string>& names) {
        std::vector<Symbol*> symbols;
        for (const std::string& name : names) symbols.push_back(h.Symbol(name));
        // Offset 1 is the middle of the three visible rows. An empty list forces nothing and the
        // reels stop freely, which the later test uses through Round({}).
        if (!symbols.empty()) h.machine().SetManipulation(1, symbols);
        // Taken before Play, so lines of the load and of earlier rounds stay out of the result.
        const std::size_t mark = h.Trace().size();
        h.machine().Play();
        h.RunUntilRoundComplete();
        const Lines all = h.Trace();
        Lines hits;
        for (auto it = all.begin() + static_cast<long>(mark); it != all.end(); ++it)
            if (it->rfind("onProcessHit", 0) == 0 ||
                (it->rfind("onAddBalance", 0) == 0 && it->find(" for ") != std::string::npos))
                hits.push_back(*it);
        return hits;
    }
    std::string Mode() const {
        return std::string(RavvelFramework::Tools::ModeName(h.machine(), h.machine().currentMode()));
    }
};

TEST(SpecialHits, EachKindPaysByItsPayType) {
    struct Case {
        std::vector<std::string> middle;
        Lines hits;
        // Coins are the payout alone, without the price of the spin.
        int coins, freeSpins, bonuses;
    };
    // Lines stand in the order they are raised, the balance line before its onProcessHit. In A A W
    // B B the wild counts as a third A, so A x3 pays 5 and the B pair nothing.
    const Case cases[] = {
        // Wilds lead and the first other symbol decides what is paid.
        {{"W", "W", "A", "A", "A"},
         {"onAddBalance 20 for line 0 A x5", "onProcessHit line 0 A x5 pays 20 Normal"},
         20,
         0,
         0},
        {{"A", "A", "W", "B", "B"},
         {"onAddBalance 5 for line 0 A x3", "onProcessHit line 0 A x3 pays 5 Normal"},
         5,
         0,
         0},
        {{"W", "W", "W", "W", "W"},
         {"onAddBalance 100 for line 0 W x5", "onProcessHit line 0 W x5 pays 100 Normal"},
         100,
         0,
         0},
        {{"A", "W", "B", "C", "D"}, {}, 0, 0, 0},
        // A scatter never starts a line; three anywhere pay free spins.
        {{"S", "A", "A", "A", "A"}, {}, 0, 0, 0},
        {{"S", "S", "S", "A", "B"}, {"onProcessHit scatter S x3 pays 5 FreesSpin"}, 0, 5, 0},
        {{"X", "X", "X", "B", "C"}, {"onProcessHit line 0 X x3 pays 1 Bonus"}, 0, 0, 1},
        // Custom: shown and counted, not paid.
        {{"K", "K", "K", "A", "B"}, {"onProcessHit line 0 K x3 pays 7 Custom"}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.middle));
        Hits t;
        const int before = t.h.machine().gameInfo()->balance;
        EXPECT_EQ(t.Round(c.middle), c.hits);
        const RavvelFramework::GameInfo& ledger = *t.h.machine().gameInfo();
        // The one line that is on costs 1 coin a round: a payout of 20 leaves the balance 19
        // higher, no payout leaves it 1 lower.
        EXPECT_EQ(ledger.balance - before, c.coins - 1);
        EXPECT_EQ(ledger.freeSpins, c.freeSpins);
        EXPECT_EQ(ledger.bonuses, c.bonuses);
        EXPECT_EQ(ledger.roundHits, c.hits.empty() ? 0 : 1);
    }
}

// Free spins won in a default round, a bonus won during them: the bonus
// round comes first, then the free spins go on, then the default mode.
TEST(SpecialHits, WonSpinsAndBonusesSwitchTheModeAtTheNextRoundStart) {
    Hits t;
    auto& m = t.h.machine();
    const RavvelFramework::GameInfo& ledger = *m.gameInfo();
    // False as soon as one reel lacks the symbol, so a false result does not prove that it is gone
    // from all reels.
    auto stripHolds = [&](const char* name) {
        Symbol* s = t.h.Symbol(name);
        return std::all_of(m.reels.begin(), m.reels.end(), [s](const RavvelFramework::Reel* r) {
            return std::count(r->symbols.begin(), r->symbols.end(), s) > 0;
        });
    };
    std::size_t mark = t.h.Trace().size();
    // Returns the lines added since the last call and moves the mark on. It must be called after
    // each checked round, or old lines would satisfy the next check.
    auto since = [&] {
        const Lines all = t.h.Trace();
        Lines lines(all.begin() + static_cast<long>(mark), all.end());
        mark = all.size();
        return lines;
    };
    auto contains = [](const Lines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };

    t.Round({"S", "S", "S", "A", "B"});
    // The switch comes with the next round's start, between Idle and onRoundStart.
    const Lines switched{"onRoundComplete", "onSlotStateChange Idle", "onSlotModeChange default -> freeSpin",
                         "onRoundStart"};
    Lines round = since();
    // A search for the whole run demands that the four lines are adjacent and in this order, not
    // merely present.
    EXPECT_NE(std::search(round.begin(), round.end(), switched.begin(), switched.end()), round.end())
        << ::testing::PrintToString(round);
    EXPECT_EQ(t.Mode(), "freeSpin");
    EXPECT_FALSE(stripHolds("D")) << "free spins turn D into W";
    EXPECT_FALSE(t.h.Symbol("W")->ignoreThisRound) << "the round start clears the swap target's flag";

    t.Round({"X", "X", "X", "B", "C"});
    round = since();
    EXPECT_TRUE(contains(round, "onAddBalance 0")) << "a free spin costs nothing";
    EXPECT_TRUE(contains(round, "onSlotModeChange freeSpin -> bonus"));
    // Five spins were won and this round used one. The bonus still counts as 1 because its round
    // is only now due.
    EXPECT_EQ(ledger.freeSpins, 4);
    EXPECT_EQ(ledger.bonuses, 1);
    EXPECT_TRUE(stripHolds("D")) << "the bonus mode has no swaps";

    // Nothing is forced here, so the counts below also rely on this round winning no bonus or free
    // spins.
    t.Round({});
    round = since();
    EXPECT_TRUE(contains(round, "onAddBalance -2")) << "a bonus round costs 2 per line";
    EXPECT_TRUE(contains(round, "onSlotModeChange bonus -> freeSpin"));
    EXPECT_EQ(ledger.bonuses, 0);
    EXPECT_EQ(ledger.freeSpins, 4);

    // Free rounds may win further spins, so the loop follows the mode instead of counting to 4,
    // and the cap of 40 ends it regardless. A bonus won on the way would end it too, and the check
    // for default would then fail.
    for (int i = 0; i < 40 && t.Mode() == "freeSpin"; ++i) t.Round({});
    EXPECT_EQ(t.Mode(), "default");
    EXPECT_TRUE(contains(since(), "onSlotModeChange freeSpin -> default"));
    EXPECT_EQ(ledger.freeSpins, 0);
    EXPECT_TRUE(stripHolds("D"));
}

}  // namespace
