#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/reels/reel.h"
#include "engine/symbols/symbol_manager.h"
#include "harness/machine_harness.h"

namespace {

using RavvelFramework::MatchType;
using RavvelFramework::Ravvel;
using RavvelFramework::Symbol;
using TeskTest::MachineHarness;

// The ways machine with a grid drawn from three of its own symbols: `A`
// pays from 3, `B` and `C` only from 3 and never appear where they could
// start a chain. Rows are given top first, one letter per reel.
struct Ways {
    MachineHarness h;
    Symbol *a = nullptr, *b = nullptr, *c = nullptr;

    explicit Ways(const std::vector<std::string>& rows) {
        const bool loaded = h.LoadFile("data/machines/ways.json", [&](Ravvel& m) {
            m.debug.alwaysMaxLines = true;
            std::vector<Symbol*> plain;
            for (Symbol* s : m.symbolManager->symbols)
                if (s->matchType == MatchType::Normal && s->minChains == 3 && s->pays.size() >= 4) plain.push_back(s);
            if (plain.size() < 3) return;
            a = plain[0], b = plain[1], c = plain[2];
            // Strip entries 2, 1 and 0 show on the top, middle and bottom rows when entry 2 stops on top.
            for (std::size_t r = 0; r < m.reels.size(); ++r) {
                std::vector<Symbol*>& strip = m.reels[r]->symbols;
                std::fill(strip.begin(), strip.end(), b);
                for (std::size_t row = 0; row < 3; ++row) strip[2 - row] = Pick(rows[row][r]);
            }
        });
        if (loaded && a) h.RunUntilIdle();
    }
    Symbol* Pick(char letter) const { return letter == 'A' ? a : letter == 'B' ? b : c; }

    // The lowest line order among lines whose first visible rows are `prefix`.
    int FirstLineThrough(const std::vector<int>& prefix) const {
        int best = INT_MAX;
        const int top = h.machine().config.hiddenTopRows;
        for (const RavvelFramework::Line* line : h.machine().lineManager->lines) {
            bool through = line->paths.size() >= prefix.size();
            for (std::size_t i = 0; through && i < prefix.size(); ++i) through = line->paths[i] - top == prefix[i];
            if (through) best = std::min(best, line->order);
        }
        return best;
    }
    std::vector<std::string> PlayHits() {
        h.machine().SetManipulation(0, std::vector<int>(5, 2));
        const std::size_t mark = h.Trace().size();
        h.machine().Play();
        h.RunUntilRoundComplete();
        std::vector<std::string> hits;
        const auto all = h.Trace();
        for (std::size_t i = mark; i < all.size(); ++i)
            if (all[i].rfind("onProcessHit", 0) == 0) hits.push_back(all[i]);
        return hits;
    }
};

TEST(WaysCheck, PaysEachSetOfCellsOnceAndOnlyItsLongestChain) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<int> paidPrefix;
        int chain;
    };
    const Case cases[] = {
        // Lines that stop after three A are refused: the fourth reel's middle A
        // carries a longer chain, paid once, on the first line through it.
        {"longer chain elsewhere", {"AAABB", "CBBAB", "CBBBB"}, {0, 0, 0, 1}, 4},
        // Nine lines share the three top cells; the first of them is paid.
        {"shared cells", {"AAABB", "CBBBB", "CBBBB"}, {0, 0, 0}, 3},
        // A full-length chain needs no look ahead; the one path through it pays.
        {"full length", {"AAAAA", "CBBBB", "CBBBB"}, {0, 0, 0, 0, 0}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ways w(c.rows);
        ASSERT_NE(w.a, nullptr) << "the ways machine needs three plain symbols paying from 3";
        ASSERT_EQ(w.h.VisibleGrid().size(), 3u);
        const std::vector<std::string> hits = w.PlayHits();
        const std::string expected = "onProcessHit line " + std::to_string(w.FirstLineThrough(c.paidPrefix)) + " " +
                                     w.a->name() + " x" + std::to_string(c.chain) + " pays " +
                                     std::to_string(w.a->GetPayAmount(c.chain)) + " Normal";
        EXPECT_EQ(hits, std::vector<std::string>{expected});
        // What was shown is what was asked for.
        for (std::size_t row = 0; row < 3; ++row)
            for (std::size_t reel = 0; reel < 5; ++reel)
                EXPECT_EQ(w.h.VisibleGrid()[row][reel], w.Pick(c.rows[row][reel])->name()) << row << "," << reel;
    }
}

}  // namespace

namespace {

// The ways machine plays with alwaysMaxLines: its 243 lines are all on from
// start-up, so the spins that switch them on again announce none of them.
TEST(WaysCheck, AlwaysMaxLinesAnnouncesNoLineThatIsOnAlready) {
    MachineHarness h;
    ASSERT_TRUE(h.LoadFile("data/machines/ways.json"));
    ASSERT_TRUE(h.machine().debug.alwaysMaxLines);
    ASSERT_TRUE(h.RunUntilIdle());
    for (int spin = 0; spin < 3; ++spin) {
        h.ClearTrace();
        ASSERT_TRUE(h.AdvanceRound());
        const auto trace = h.Trace();
        EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                                [](const std::string& line) { return line.rfind("onLineSwitch", 0) == 0; }),
                  0)
            << "spin " << spin;
        EXPECT_EQ(h.machine().lineManager->activeLines(), 243);
    }
}

}  // namespace
