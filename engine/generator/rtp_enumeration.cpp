/*
 * Computes a mode's figures exactly by going through the full cycle of stop combinations instead
 * of drawing random ones. EnumerateMode picks one of two ways: Enumerator walks the reels as a
 * tree and shares the work of common leading stops, while EnumerateWhole judges combinations one
 * at a time when the alternative line check is on. Enumerator's constructor turns the machine into
 * flat lookup tables, Descend narrows the running lines reel by reel, and Leaf settles the last
 * reel; both ways add into a ModeFigures. WhyNotCountable is a separate question for callers to
 * ask first, as EnumerateMode does not apply its limits.
 */
#include "engine/generator/exact_rtp.h"

#include "engine/generator/spin_evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

// Counting one mode: every stop combination of the reels, paid as the
// simulator pays it.

namespace RavvelFramework {

namespace {

using Id = CompiledMachine::Id;

// What one chain of one symbol yields. At most one of coins, freeSpins, bonuses and custom is set,
// and with hit at 0 the rest are 0 too.
struct Outcome {
    std::int32_t coins = 0;
    std::int32_t freeSpins = 0;
    std::int32_t bonuses = 0;
    std::uint8_t hit = 0;
    std::uint8_t custom = 0;
};

// The pay type decides which field takes the amount: a FreesSpin hit worth 5 sets hit to 1 and
// freeSpins to 5. A hit with an amount of 0 still counts as a hit.
Outcome Pay(const CompiledMachine::SymbolInfo& symbol, int chains) {
    Outcome outcome;
    if (!symbol.IsHit(chains)) return outcome;
    outcome.hit = 1;
    const std::int32_t amount = symbol.PayAmount(chains);
    switch (symbol.payType) {
        case PayType::Normal:
            outcome.coins = amount;
            break;
        case PayType::FreesSpin:
            outcome.freeSpins = amount;
            break;
        case PayType::Bonus:
            outcome.bonuses = amount;
            break;
        case PayType::Custom:
            outcome.custom = 1;
            break;
    }
    return outcome;
}

// Chains too long for the table share its last slot. There is no lower bound, so callers must pass
// 0 or more, as the chain lengths and scatter counts here are.
int Slot(int chains) { return std::min(chains, kRtpChainSlots - 1); }

// Walks the stop combinations reel by reel. A line whose chain breaks on
// reel r has its result fixed for every later reel, so each level keeps only
// the lines still running and the sums of those already decided; the last
// reel is a flat loop over its stops.
class Enumerator {
public:
    // Needs at least one reel, since the line count is found by dividing by reels_ and the last
    // reel is indexed directly. The tables built here belong to one mode's strips, so another mode
    // needs another Enumerator.
    Enumerator(const CompiledMachine& machine, int mode)
        : machine_(machine), reels_(machine.reels), length_(machine.stripLength), rows_(machine.rows) {
        const auto& strips = machine.modes[static_cast<std::size_t>(mode)].strips;
        scatterCount_ = static_cast<int>(machine.scatters.size());
        windows_.resize(static_cast<std::size_t>(reels_));
        scattersShown_.resize(static_cast<std::size_t>(reels_));
        for (int reel = 0; reel < reels_; ++reel) {
            const auto& strip = strips[static_cast<std::size_t>(reel)];
            auto& window = windows_[static_cast<std::size_t>(reel)];
            auto& shown = scattersShown_[static_cast<std::size_t>(reel)];
            window.resize(static_cast<std::size_t>(length_ * rows_));
            shown.assign(static_cast<std::size_t>(length_ * std::max(scatterCount_, 1)), 0);
            for (int stop = 0; stop < length_; ++stop)
                for (int row = 0; row < rows_; ++row) {
                    // The strip is a loop: with a length of 30, stop 29 shows cell 29 in row 0 and
                    // cell 0 in row 1.
                    const Id id = strip[static_cast<std::size_t>((stop + row) % length_)];
                    window[static_cast<std::size_t>(stop * rows_ + row)] = id;
                    for (int scatter = 0; scatter < scatterCount_; ++scatter)
                        if (machine.scatters[static_cast<std::size_t>(scatter)] == id)
                            ++shown[static_cast<std::size_t>(stop * scatterCount_ + scatter)];
                }
        }
        // Invalid lines are left out, so line numbers from here on count the valid ones and are
        // not indexes into machine.lines.
        for (const auto& line : machine.lines)
            if (line.valid)
                for (int reel = 0; reel < reels_; ++reel)
                    lineRows_.push_back(line.rows[static_cast<std::size_t>(reel)]);
        lineCount_ = static_cast<int>(lineRows_.size()) / reels_;

        const std::size_t symbolCount = machine.symbols.size();
        // One entry for each symbol and chain length from 0 to reels_, so the walk looks pays up
        // instead of working them out. With 5 reels the stride is 6, and symbol 2 with a chain of
        // 3 sits at 2 * 6 + 3 = 15.
        lineOutcome_.resize(symbolCount * static_cast<std::size_t>(reels_ + 1));
        for (std::size_t symbol = 0; symbol < symbolCount; ++symbol)
            for (int chains = 0; chains <= reels_; ++chains)
                lineOutcome_[symbol * static_cast<std::size_t>(reels_ + 1) + static_cast<std::size_t>(chains)] =
                    Pay(machine.symbols[symbol], chains);
        // Scatters are counted over the whole window rather than along a line, so 5 reels of 3
        // rows can show up to 15 and need 16 entries per scatter.
        maxScatterCount_ = reels_ * rows_;
        scatOutcome_.resize(static_cast<std::size_t>(scatterCount_ * (maxScatterCount_ + 1)));
        for (int scatter = 0; scatter < scatterCount_; ++scatter)
            for (int chains = 0; chains <= maxScatterCount_; ++chains)
                scatOutcome_[static_cast<std::size_t>(scatter * (maxScatterCount_ + 1) + chains)] =
                    Pay(machine.symbols[machine.scatters[static_cast<std::size_t>(scatter)]], chains);

        // How many combinations of the later reels follow one stop of this reel. Three reels of 10
        // stops give 100, 10 and 1.
        combinationsPerStop_.assign(static_cast<std::size_t>(reels_), 1);
        for (int reel = reels_ - 2; reel >= 0; --reel)
            combinationsPerStop_[static_cast<std::size_t>(reel)] =
                combinationsPerStop_[static_cast<std::size_t>(reel + 1)] * static_cast<std::uint64_t>(length_);

        // Sized once up front, so the recursion allocates nothing and the references Descend holds
        // into levels_ stay valid.
        levels_.resize(static_cast<std::size_t>(reels_ + 1));
        for (auto& level : levels_) {
            level.line.resize(static_cast<std::size_t>(lineCount_));
            level.ruler.resize(static_cast<std::size_t>(lineCount_));
            level.scatter.assign(static_cast<std::size_t>(std::max(scatterCount_, 1)), 0);
        }
        // The level before the first reel: every line running, no ruler yet.
        Level& start = levels_[0];
        start.count = lineCount_;
        // Line numbers are kept in 16 bits, which is why EnumerateMode refuses machines with more
        // than 65535 lines.
        for (int i = 0; i < lineCount_; ++i) start.line[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);

        leafRow_.resize(static_cast<std::size_t>(lineCount_));
        leafRuler_.resize(static_cast<std::size_t>(lineCount_));
        // Stops of the last reel grouped by the scatters they show: most
        // show none, so a combination's scatter result is one of a few.
        {
            // Stops with equal scatter counts form a class. With one scatter and 10 stops, 3 of
            // them showing it once, the classes are "none" with 7 stops and "one" with 3. Without
            // scatters the keys are empty and the stops all fall into a single class.
            const auto& shown = scattersShown_[static_cast<std::size_t>(reels_ - 1)];
            std::vector<std::vector<std::int32_t>> seen;
            for (int stop = 0; stop < length_; ++stop) {
                std::vector<std::int32_t> key(shown.begin() + stop * scatterCount_,
                                              shown.begin() + (stop + 1) * scatterCount_);
                auto it = std::find(seen.begin(), seen.end(), key);
                if (it == seen.end()) {
                    seen.push_back(key);
                    it = seen.end() - 1;
                    // Grows together with `seen`, so a group number is valid in both.
                    classCount_.push_back(0);
                }
                const auto group = static_cast<std::size_t>(it - seen.begin());
                classOf_.push_back(static_cast<int>(group));
                ++classCount_[group];
            }
            for (const auto& key : seen) classScatter_.insert(classScatter_.end(), key.begin(), key.end());
            classOutcome_.resize(seen.size());
        }
        figures_.symbolCoins.assign(symbolCount, {});
        figures_.symbolHits.assign(symbolCount, {});
    }

