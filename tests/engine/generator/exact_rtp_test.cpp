/*
 * Checks the exact return figures, which come from going through every stop combination of a
 * compiled machine, against counts by hand, a second plain evaluator and seeded simulations. Small
 * machines are built as JSON, loaded, compiled into strips of symbol ids for each mode and then
 * enumerated; the figures of the modes are joined by solving how many free spins and bonuses a
 * default spin brings. BruteForce shares only the machine's own symbols, swaps and lines with the
 * code under test, so agreement between the two means something. The numbers expected by hand
 * depend on strip length, row count and pay lists together, so changing a machine means counting
 * again.
 */
#include "engine/generator/exact_rtp.h"

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/runtime/runtime.h"
#include "engine/data/machine_loader.h"
#include "engine/generator/compiled_machine.h"
#include "engine/generator/symbol_gen.h"
#include "engine/generator/symbol_gen_log.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/symbols/symbol_manager.h"
#include "fixtures/small_machine.h"

namespace RavvelFramework {
namespace {

using nlohmann::json;

using TestSupport::FreeModes;
using TestSupport::MachineJson;
using TestSupport::SameStrips;
using TestSupport::TopRowLine;

// Owns a loaded machine and makes sure it is initialized before it is compiled; the guard avoids a
// second Initialize when the base has already done it.
struct Loaded : TestSupport::SmallMachine {
    explicit Loaded(const json& text) : SmallMachine(text, 3) {
        if (!machine->isInitialized()) machine->Initialize();
    }
    CompiledMachine Compile() const { return CompileMachine(*machine); }
};

TEST(CompiledMachine, WindowReadsDownwardFromTheStopAndWraps) {
    Loaded m(MachineJson(
        2, 2,
        json::array(
            {{{"name", "A"}, {"sprite", "a"}}, {{"name", "B"}, {"sprite", "b"}}, {{"name", "C"}, {"sprite", "c"}}}),
        json::array({json::array({"A", "B", "C"}), json::array({"C", "B", "A"})}), TopRowLine()));
    const CompiledMachine c = m.Compile();
    struct Case {
        // One stop for each reel; the window is indexed by reel first and then by row.
        std::vector<int> stops;
        std::vector<std::vector<int>> window;
    };
    // Ids follow the symbol order, A 0, B 1, C 2, and the second strip is C B A. With stops 2 and
    // 1 the first reel shows C and wraps to A, {2, 0}, while the second shows B over A, {1, 0}.
    const Case cases[] = {
        {{0, 0}, {{0, 1}, {2, 1}}},
        {{2, 1}, {{2, 0}, {1, 0}}},
        {{1, 2}, {{1, 2}, {0, 2}}},
    };
    for (const Case& k : cases) {
        const auto w = c.Window(CompiledMachine::kDefault, k.stops);
        for (std::size_t r = 0; r < 2; ++r)
            for (std::size_t row = 0; row < 2; ++row)
                EXPECT_EQ(w[r][row], k.window[r][row]) << "stops " << k.stops[0] << "," << k.stops[1];
    }
}

TEST(CompiledMachine, SwapsApplyInRuleOrderAndCostCountsEveryLine) {
    const json symbols = json::array(
        {{{"name", "A"}, {"sprite", "a"}, {"pays", "0,0,5"}},
         {{"name", "B"}, {"sprite", "b"}, {"pays", "0,0,6,7"}},
         {{"name", "C"}, {"sprite", "c"}, {"matchType", "Scatter"}, {"payType", "Bonus"}, {"pays", "0,1"}}});
    const json lines = json::array(
        {{{"order", 0}, {"row", 0}}, {{"order", 1}, {"row", 1}}, {{"order", 2}, {"row", 0}, {"path", "1"}}});
    // Both modes hold the same two swaps in opposite order, so only the order of the rules can
    // make their strips differ.
    const json freeSpin = {{"costPerLine", 3},
                           {"symbolSwaps", json::array({{{"from", "A"}, {"to", "B"}}, {{"from", "B"}, {"to", "C"}}})}};
    const json bonus = {{"costPerLine", 2},
                        {"symbolSwaps", json::array({{{"from", "B"}, {"to", "C"}}, {{"from", "A"}, {"to", "B"}}})}};
    Loaded m(
        MachineJson(3, 2, symbols, SameStrips(3, json::array({"A", "B", "C"})), lines, FreeModes(freeSpin, bonus)));
    const CompiledMachine c = m.Compile();
    using Strip = std::vector<CompiledMachine::Id>;
    EXPECT_EQ(c.modes[0].strips[1], (Strip{0, 1, 2}));
    // A→B then B→C: an A goes all the way to C.
    EXPECT_EQ(c.modes[1].strips[1], (Strip{2, 2, 2}));
    // B→C first, so an A only reaches B.
    EXPECT_EQ(c.modes[2].strips[1], (Strip{1, 2, 2}));
    // The cost is the cost per line times three lines: 3 x 1 by default, 3 x 3 in free spins and 3
    // x 2 in bonuses. The two lines that start on row 0 are both counted.
    EXPECT_EQ(c.modes[0].costPerSpin, 3);
    EXPECT_EQ(c.modes[1].costPerSpin, 9);
    EXPECT_EQ(c.modes[2].costPerSpin, 6);
    // The path steps one row down after the first reel and the line then stays on row 1.
    EXPECT_EQ(c.lines[2].rows, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(c.scatters, (std::vector<CompiledMachine::Id>{2}));
    // B pays "0,0,6,7": entry n is for a chain of n, and a longer chain takes the last entry, so 5
    // pays 7. The first entry that is not zero, the third, sets the shortest paying chain.
    EXPECT_EQ(c.symbols[1].PayAmount(5), 7);
    EXPECT_EQ(c.symbols[1].minChains, 3);
}

// Three reels of one row, strips of two: eight stop combinations.
TEST(ExactRtp, PlainLineCountedByHand) {
    const json symbols =
        json::array({{{"name", "A"}, {"sprite", "a"}, {"pays", "0,5,10"}}, {{"name", "B"}, {"sprite", "b"}}});
    Loaded m(MachineJson(3, 1, symbols, SameStrips(3, json::array({"A", "B"})), TopRowLine()));
    const RtpFigures f = ExactRtp(m.Compile());
    const ModeFigures& d = f.modes[0];
    EXPECT_EQ(d.combinations, 8u);
    // AAA pays 10, AAB pays 5 for the chain of two.
    EXPECT_EQ(d.coins, 15);
    // The squares are summed per combination, 10 x 10 + 5 x 5 = 125; squaring the total of 15
    // would give 225.
    EXPECT_EQ(static_cast<std::uint64_t>(d.coinsSquared), 125u);
    EXPECT_EQ(d.hitSpins, 2u);
    EXPECT_EQ(d.maxWin, 10);
    // The coins are filed by symbol and then by chain length, so index 2 holds the chain of two
    // and index 3 the chain of three.
    EXPECT_EQ(d.symbolCoins[0][2], 5);
    EXPECT_EQ(d.symbolCoins[0][3], 10);
    ASSERT_TRUE(f.rtp);
    EXPECT_DOUBLE_EQ(*f.rtp, 15.0 / 8.0);
    // The variance is the mean square less the squared mean, over all eight combinations including
    // the six that pay nothing.
    EXPECT_DOUBLE_EQ(f.stdDevCoins, std::sqrt(125.0 / 8.0 - (15.0 / 8.0) * (15.0 / 8.0)));
    // Without a free-spin award there are no odds to give, so the value is empty, while the number
    // of free spins per default spin is known and is 0.
    EXPECT_FALSE(f.freeSpinOdds);
    EXPECT_DOUBLE_EQ(*f.freeSpinsPerBase, 0.0);
}

// Strips A W B on three reels: 27 combinations. A wild chain pays as the
// first non-wild symbol; mixing A and B breaks before three.
TEST(ExactRtp, WildsTakeTheFirstNonWildSymbol) {
    const json symbols = json::array({{{"name", "A"}, {"sprite", "a"}, {"pays", "0,0,10"}},
                                      {{"name", "W"}, {"sprite", "w"}, {"pays", "0,0,50"}, {"matchType", "Wild"}},
                                      {{"name", "B"}, {"sprite", "b"}, {"pays", "0,0,4"}}});
    Loaded m(MachineJson(3, 1, symbols, SameStrips(3, json::array({"A", "W", "B"})), TopRowLine()));
    const ModeFigures d = EnumerateMode(m.Compile(), CompiledMachine::kDefault);
    EXPECT_EQ(d.combinations, 27u);
    // WWW pays 50 once. Reels showing only A and W give 2^3 - 1 = 7 combinations besides WWW, each
    // paying 10, and B and W likewise 7 at 4. That makes the 15 hit spins below.
    EXPECT_EQ(d.coins, 50 + 7 * 10 + 7 * 4);
    EXPECT_EQ(d.hitSpins, 15u);
    EXPECT_EQ(d.symbolCoins[1][3], 50);
    EXPECT_EQ(d.symbolCoins[0][3], 70);
    EXPECT_EQ(d.symbolCoins[2][3], 28);
    EXPECT_EQ(d.maxWin, 50);
}

// Two rows, strips S A A: the scatter shows on a reel at stops 0 and 2
// (the window wraps), so each reel shows it with chance 2/3.
TEST(ExactRtp, ScatterCountsTheWholeWindow) {
    const json symbols = json::array({{{"name", "A"}, {"sprite", "a"}},
                                      {{"name", "S"}, {"sprite", "s"}, {"pays", "0,2,10"}, {"matchType", "Scatter"}}});
    Loaded m(MachineJson(3, 2, symbols, SameStrips(3, json::array({"S", "A", "A"})), TopRowLine()));
    const ModeFigures d = EnumerateMode(m.Compile(), CompiledMachine::kDefault);
    // Three showing: 2^3 = 8 combinations; exactly two: 3 x 2 x 2 x 1 = 12.
    EXPECT_EQ(d.coins, 8 * 10 + 12 * 2);
    // The other 7 of the 27 combinations show the scatter once (3 x 2 = 6) or not at all (1), and
    // its pay list gives nothing for those.
    EXPECT_EQ(d.hitSpins, 20u);
    EXPECT_EQ(d.symbolHits[1][3], 8u);
    EXPECT_EQ(d.symbolHits[1][2], 12u);
}

// F on every reel (chance 1/8 for three) awards 5 spins in every mode; the
// free-spin mode turns X into the richer Y.
json FreeSpinMachine(const std::string& freePays) {
    // The pay list passed in is that of F, whose third entry is the number of spins FFF awards. Y
    // is on no strip and appears only through the swap, so YYY can pay in free spins alone.
    const json symbols = json::array(
        {{{"name", "X"}, {"sprite", "x"}, {"pays", "0,0,8"}},
         {{"name", "Y"}, {"sprite", "y"}, {"pays", "0,0,16"}},
         {{"name", "F"}, {"sprite", "f"}, {"pays", freePays}, {"matchType", "Scatter"}, {"payType", "FreesSpin"}}});
    const json freeSpin = {{"symbolSwaps", json::array({{{"from", "X"}, {"to", "Y"}}})}};
    return MachineJson(3, 1, symbols, SameStrips(3, json::array({"F", "X"})), TopRowLine(), FreeModes(freeSpin));
}

TEST(ExactRtp, FreeSpinsRetriggerThroughTheLinearSystem) {
    Loaded m(FreeSpinMachine("0,0,5"));
    const RtpFigures f = ExactRtp(m.Compile());
    EXPECT_DOUBLE_EQ(f.modes[0].FreeSpinsPerSpin(), 5.0 / 8.0);
    EXPECT_DOUBLE_EQ(f.modes[1].FreeSpinsPerSpin(), 5.0 / 8.0);
    // q / (1 - r) = (5/8) / (3/8).
    ASSERT_TRUE(f.freeSpinsPerBase);
    EXPECT_NEAR(*f.freeSpinsPerBase, 5.0 / 3.0, 1e-12);
    // One combination in eight, FFF, awards free spins, hence odds of 8.
    EXPECT_DOUBLE_EQ(*f.freeSpinOdds, 8.0);
    // Default pays 8/8 a spin, free spins 16/8, and only default spins cost 1.
    ASSERT_TRUE(f.rtp);
    EXPECT_NEAR(*f.rtp, 1.0 + 5.0 / 3.0 * 2.0, 1e-12);
    // Two of the eight combinations hit in either mode, FFF and XXX or YYY, so the rate is 0.25
    // however the modes are mixed.
    EXPECT_NEAR(*f.overallHitRate, 0.25, 1e-12);
    EXPECT_FALSE(f.endless);
}

TEST(ExactRtp, RetriggersThatNeverRunOutAreEndless) {
    // FFF now awards 8 spins with chance 1/8, so a free spin brings one more on average. The
    // divisor 1 - r is 0 and no finite number of spins solves the system; the figures that depend
    // on it stay empty.
    Loaded m(FreeSpinMachine("0,0,8"));
    const RtpFigures f = ExactRtp(m.Compile());
    EXPECT_TRUE(f.endless);
    EXPECT_FALSE(f.rtp);
    EXPECT_FALSE(f.freeSpinsPerBase);
}

// q and b hold the free spins and bonuses awarded per spin in the default, free-spin and bonus
// mode. The result x is what one default spin brings in the end: xF = q0 + q1 xF + q2 xB and xB =
// b0 + b1 xF + b2 xB.
TEST(SpinMix, SolvesTheAwardSystem) {
    struct Case {
        const char* what;
        std::array<double, 3> q, b;
        std::optional<std::array<double, 2>> expected;
    };
    // From the case with both awards: xB = 0.05 + 0.1 xF, put into xF = 0.1 + 0.2 xF + 0.3 xB,
    // gives 0.77 xF = 0.115.
    const double xF = 0.115 / 0.77;
    // A mode that is never entered must not matter: 3.0 bonuses per bonus spin would run forever,
    // but not when no spin awards a bonus. In the last case each mode by itself would die out at
    // 0.5, yet together they grow, since (1 - 0.5)(1 - 0.5) - 1.0 x 0.5 is negative, so there is
    // no answer.
    const Case cases[] = {
        {"nothing awarded", {0, 0.5, 0.5}, {0, 0.5, 2.0}, std::array<double, 2>{0, 0}},
        {"free spins only", {0.2, 0.5, 0}, {0, 0, 0}, std::array<double, 2>{0.4, 0}},
        {"bonus mode never reached", {0.2, 0.5, 0}, {0, 0, 3.0}, std::array<double, 2>{0.4, 0}},
        {"bonuses only", {0, 0, 0}, {0.3, 0, 0.25}, std::array<double, 2>{0, 0.4}},
        {"both, bonuses award free spins", {0.1, 0.2, 0.3}, {0.05, 0.1, 0}, std::array<double, 2>{xF, 0.05 + 0.1 * xF}},
        {"free spins retrigger one each", {0.1, 1.0, 0}, {0, 0, 0}, std::nullopt},
        {"free spins and bonuses feed each other", {0.1, 0.5, 1.0}, {0.1, 0.5, 0.5}, std::nullopt},
    };
    for (const Case& k : cases) {
        const auto x = SolveSpinMix(k.q, k.b);
        // Both have to agree on whether an answer exists before the values can be read; the cases
        // without one end there.
        ASSERT_EQ(x.has_value(), k.expected.has_value()) << k.what;
        if (!x) continue;
        EXPECT_NEAR((*x)[0], (*k.expected)[0], 1e-12) << k.what;
        EXPECT_NEAR((*x)[1], (*k.expected)[1], 1e-12) << k.what;
    }
}

TEST(ExactRtp, IntervalNarrowsWithTheSquareRootOfSpins) {
    const json symbols =
        json::array({{{"name", "A"}, {"sprite", "a"}, {"pays", "0,5,10"}}, {{"name", "B"}, {"sprite", "b"}}});
    Loaded m(MachineJson(3, 1, symbols, SameStrips(3, json::array({"A", "B"})), TopRowLine()));
    const RtpFigures f = ExactRtp(m.Compile());
    // 100 times the spins make the range 10 times narrower. The first check takes the upper
    // half-width, 1.96 standard errors with sqrt(100) = 10, and the second compares the full
    // widths.
    const auto a = RtpInterval(f, 100), b = RtpInterval(f, 10000);
    ASSERT_TRUE(a && b);
    // One cost-1 mode: the spread is the plain std-dev of the coins.
    EXPECT_NEAR((*a)[1] - *f.rtp, 1.96 * f.stdDevCoins / 10.0, 1e-12);
    EXPECT_NEAR(((*a)[1] - (*a)[0]) / ((*b)[1] - (*b)[0]), 10.0, 1e-9);
}

// Plain evaluation of every stop combination straight from the machine's
// own symbols, strips, swaps and lines.
struct Brute {
    // Totals over all combinations, one for each figure of ModeFigures that the comparison reads.
    // The sums of products are 128 bits wide, like the figures they are compared with.
    std::int64_t coins = 0;
    RtpUInt128 squares = 0;
    RtpInt128 coinsFreeSpins = 0, coinsBonuses = 0, freeSpinsSquared = 0, bonusesSquared = 0, freeSpinsBonuses = 0;
    std::uint64_t hitSpins = 0, coinSpins = 0, hits = 0, freeSpinSpins = 0, bonusSpins = 0, customSpins = 0;
    std::int64_t freeSpins = 0, bonuses = 0, maxWin = 0;
    // Coins by symbol and chain length; a pair that never hit has no entry and is read as 0.
    std::map<std::pair<const Symbol*, int>, std::int64_t> shares;
};

// `step` 1 reads the simulator's window (strip indexes rising down the rows),
// -1 the live reel's (falling).
Brute BruteForce(const Ravvel& machine, const SlotMode& mode, int step = 1) {
    const int R = static_cast<int>(machine.reels.size()), rows = machine.config.rows;
    std::vector<std::vector<Symbol*>> strips;
    for (const Reel* reel : machine.reels) {
        // A copy, so that the swaps of one mode do not reach the machine's strips and with them
        // the next mode. The rules run in order on the same cell, so a later rule can change what
        // an earlier one put there.
        std::vector<Symbol*> strip = reel->symbols;
        for (Symbol*& s : strip)
            for (const SymbolSwapper& rule : mode.symbolSwaps)
                if (s == rule.from) s = rule.to;
        strips.push_back(strip);
    }
    // The length of the first strip is used for all the reels, so this evaluator needs strips of
    // equal length.
    const int L = static_cast<int>(strips[0].size());
    std::vector<Symbol*> scatters;
    for (Symbol* s : machine.symbolManager->symbols)
        if (s->matchType == MatchType::Scatter) scatters.push_back(s);
    Brute out;
    std::vector<int> stops(static_cast<std::size_t>(R), 0);
    while (true) {
        std::int64_t coins = 0, fs = 0, bo = 0;
        int hits = 0;
        bool custom = false;
        // Books one hit under its pay type. Only normal pays count as coins; the other types still
        // count as a hit and add 0 to the shares, and chains beyond the last slot are gathered in
        // it.
        auto pay = [&](const Symbol* s, int chains) {
            ++hits;
            const int amount = s->GetPayAmount(chains);
            if (s->payType == PayType::Normal) coins += amount;
            if (s->payType == PayType::FreesSpin) fs += amount;
            if (s->payType == PayType::Bonus) bo += amount;
            if (s->payType == PayType::Custom) custom = true;
            out.shares[{s, std::min(chains, kRtpChainSlots - 1)}] += s->payType == PayType::Normal ? amount : 0;
        };
        // L x rows is added so that the index cannot be negative before the remainder when step is
        // -1: stop 0, row 2 on a strip of 7 gives (0 - 2 + 21) % 7 = 5.
        auto cell = [&](int r, int row) {
            return strips[static_cast<std::size_t>(r)]
                         [static_cast<std::size_t>((stops[static_cast<std::size_t>(r)] + step * row + L * rows) % L)];
        };
        // Scatters count every visible cell, wherever it lies, and pay once per spin rather than
        // once per line. A minChains of -1 marks a symbol that pays nothing.
        for (const Symbol* s : scatters) {
            int count = 0;
            for (int r = 0; r < R; ++r)
                for (int row = 0; row < rows; ++row) count += cell(r, row) == s;
            if (s->minChains != -1 && count >= s->minChains) pay(s, count);
        }
        for (const Line* line : machine.lineManager->lines) {
            const std::vector<int> path = PathRows(line->_path, line->row, line->pathLoopMode, R, 0);
            const Symbol* ruler = nullptr;
            int chains = 0;
            for (int r = 0; r < R; ++r) {
                const Symbol* s = cell(r, path[static_cast<std::size_t>(r)]);
                // The ruler is the symbol the chain pays as. It starts as the first cell and
                // passes from a wild to the first symbol that is not wild: W W A pays as a chain
                // of three A. The match is tested before the ruler changes, and the first mismatch
                // ends the chain.
                if (r == 0) ruler = s;
                if (!s->CanMatch(ruler)) break;
                if (ruler->matchType == MatchType::Wild && s->matchType != MatchType::Wild) ruler = s;
                ++chains;
            }
            if (ruler->minChains != -1 && chains >= ruler->minChains) pay(ruler, chains);
        }
        out.coins += coins;
        out.squares += static_cast<RtpUInt128>(coins * coins);
        out.maxWin = std::max(out.maxWin, coins);
        // Hits count each paying line or scatter, hit spins count the combination once, and coin
        // spins leave out those that only gave awards.
        out.hits += static_cast<std::uint64_t>(hits);
        out.hitSpins += hits > 0;
        out.coinSpins += coins != 0;
        out.freeSpinSpins += fs > 0;
        out.bonusSpins += bo > 0;
        out.customSpins += custom;
        out.freeSpins += fs;
        out.bonuses += bo;
        out.coinsFreeSpins += RtpInt128(coins) * fs;
        out.coinsBonuses += RtpInt128(coins) * bo;
        out.freeSpinsSquared += RtpInt128(fs) * fs;
        out.bonusesSquared += RtpInt128(bo) * bo;
        out.freeSpinsBonuses += RtpInt128(fs) * bo;
        // Counts the stops up like an odometer: a reel that reaches L goes back to 0 and carries
        // into the next one. When the last reel carries, every combination has been seen once.
        int r = 0;
        while (r < R && ++stops[static_cast<std::size_t>(r)] == L) stops[static_cast<std::size_t>(r++)] = 0;
        if (r == R) break;
    }
    return out;
}

// The same seed gives the same strips everywhere, because the sequence of mt19937 is fixed by the
// C++ standard and the draw uses a plain remainder, not a library distribution. Only the strips
// are random; symbols, lines and modes are the same for every seed.
json RandomMachine(std::uint32_t seed) {
    std::mt19937 rng(seed);
    const json symbols = json::array({
        {{"name", "A"}, {"sprite", "a"}, {"pays", "0,2,5,20"}},
        {{"name", "B"}, {"sprite", "b"}, {"pays", "0,0,8,30"}},
        {{"name", "C"}, {"sprite", "c"}, {"pays", "1,3"}},
        {{"name", "W"}, {"sprite", "w"}, {"pays", "0,0,40,100"}, {"matchType", "Wild"}},
        {{"name", "S"}, {"sprite", "s"}, {"pays", "0,1,4,12,30"}, {"matchType", "Scatter"}},
        {{"name", "F"}, {"sprite", "f"}, {"pays", "0,0,3"}, {"matchType", "Scatter"}, {"payType", "FreesSpin"}},
        {{"name", "G"}, {"sprite", "g"}, {"pays", "0,0,1"}, {"payType", "Bonus"}},
        {{"name", "K"}, {"sprite", "k"}, {"pays", "0,0,1"}, {"matchType", "Scatter"}, {"payType", "Custom"}},
        {{"name", "N"}, {"sprite", "n"}},
    });
    const char* names[] = {"A", "B", "C", "W", "S", "F", "G", "K", "N"};
    json strips = json::array();
    for (int r = 0; r < 4; ++r) {
        json strip = json::array();
        for (int j = 0; j < 7; ++j) strip.push_back(names[rng() % 9]);
        strips.push_back(strip);
    }
    // Straight lines on all three rows, then one bent path for each loop mode, so that paths
    // shorter than the reel count are continued in every way listed here.
    const json lines = json::array({
        {{"order", 0}, {"row", 1}},
        {{"order", 1}, {"row", 0}},
        {{"order", 2}, {"row", 2}},
        {{"order", 3}, {"row", 0}, {"path", "1,1,-1"}, {"loopMode", "PingPong"}},
        {{"order", 4}, {"row", 2}, {"path", "-1,1"}, {"loopMode", "Loop"}},
        {{"order", 5}, {"row", 0}, {"path", "2,-1"}, {"loopMode", "Stay"}},
    });
    // The swaps change what can pay: N, which pays nothing, becomes a wild in free spins, and B
    // becomes the bonus symbol G in bonus spins. The free spins cost nothing.
    const json freeSpin = {{"costPerLine", 0},
                           {"symbolSwaps", json::array({{{"from", "N"}, {"to", "W"}}, {{"from", "C"}, {"to", "A"}}})}};
    const json bonus = {{"costPerLine", 1}, {"symbolSwaps", json::array({{{"from", "B"}, {"to", "G"}}})}};
    return MachineJson(4, 3, symbols, strips, lines, FreeModes(freeSpin, bonus));
}

TEST(ExactRtp, AgreesWithAPlainEvaluationOfEveryCombination) {
    // Over all seeds every kind of award must turn up, or the check is hollow.
    std::uint64_t freeSpinSpins = 0, bonusSpins = 0, customSpins = 0;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        Loaded m(RandomMachine(seed));
        const SlotMode* modes[] = {&m.machine->modes.defaultMode, &m.machine->modes.freeSpinMode,
                                   &m.machine->modes.bonusMode};
        for (const RtpWindow window : {RtpWindow::Simulator, RtpWindow::Live}) {
            const bool live = window == RtpWindow::Live;
            // The compiled strips are turned for the live window, while the evaluator below reads
            // the original strips with step -1; both must show the same cells.
            const CompiledMachine c = live ? WithLiveWindow(m.Compile()) : m.Compile();
            for (int mode = 0; mode < 3; ++mode) {
                const ModeFigures f = EnumerateMode(c, mode);
                const Brute b = BruteForce(*m.machine, *modes[mode], live ? -1 : 1);
                const std::string where =
                    "seed " + std::to_string(seed) + " mode " + std::to_string(mode) + (live ? " live" : "");
                // Four reels with strips of 7 give 2401 combinations.
                EXPECT_EQ(f.combinations, 7u * 7u * 7u * 7u) << where;
                EXPECT_EQ(f.coins, b.coins) << where;
                // The 128-bit sums are compared with == inside EXPECT_TRUE, so the test does not
                // need them to be printable.
                EXPECT_TRUE(f.coinsSquared == b.squares) << where;
                EXPECT_EQ(f.hits, b.hits) << where;
                EXPECT_EQ(f.hitSpins, b.hitSpins) << where;
                EXPECT_EQ(f.coinSpins, b.coinSpins) << where;
                EXPECT_EQ(f.freeSpinSpins, b.freeSpinSpins) << where;
                EXPECT_EQ(f.bonusSpins, b.bonusSpins) << where;
                EXPECT_EQ(f.customSpins, b.customSpins) << where;
                EXPECT_EQ(f.freeSpinsAwarded, b.freeSpins) << where;
                EXPECT_EQ(f.bonusesAwarded, b.bonuses) << where;
                EXPECT_EQ(f.maxWin, b.maxWin) << where;
                EXPECT_TRUE(f.coinsTimesFreeSpins == b.coinsFreeSpins) << where;
                EXPECT_TRUE(f.coinsTimesBonuses == b.coinsBonuses) << where;
                EXPECT_TRUE(f.freeSpinsSquared == b.freeSpinsSquared) << where;
                EXPECT_TRUE(f.bonusesSquared == b.bonusesSquared) << where;
                EXPECT_TRUE(f.freeSpinsTimesBonuses == b.freeSpinsBonuses) << where;
                std::int64_t shareTotal = 0;
                for (std::size_t s = 0; s < c.symbols.size(); ++s)
                    for (int k = 0; k < kRtpChainSlots; ++k) {
                        // The compiled symbol keeps a pointer to the machine's own symbol, which
                        // is the key the evaluator filed its shares under.
                        const auto it = b.shares.find({c.symbols[s].source, k});
                        EXPECT_EQ(f.symbolCoins[s][static_cast<std::size_t>(k)], it == b.shares.end() ? 0 : it->second)
                            << where << " " << c.symbols[s].name << " x" << k;
                        shareTotal += f.symbolCoins[s][static_cast<std::size_t>(k)];
                    }
                // Each coin belongs to exactly one symbol and chain length, so the shares must add
                // up to the total.
                EXPECT_EQ(shareTotal, f.coins) << where;
                freeSpinSpins += f.freeSpinSpins;
                bonusSpins += f.bonusSpins;
                customSpins += f.customSpins;
            }
        }
    }
    EXPECT_GT(freeSpinSpins, 0u);
    EXPECT_GT(bonusSpins, 0u);
    EXPECT_GT(customSpins, 0u);
}

// Two rows, strips A B C, a line on the top row and two on the bottom one:
// the simulator's reel at stop p shows strip p over p + 1, the live one p
// over p − 1. Only equal stops pay (AAA 10, BBB 1 a line); the top row is
// the same either way, the bottom one is not, so the return is the same
// while the largest win differs: the simulator's best is C over A (20), the
// live reel's B over A (1 + 20).
TEST(ExactRtp, LiveWindowReadsTheStripUpward) {
    const json symbols = json::array({{{"name", "A"}, {"sprite", "a"}, {"pays", "0,0,10"}},
                                      {{"name", "B"}, {"sprite", "b"}, {"pays", "0,0,1"}},
                                      {{"name", "C"}, {"sprite", "c"}}});
    const json lines =
        json::array({{{"order", 0}, {"row", 0}}, {{"order", 1}, {"row", 1}}, {{"order", 2}, {"row", 1}}});
    Loaded m(MachineJson(3, 2, symbols, SameStrips(3, json::array({"A", "B", "C"})), lines));
    const RtpFigures simulator = ExactRtp(m.Compile(), RtpWindow::Simulator);
    const RtpFigures live = ExactRtp(m.Compile(), RtpWindow::Live);
    for (const RtpFigures* f : {&simulator, &live}) {
        // Over the three equal stops the top row pays 10 + 1 + 0 = 11, and each of the two bottom
        // lines pays the same in another order, so the total is 3 x 11 in both windows.
        EXPECT_EQ(f->modes[0].coins, 3 * 11);
        EXPECT_EQ(f->modes[0].hitSpins, 3u);
    }
    EXPECT_EQ(simulator.modes[0].maxWin, 20);
    EXPECT_EQ(live.modes[0].maxWin, 21);
    // Stop q of the turned strips is the live window with strip index 2 − q on top.
    const auto w = WithLiveWindow(m.Compile()).Window(CompiledMachine::kDefault, {2, 1, 0});
    // The turned strip is C B A: stop 2 shows A and wraps to C, stop 1 shows B over A, stop 0
    // shows C over B. These are the live windows with strip indexes 0, 1 and 2 on top.
    EXPECT_EQ(w[0], (std::vector<CompiledMachine::Id>{0, 2}));
    EXPECT_EQ(w[1], (std::vector<CompiledMachine::Id>{1, 0}));
    EXPECT_EQ(w[2], (std::vector<CompiledMachine::Id>{2, 1}));
}

// FreeSpinMachine("0,0,5"), with rtp 13/3: Y = coins − rtp × cost is 11/3
// (XXX) or −13/3 in a default spin, 16 (YYY) or 0 in a free one; FFF (1 in 8)
// awards 5. A free spin with all it brings has mean 2 / (3/8) = 16/3 and
// second moment (32 + (25/8 − 5/8) (16/3)²) / (3/8) = 7424/27; a default
// spin with all it brings has mean 0 and second moment
// 163/9 + (20/8) (16/3)² + 2 (16/3) (−65/24) + (5/8) (7424/27) = 6269/27.
TEST(ExactRtp, SpreadOfASpinWithTheFreeSpinsItBringsCountedByHand) {
    Loaded m(FreeSpinMachine("0,0,5"));
    const RtpFigures f = ExactRtp(m.Compile());
    ASSERT_TRUE(f.stdDevWithAwards && f.mixStdDevPerCost && f.stdDevWithAwardsPerCost);
    EXPECT_NEAR(*f.stdDevWithAwards * *f.stdDevWithAwards, 6269.0 / 27.0, 1e-9);
    // A default spin costs 1 and the free spins it brings are free, so dividing by the cost
    // changes nothing.
    EXPECT_NEAR(*f.stdDevWithAwardsPerCost, *f.stdDevWithAwards, 1e-12);
    // A cycle is 8/3 spins on average and costs 1.
    EXPECT_NEAR(*f.mixStdDevPerCost, std::sqrt(6269.0 / 27.0 * 8.0 / 3.0), 1e-9);
    // The range counts spins of every mode: 10000 spins hold about 10000 / (8/3) = 3750 cycles,
    // which is where the factor 8/3 under the root comes from.
    const auto range = RtpInterval(f, 10000);
    ASSERT_TRUE(range);
    EXPECT_NEAR((*range)[1] - *f.rtp, 1.96 * std::sqrt(6269.0 / 27.0 * 8.0 / 3.0) / 100.0, 1e-9);
}

// A machine whose spins pay coins, free spins and bonuses together (so every
// cross term of the spread counts), with retriggers in both award modes.
json AwardsTogetherMachine() {
    // With four symbols on each strip, two F have chance 9/64 and three 1/64, so a spin awards (9
    // x 3 + 5) / 64 = 0.5 free spins on average, and G gives (9 + 2) / 64 bonuses. In bonus spins
    // G has become X, so these award free spins but no further bonuses.
    const json symbols = json::array(
        {{{"name", "X"}, {"sprite", "x"}, {"pays", "0,4,30"}},
         {{"name", "F"}, {"sprite", "f"}, {"pays", "0,3,5"}, {"matchType", "Scatter"}, {"payType", "FreesSpin"}},
         {{"name", "G"}, {"sprite", "g"}, {"pays", "0,1,2"}, {"matchType", "Scatter"}, {"payType", "Bonus"}},
         {{"name", "N"}, {"sprite", "n"}}});
    const json freeSpin = {{"symbolSwaps", json::array({{{"from", "N"}, {"to", "X"}}})}};
    const json bonus = {{"costPerLine", 1}, {"symbolSwaps", json::array({{{"from", "G"}, {"to", "X"}}})}};
    return MachineJson(3, 1, symbols, SameStrips(3, json::array({"X", "F", "G", "N"})), TopRowLine(), FreeModes(freeSpin, bonus));
}

// The range of N spins must hold what simulations of N spins show: the
// spread of many seeded runs against the exact figure.
TEST(ExactRtp, SimulatedRunsSpreadAsTheRangeSays) {
    Loaded m(AwardsTogetherMachine());
    const RtpFigures exact = ExactRtp(m.Compile(), RtpWindow::Simulator);
    ASSERT_TRUE(exact.rtp && exact.mixStdDevPerCost);
    // Free spins bring more free spins and bonuses: the range is 1.37 times
    // what spins taken as independent would give.
    ASSERT_GT(*exact.freeSpinsPerBase, 1.0);
    ASSERT_GT(*exact.bonusesPerBase, 0.3);
    constexpr int kRuns = 400, kSpins = 4000;
    double sum = 0, squares = 0, spins = 0;
    for (int run = 0; run < kRuns; ++run) {
        // A new generator with its own seed for each run, so that the 400 results are separate
        // samples and no log carries over.
        SymbolGen gen(*m.machine);
        gen.engine = SymbolGen::Engine::Fast;
        gen.threads = 1;
        gen.setting.spinsPerTry = kSpins;
        gen.seed = static_cast<std::uint64_t>(run) + 1;
        gen.Simulate();
        const double measured = double(gen.log->income) / double(gen.log->totalCost);
        sum += measured;
        squares += measured * measured;
        // The spins are added up from the log, and their mean per run is what the prediction
        // divides by.
        spins += gen.log->spins;
    }
    const double mean = sum / kRuns;
    // The sample variance from running sums: the squares less n times the squared mean, over n - 1
    // because the mean is taken from the same runs.
    const double observed = std::sqrt((squares - kRuns * mean * mean) / (kRuns - 1));
    const double predicted = *exact.mixStdDevPerCost / std::sqrt(spins / kRuns);
    // 400 runs know a spread to about 4% (one standard error).
    EXPECT_NEAR(observed / predicted, 1.0, 0.15) << "observed " << observed << ", predicted " << predicted;
    // The mean of 400 runs spreads 20 times less than a single run, and it may be off by four such
    // errors.
    EXPECT_NEAR(mean, *exact.rtp, 4 * predicted / std::sqrt(double(kRuns)));
}

}  // namespace
}  // namespace RavvelFramework