    // Meant to be called once per object, because the walk adds to figures_ without clearing it.
    ModeFigures Run() {
        figures_.combinations = 1;
        for (int reel = 0; reel < reels_; ++reel) figures_.combinations *= static_cast<std::uint64_t>(length_);
        Descend(0);
        return figures_;
    }

private:
    // The state after some of the reels have stopped. `line` and `ruler` run in parallel and only
    // their first `count` entries are live. The sums are what one combination has earned so far,
    // not multiplied by the number of combinations still below it.
    struct Level {
        std::vector<std::uint16_t> line;
        std::vector<Id> ruler;
        int count = 0;
        std::int64_t coins = 0;
        std::int64_t freeSpins = 0;
        std::int64_t bonuses = 0;
        std::uint32_t hits = 0;
        bool custom = false;
        std::vector<int> scatter;
    };

    // Keeps two accounts at different scales. The level takes the plain amount, because the totals
    // are multiplied or repeated when its combinations close, while the symbol tables take the
    // amount for `weight` combinations at once. A chain paying 5 with a weight of 100 adds 5 to
    // into.coins, 500 to symbolCoins and 100 to symbolHits. Callers pass hits only.
    void Book(const Outcome& outcome, Id symbol, int chains, std::uint64_t weight, Level& into) {
        into.coins += outcome.coins;
        into.freeSpins += outcome.freeSpins;
        into.bonuses += outcome.bonuses;
        into.hits += 1;
        into.custom |= outcome.custom != 0;
        figures_.symbolCoins[symbol][static_cast<std::size_t>(Slot(chains))] +=
            static_cast<std::int64_t>(weight) * outcome.coins;
        figures_.symbolHits[symbol][static_cast<std::size_t>(Slot(chains))] += weight;
    }

    // One reel of the stops (not the last), reading levels_[reel] (lines
    // still running after the reels before it) and writing levels_[reel + 1].
    void Descend(int reel) {
        const Level& in = levels_[static_cast<std::size_t>(reel)];
        // With a single reel this is reached at once, and Leaf then reads the starting level,
        // which has no rulers.
        if (reel == reels_ - 1) {
            Leaf(in);
            return;
        }
        Level& out = levels_[static_cast<std::size_t>(reel + 1)];
        const std::uint64_t weight = combinationsPerStop_[static_cast<std::size_t>(reel)];
        const std::size_t symbolCount = machine_.symbols.size();
        const Id* next = machine_.nextRuler.data();
        const auto* lineOut = lineOutcome_.data();
        const auto stride = static_cast<std::size_t>(reels_ + 1);
        for (int stop = 0; stop < length_; ++stop) {
            const Id* window = &windows_[static_cast<std::size_t>(reel)][static_cast<std::size_t>(stop * rows_)];
            // The same level serves every stop of this reel, so its sums must restart from `in`;
            // what the previous stop's subtree left there is finished with.
            out.count = 0;
            out.coins = in.coins;
            out.freeSpins = in.freeSpins;
            out.bonuses = in.bonuses;
            out.hits = in.hits;
            out.custom = in.custom;
            for (int i = 0; i < in.count; ++i) {
                const std::uint16_t line = in.line[static_cast<std::size_t>(i)];
                const Id cell = window[lineRows_[static_cast<std::size_t>(line) * static_cast<std::size_t>(reels_) +
                                                 static_cast<std::size_t>(reel)]];
                // The first reel has no earlier symbol to follow, so the cell acts as its own
                // ruler.
                const Id ruler = reel == 0 ? cell : in.ruler[static_cast<std::size_t>(i)];
                // The table is indexed by cell and then ruler, and yields either the ruler to
                // carry to the next reel or kBroken.
                const Id after = next[static_cast<std::size_t>(cell) * symbolCount + ruler];
                if (after == CompiledMachine::kBroken) {
                    // A chain as long as the reels before this one, decided now for every later stop.
                    const Outcome& outcome =
                        lineOut[static_cast<std::size_t>(ruler) * stride + static_cast<std::size_t>(reel)];
                    // Breaking on reel index 3 means a chain of 3. Booking it here with the weight
                    // spares the deeper levels from looking at the line again.
                    if (outcome.hit) Book(outcome, ruler, reel, weight, out);
                } else {
                    // Surviving lines are packed to the front, so `count` alone marks the live
                    // part and later loops shrink with it.
                    out.line[static_cast<std::size_t>(out.count)] = line;
                    out.ruler[static_cast<std::size_t>(out.count)] = after;
                    ++out.count;
                }
            }
            // Scatter counts are only carried along here, since a later reel can still raise them;
            // Leaf looks up their pay once the count is final.
            for (int scatter = 0; scatter < scatterCount_; ++scatter)
                out.scatter[static_cast<std::size_t>(scatter)] =
                    in.scatter[static_cast<std::size_t>(scatter)] +
                    scattersShown_[static_cast<std::size_t>(reel)]
                                  [static_cast<std::size_t>(stop * scatterCount_ + scatter)];
            Descend(reel + 1);
        }
    }

    // `combinations` combinations that all end with these totals.
    void Close(std::int64_t coins, std::int64_t freeSpins, std::int64_t bonuses, std::uint32_t hits, bool custom,
               std::uint64_t combinations) {
        // Totals grow by the multiple, while the square is taken per combination first: 3
        // combinations of 20 coins add 60 to coins and 3 * 400 = 1200 to coinsSquared.
        const auto times = static_cast<std::int64_t>(combinations);
        figures_.coins += times * coins;
        const auto magnitude = static_cast<RtpUInt128>(coins < 0 ? -coins : coins);
        figures_.coinsSquared += magnitude * magnitude * combinations;
        figures_.maxWin = std::max(figures_.maxWin, coins);
        // `hits` counts paying chains and `hitSpins` counts combinations with at least one, so 3
        // combinations with 2 hits add 6 and 3.
        figures_.hits += combinations * hits;
        figures_.hitSpins += hits != 0 ? combinations : 0;
        figures_.coinSpins += coins != 0 ? combinations : 0;
        figures_.freeSpinSpins += freeSpins != 0 ? combinations : 0;
        figures_.bonusSpins += bonuses != 0 ? combinations : 0;
        figures_.customSpins += custom ? combinations : 0;
        figures_.freeSpinsAwarded += times * freeSpins;
        figures_.bonusesAwarded += times * bonuses;
        figures_.AddAwardProducts(coins, freeSpins, bonuses, combinations);
    }

    // The last reel: every stop closes one combination. Sums stay in locals
    // here, which is where nearly all the time goes.
    void Leaf(const Level& in) {
        const int reel = reels_ - 1;
        const std::size_t symbolCount = machine_.symbols.size();
        const Id* next = machine_.nextRuler.data();
        const auto stride = static_cast<std::size_t>(reels_ + 1);
        const int active = in.count;
        for (int i = 0; i < active; ++i) {
            const std::uint16_t line = in.line[static_cast<std::size_t>(i)];
            // Looked up once per node, as the row of a running line on this reel is the same for
            // every stop in the loop below.
            leafRow_[static_cast<std::size_t>(i)] =
                lineRows_[static_cast<std::size_t>(line) * static_cast<std::size_t>(reels_) +
                          static_cast<std::size_t>(reel)];
            // On a one-reel machine there is no ruler to copy; kBroken is a filler that the loop
            // below does not read, taking the cell instead.
            leafRuler_[static_cast<std::size_t>(i)] =
                reel == 0 ? CompiledMachine::kBroken : in.ruler[static_cast<std::size_t>(i)];
        }
        // Each scatter class's result on top of this node's counts, booked
        // once for all the stops of the class.
        const std::size_t classes = classCount_.size();
        // Has to come before both endings below, which read classOutcome_. Symbol figures are
        // booked here for the whole class: a scatter paying 10 in a class of 7 stops adds 70 coins
        // and 7 hits, while classSum holds the 10 that one combination gets.
        for (std::size_t group = 0; group < classes; ++group) {
            Sum& classSum = classOutcome_[group];
            classSum = Sum{};
            for (int scatter = 0; scatter < scatterCount_; ++scatter) {
                const int count =
                    in.scatter[static_cast<std::size_t>(scatter)] +
                    classScatter_[group * static_cast<std::size_t>(scatterCount_) + static_cast<std::size_t>(scatter)];
                const Outcome& outcome =
                    scatOutcome_[static_cast<std::size_t>(scatter * (maxScatterCount_ + 1) + count)];
                if (!outcome.hit) continue;
                classSum.coins += outcome.coins;
                classSum.freeSpins += outcome.freeSpins;
                classSum.bonuses += outcome.bonuses;
                ++classSum.hits;
                classSum.custom |= outcome.custom != 0;
                const Id symbol = machine_.scatters[static_cast<std::size_t>(scatter)];
                figures_.symbolCoins[symbol][static_cast<std::size_t>(Slot(count))] +=
                    static_cast<std::int64_t>(classCount_[group]) * outcome.coins;
                figures_.symbolHits[symbol][static_cast<std::size_t>(Slot(count))] += classCount_[group];
            }
        }
        // A handful of Close calls replaces the loop over the stops. Most of the saving from
        // settling broken lines early is made here.
        if (active == 0) {
            // Nothing left on the lines: the stops differ only by class.
            for (std::size_t group = 0; group < classes; ++group) {
                const Sum& classSum = classOutcome_[group];
                Close(in.coins + classSum.coins, in.freeSpins + classSum.freeSpins, in.bonuses + classSum.bonuses,
                      in.hits + classSum.hits, in.custom || classSum.custom, classCount_[group]);
            }
            return;
        }
        const Id* window = windows_[static_cast<std::size_t>(reel)].data();
        const Outcome* lineOut = lineOutcome_.data();
        // Starts from the best win so far, so writing it back at the end is a plain assignment
        // rather than another comparison.
        std::int64_t allCoins = 0, maxWin = figures_.maxWin, allFreeSpins = 0, allBonuses = 0;
        RtpUInt128 squares = 0;
        std::uint64_t allHits = 0, hitSpins = 0, coinSpins = 0, freeSpinSpins = 0, bonusSpins = 0, customSpins = 0;
        for (int stop = 0; stop < length_; ++stop) {
            const Id* cells = window + stop * rows_;
            std::int64_t coins = in.coins, freeSpins = in.freeSpins, bonuses = in.bonuses;
            std::uint32_t spinHits = in.hits;
            bool custom = in.custom;
            for (int i = 0; i < active; ++i) {
                const Id cell = cells[leafRow_[static_cast<std::size_t>(i)]];
                const Id ruler = reel == 0 ? cell : leafRuler_[static_cast<std::size_t>(i)];
                const Id after = next[static_cast<std::size_t>(cell) * symbolCount + ruler];
                const bool broken = after == CompiledMachine::kBroken;
                // A line that breaks here pays its old ruler for the reels before this one; a line
                // that holds pays the new ruler for the full width. With 5 reels that is a chain
                // of 4 or of 5.
                const Id symbol = broken ? ruler : after;
                const int chains = broken ? reel : reels_;
                const Outcome& outcome =
                    lineOut[static_cast<std::size_t>(symbol) * stride + static_cast<std::size_t>(chains)];
                if (!outcome.hit) continue;
                coins += outcome.coins;
                freeSpins += outcome.freeSpins;
                bonuses += outcome.bonuses;
                ++spinHits;
                custom |= outcome.custom != 0;
                // Booked with a weight of one, because on the last reel a stop is exactly one
                // combination.
                figures_.symbolCoins[symbol][static_cast<std::size_t>(Slot(chains))] += outcome.coins;
                ++figures_.symbolHits[symbol][static_cast<std::size_t>(Slot(chains))];
            }
            // Only the spin's totals take the class result; the symbol tables already got the
            // scatters' share in the class loop, and adding it again would count it twice.
            const Sum& classSum = classOutcome_[static_cast<std::size_t>(classOf_[static_cast<std::size_t>(stop)])];
            coins += classSum.coins;
            freeSpins += classSum.freeSpins;
            bonuses += classSum.bonuses;
            spinHits += classSum.hits;
            custom |= classSum.custom;
            allCoins += coins;
            const std::uint64_t magnitude = static_cast<std::uint64_t>(coins < 0 ? -coins : coins);
            // Below 2^32 the square still fits in 64 bits, so the cheaper multiplication is exact;
            // larger values are widened before multiplying.
            squares += magnitude < (std::uint64_t{1} << 32) ? RtpUInt128(magnitude * magnitude)
                                                            : RtpUInt128(magnitude) * magnitude;
            maxWin = std::max(maxWin, coins);
            allHits += spinHits;
            hitSpins += spinHits != 0;
            coinSpins += coins != 0;
            freeSpinSpins += freeSpins != 0;
            bonusSpins += bonuses != 0;
            customSpins += custom;
            allFreeSpins += freeSpins;
            allBonuses += bonuses;
            if (freeSpins != 0 || bonuses != 0) figures_.AddAwardProducts(coins, freeSpins, bonuses, 1);
        }
        figures_.coins += allCoins;
        figures_.coinsSquared += squares;
        figures_.maxWin = maxWin;
        figures_.hits += allHits;
        figures_.hitSpins += hitSpins;
        figures_.coinSpins += coinSpins;
        figures_.freeSpinSpins += freeSpinSpins;
        figures_.bonusSpins += bonusSpins;
        figures_.customSpins += customSpins;
        figures_.freeSpinsAwarded += allFreeSpins;
        figures_.bonusesAwarded += allBonuses;
    }

    // Held by reference, so the machine must outlive the Enumerator.
    const CompiledMachine& machine_;
    int reels_, length_, rows_, scatterCount_ = 0, lineCount_ = 0, maxScatterCount_ = 0;
    // Symbol shown at [reel][stop * rows_ + row], with the strip's wrap-around already resolved.
    std::vector<std::vector<Id>> windows_;
    // How often a scatter shows at [reel][stop * scatterCount_ + scatter].
    std::vector<std::vector<std::int32_t>> scattersShown_;
    // Row of a valid line on a reel, at [line * reels_ + reel].
    std::vector<int> lineRows_;
    std::vector<Outcome> lineOutcome_;
    std::vector<Outcome> scatOutcome_;
    std::vector<std::uint64_t> combinationsPerStop_;
    std::vector<Level> levels_;
    std::vector<int> leafRow_;
    std::vector<Id> leafRuler_;
    // The class of a last-reel stop. classCount_ holds the stops per class, adding up to length_,
    // and classScatter_ the scatter counts that define the class, scatterCount_ entries for each.
    std::vector<int> classOf_;
    std::vector<std::uint64_t> classCount_;
    std::vector<std::int32_t> classScatter_;
    struct Sum {
        std::int64_t coins = 0, freeSpins = 0, bonuses = 0;
        std::uint32_t hits = 0;
        bool custom = false;
    };
    // Scratch space that every Leaf call overwrites, as the results depend on the scatters of the
    // reels before.
    std::vector<Sum> classOutcome_;
    ModeFigures figures_;
};

// Every combination judged whole by the simulator's evaluator: the
// alternative line check depends on the window across lines, so results of
// a line cannot be carried down reel by reel.
ModeFigures EnumerateWhole(const CompiledMachine& machine, int mode) {
    // Starts with all stops at 0 and handles one combination per pass, so nothing is weighted and
    // its cost grows with the full product of the reels.
    ModeFigures figures;
    figures.symbolCoins.assign(machine.symbols.size(), {});
    figures.symbolHits.assign(machine.symbols.size(), {});
    SpinEvaluator evaluator(machine);
    std::vector<int> stops(static_cast<std::size_t>(machine.reels), 0);
    const int length = machine.stripLength;
    for (bool more = true; more;) {
        std::int64_t coins = 0, freeSpins = 0, bonuses = 0;
        std::uint32_t hits = 0;
        bool custom = false;
        // The callback runs once per reported chain and gathers the spin's totals, which the
        // squares and the per-spin counts below need complete.
        evaluator.Evaluate(mode, stops.data(), [&](Id symbol, int chains, const SpinEvaluator::Pay& pay) {
            ++hits;
            const auto slot = static_cast<std::size_t>(Slot(chains));
            ++figures.symbolHits[symbol][slot];
            switch (pay.type) {
                case PayType::Normal:
                    coins += pay.amount;
                    figures.symbolCoins[symbol][slot] += pay.amount;
                    break;
                case PayType::FreesSpin:
                    freeSpins += pay.amount;
                    break;
                case PayType::Bonus:
                    bonuses += pay.amount;
                    break;
                case PayType::Custom:
                    custom = true;
                    break;
            }
        });
        ++figures.combinations;
        figures.coins += coins;
        const auto magnitude = static_cast<RtpUInt128>(coins < 0 ? -coins : coins);
        figures.coinsSquared += magnitude * magnitude;
        figures.maxWin = std::max(figures.maxWin, coins);
        figures.hits += hits;
        figures.hitSpins += hits != 0;
        figures.coinSpins += coins != 0;
        figures.freeSpinSpins += freeSpins != 0;
        figures.bonusSpins += bonuses != 0;
        figures.customSpins += custom;
        figures.freeSpinsAwarded += freeSpins;
        figures.bonusesAwarded += bonuses;
        figures.AddAwardProducts(coins, freeSpins, bonuses, 1);
        // Next combination, the last reel turning fastest.
        more = false;
        // Counts like an odometer: with a length of 10, stops 0, 9, 9 become 1, 0, 0. After 9, 9,
        // 9 every reel has wrapped, `more` stays false and the outer loop ends.
        for (int reel = machine.reels - 1; reel >= 0 && !more; --reel) {
            if (++stops[static_cast<std::size_t>(reel)] < length)
                more = true;
            else
                stops[static_cast<std::size_t>(reel)] = 0;
        }
    }
    return figures;
}

}  // namespace

// An empty result means the machine can be counted. The product is taken in floating point, so a
// huge machine cannot overflow it. Five reels of 100 stops make 1e10 combinations, which passes
// the 1e11 limit but not the 2e8 one for the alternative line check.
std::optional<std::string> WhyNotCountable(const CompiledMachine& machine) {
    const double combinations = std::pow(double(machine.stripLength), double(machine.reels));
    // Beyond these a full cycle takes minutes; a simulation serves better.
    const double limit = machine.alternativeLineCheck ? 2e8 : 1e11;
    if (combinations > limit) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3g", combinations);
        return std::string(text) + " stop combinations are too many to count" +
               (machine.alternativeLineCheck ? " with the alternative line check" : "");
    }
    return std::nullopt;
}

// `mode` must be a valid index into machine.modes, as it is not checked here. The line limit
// counts invalid lines too and is applied whichever way of counting follows.
ModeFigures EnumerateMode(const CompiledMachine& machine, int mode) {
    if (machine.lines.size() > 65535) throw std::runtime_error("too many lines to count");
    ModeFigures figures =
        machine.alternativeLineCheck ? EnumerateWhole(machine, mode) : Enumerator(machine, mode).Run();
    // Neither way of counting fills in the price, so it is set here for both.
    figures.costPerSpin = machine.modes[static_cast<std::size_t>(mode)].costPerSpin;
    return figures;
}

}  // namespace RavvelFramework
