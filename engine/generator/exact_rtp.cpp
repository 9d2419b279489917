/*
 * Works out a machine's return exactly by going through every combination of reel stops instead of
 * sampling spins. ExactRtp gets the figures of each mode from EnumerateMode, which uses a
 * reel-by-reel walk or, for the alternative line check, judges whole windows. It then solves small
 * linear systems for how many free spins and bonuses follow one default spin, and weighs the modes
 * by that mix. The same systems give the variance, which RtpInterval turns into the range a
 * measured return should fall in.
 */
#include "engine/generator/exact_rtp.h"

#include "engine/generator/spin_evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace RavvelFramework {

namespace {

using Id = CompiledMachine::Id;

// What one chain or scatter count gives. The hit flag is kept apart from the amounts because a
// custom hit, or one whose pay is zero, still counts as a hit.
struct Outcome {
    std::int32_t coins = 0;
    std::int32_t freeSpins = 0;
    std::int32_t bonuses = 0;
    std::uint8_t hit = 0;
    std::uint8_t custom = 0;
};

// The symbol's pay type decides which field takes the amount, so at most one of the three is set.
// Counts too short to hit return all zeros.
Outcome Pay(const CompiledMachine::SymbolInfo& s, int chains) {
    Outcome o;
    if (!s.IsHit(chains)) return o;
    o.hit = 1;
    const std::int32_t amount = s.PayAmount(chains);
    switch (s.payType) {
        case PayType::Normal:
            o.coins = amount;
            break;
        case PayType::FreesSpin:
            o.freeSpins = amount;
            break;
        case PayType::Bonus:
            o.bonuses = amount;
            break;
        case PayType::Custom:
            o.custom = 1;
            break;
    }
    return o;
}

// Folds long counts into the last statistics slot; a scatter count can reach reels × rows and
// would otherwise run past the array.
int Slot(int chains) { return std::min(chains, kRtpChainSlots - 1); }

// Walks the stop combinations reel by reel. A line whose chain breaks on
// reel r has its result fixed for every later reel, so each level keeps only
// the lines still running and the sums of those already decided; the last
// reel is a flat loop over its stops.
class Enumerator {
public:
    // Tabulates beforehand whatever depends on a single stop or a single chain length, so the walk
    // itself only looks things up. The machine is held by reference and must outlive the
    // enumerator.
    Enumerator(const CompiledMachine& m, int mode) : m_(m), R_(m.reels), L_(m.stripLength), rows_(m.rows) {
        const auto& strips = m.modes[static_cast<std::size_t>(mode)].strips;
        ns_ = static_cast<int>(m.scatters.size());
        win_.resize(static_cast<std::size_t>(R_));
        scat_.resize(static_cast<std::size_t>(R_));
        for (int r = 0; r < R_; ++r) {
            const auto& strip = strips[static_cast<std::size_t>(r)];
            auto& w = win_[static_cast<std::size_t>(r)];
            auto& sc = scat_[static_cast<std::size_t>(r)];
            w.resize(static_cast<std::size_t>(L_ * rows_));
            // At least one column is allocated, so the table is never empty even when the machine
            // has no scatters.
            sc.assign(static_cast<std::size_t>(L_ * std::max(ns_, 1)), 0);
            for (int p = 0; p < L_; ++p)
                for (int k = 0; k < rows_; ++k) {
                    // The same wrapping rule as CompiledMachine::Window, row 0 being the stop
                    // itself.
                    const Id id = strip[static_cast<std::size_t>((p + k) % L_)];
                    w[static_cast<std::size_t>(p * rows_ + k)] = id;
                    for (int j = 0; j < ns_; ++j)
                        if (m.scatters[static_cast<std::size_t>(j)] == id) ++sc[static_cast<std::size_t>(p * ns_ + j)];
                }
        }
        for (const auto& line : m.lines)
            if (line.valid)
                for (int r = 0; r < R_; ++r) lineRows_.push_back(line.rows[static_cast<std::size_t>(r)]);
        // Only valid lines were added, R_ rows for each, so line numbers in the walk index
        // lineRows_ and not the machine's own list.
        nl_ = static_cast<int>(lineRows_.size()) / R_;

        const std::size_t n = m.symbols.size();
        // Each symbol has R_ + 1 entries, for chains of 0 up to R_ cells: on five reels, symbol 2
        // with a chain of 3 is entry 2 × 6 + 3 = 15.
        lineOutcome_.resize(n * static_cast<std::size_t>(R_ + 1));
        for (std::size_t s = 0; s < n; ++s)
            for (int c = 0; c <= R_; ++c)
                lineOutcome_[s * static_cast<std::size_t>(R_ + 1) + static_cast<std::size_t>(c)] = Pay(m.symbols[s], c);
        // Scatters count anywhere in the window, so their table runs to every visible cell and not
        // just to the number of reels.
        maxCount_ = R_ * rows_;
        scatOutcome_.resize(static_cast<std::size_t>(ns_ * (maxCount_ + 1)));
        for (int j = 0; j < ns_; ++j)
            for (int c = 0; c <= maxCount_; ++c)
                scatOutcome_[static_cast<std::size_t>(j * (maxCount_ + 1) + c)] =
                    Pay(m.symbols[m.scatters[static_cast<std::size_t>(j)]], c);

        // How many combinations share one choice of stops up to and including reel r. With five
        // reels of 20 stops the first weight is 20⁴ = 160000 and the last is 1.
        weight_.assign(static_cast<std::size_t>(R_), 1);
        for (int r = R_ - 2; r >= 0; --r)
            weight_[static_cast<std::size_t>(r)] =
                weight_[static_cast<std::size_t>(r + 1)] * static_cast<std::uint64_t>(L_);

        // One level per depth, allocated once, so the recursion reuses its buffers instead of
        // allocating at each stop.
        levels_.resize(static_cast<std::size_t>(R_ + 1));
        for (auto& level : levels_) {
            level.line.resize(static_cast<std::size_t>(nl_));
            level.ruler.resize(static_cast<std::size_t>(nl_));
            level.scatter.assign(static_cast<std::size_t>(std::max(ns_, 1)), 0);
        }
        // The level before the first reel: every line running, no ruler yet.
        Level& start = levels_[0];
        // Line numbers are stored in 16 bits; EnumerateMode rejects machines with more lines than
        // that before it gets here.
        start.count = nl_;
        for (int i = 0; i < nl_; ++i) start.line[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);

        leafRow_.resize(static_cast<std::size_t>(nl_));
        leafRuler_.resize(static_cast<std::size_t>(nl_));
        // Stops of the last reel grouped by the scatters they show: most
        // show none, so a combination's scatter result is one of a few.
        {
            const auto& sc = scat_[static_cast<std::size_t>(R_ - 1)];
            std::vector<std::vector<std::int32_t>> seen;
            for (int p = 0; p < L_; ++p) {
                // The key is the count of each scatter shown at this stop. One scatter symbol
                // placed once on a strip of 20, with three rows, gives two classes: 17 stops
                // showing none and 3 showing one. Without scatters the key is empty and all stops
                // fall into a single class.
                std::vector<std::int32_t> key(sc.begin() + p * ns_, sc.begin() + (p + 1) * ns_);
                auto it = std::find(seen.begin(), seen.end(), key);
                if (it == seen.end()) {
                    seen.push_back(key);
                    it = seen.end() - 1;
                    classCount_.push_back(0);
                }
                const auto c = static_cast<std::size_t>(it - seen.begin());
                classOf_.push_back(static_cast<int>(c));
                ++classCount_[c];
            }
            for (const auto& key : seen) classScatter_.insert(classScatter_.end(), key.begin(), key.end());
            classOutcome_.resize(seen.size());
        }
        f_.symbolCoins.assign(n, {});
        f_.symbolHits.assign(n, {});
    }

    ModeFigures Run() {
        // Stop count to the power of the reels; the caller has to keep this within 64 bits and
        // within reasonable time.
        f_.combinations = 1;
        for (int r = 0; r < R_; ++r) f_.combinations *= static_cast<std::uint64_t>(L_);
        Descend(0);
        return f_;
    }

private:
    // The state after some reels are fixed. Entries of line and ruler below count describe the
    // lines still running, and anything beyond is left over from an earlier stop. The sums hold
    // results already decided by broken chains.
    struct Level {
        std::vector<std::uint16_t> line;
        std::vector<Id> ruler;
        int count = 0;
        std::int64_t coins = 0;
        std::int64_t freeSpins = 0;
        std::int64_t bonuses = 0;
        std::uint32_t hits = 0;
        bool custom = false;
        // Scatters seen so far, by position in m_.scatters. They are judged only in Leaf, because
        // their pay depends on the total over all reels.
        std::vector<int> scatter;
    };

    // Books a hit decided before the last reel. The sums in the level take it once, since each
    // combination below inherits them, while the symbol statistics take it times the weight, as
    // they are not touched again for it.
    void Book(const Outcome& o, Id symbol, int chains, std::uint64_t weight, Level& into) {
        into.coins += o.coins;
        into.freeSpins += o.freeSpins;
        into.bonuses += o.bonuses;
        into.hits += 1;
        into.custom |= o.custom != 0;
        f_.symbolCoins[symbol][static_cast<std::size_t>(Slot(chains))] += static_cast<std::int64_t>(weight) * o.coins;
        f_.symbolHits[symbol][static_cast<std::size_t>(Slot(chains))] += weight;
    }

    // Reel r of the stops (not the last), reading levels_[r] (lines still
    // running after reels 0..r-1) and writing levels_[r + 1].
    void Descend(int r) {
        const Level& in = levels_[static_cast<std::size_t>(r)];
        if (r == R_ - 1) {
            Leaf(in);
            return;
        }
        Level& out = levels_[static_cast<std::size_t>(r + 1)];
        const std::uint64_t weight = weight_[static_cast<std::size_t>(r)];
        const std::size_t n = m_.symbols.size();
        const Id* next = m_.nextRuler.data();
        const auto* lineOut = lineOutcome_.data();
        const auto stride = static_cast<std::size_t>(R_ + 1);
        for (int p = 0; p < L_; ++p) {
            const Id* w = &win_[static_cast<std::size_t>(r)][static_cast<std::size_t>(p * rows_)];
            // The level below is shared by all stops of this reel, so it has to be reset from the
            // incoming level for each one.
            out.count = 0;
            out.coins = in.coins;
            out.freeSpins = in.freeSpins;
            out.bonuses = in.bonuses;
            out.hits = in.hits;
            out.custom = in.custom;
            for (int i = 0; i < in.count; ++i) {
                const std::uint16_t line = in.line[static_cast<std::size_t>(i)];
                const Id cell = w[lineRows_[static_cast<std::size_t>(line) * static_cast<std::size_t>(R_) +
                                            static_cast<std::size_t>(r)]];
                // The first cell rules its own chain. A scatter there does not match even itself,
                // so the line breaks at once with a chain of zero.
                const Id ruler = r == 0 ? cell : in.ruler[static_cast<std::size_t>(i)];
                const Id after = next[static_cast<std::size_t>(cell) * n + ruler];
                if (after == CompiledMachine::kBroken) {
                    // Chain of r cells, decided now for every later stop.
                    const Outcome& o = lineOut[static_cast<std::size_t>(ruler) * stride + static_cast<std::size_t>(r)];
                    if (o.hit) Book(o, ruler, r, weight, out);
                } else {
                    // Running lines are packed to the front, so deeper levels loop over fewer
                    // entries as chains break.
                    out.line[static_cast<std::size_t>(out.count)] = line;
                    out.ruler[static_cast<std::size_t>(out.count)] = after;
                    ++out.count;
                }
            }
            for (int j = 0; j < ns_; ++j)
                out.scatter[static_cast<std::size_t>(j)] =
                    in.scatter[static_cast<std::size_t>(j)] +
                    scat_[static_cast<std::size_t>(r)][static_cast<std::size_t>(p * ns_ + j)];
            // Everything in the level below must be complete before this call, since the recursion
            // reads it as its input.
            Descend(r + 1);
        }
    }

    // `k` combinations that all end with these totals.
    void Close(std::int64_t coins, std::int64_t fs, std::int64_t bo, std::uint32_t hits, bool custom, std::uint64_t k) {
        const auto count = static_cast<std::int64_t>(k);
        f_.coins += count * coins;
        // The sign is removed before the cast to unsigned; the square is the same either way.
        const auto magnitude = static_cast<RtpUInt128>(coins < 0 ? -coins : coins);
        f_.coinsSquared += magnitude * magnitude * k;
        f_.maxWin = std::max(f_.maxWin, coins);
        // Here hits counts single wins and hitSpins combinations with at least one: 4 combinations
        // with 3 wins each add 12 and 4.
        f_.hits += k * hits;
        f_.hitSpins += hits != 0 ? k : 0;
        f_.coinSpins += coins != 0 ? k : 0;
        f_.freeSpinSpins += fs != 0 ? k : 0;
        f_.bonusSpins += bo != 0 ? k : 0;
        f_.customSpins += custom ? k : 0;
        f_.freeSpinsAwarded += count * fs;
        f_.bonusesAwarded += count * bo;
        f_.AddAwardProducts(coins, fs, bo, k);
    }

    // The last reel: every stop closes one combination. Sums stay in locals
    // here, which is where nearly all the time goes.
    void Leaf(const Level& in) {
        const int r = R_ - 1;
        const std::size_t n = m_.symbols.size();
        const Id* next = m_.nextRuler.data();
        const auto stride = static_cast<std::size_t>(R_ + 1);
        const int active = in.count;
        // Copies the row and ruler of each running line into dense arrays once, so the loop over
        // the stops avoids the double lookup.
        for (int i = 0; i < active; ++i) {
            const std::uint16_t line = in.line[static_cast<std::size_t>(i)];
            leafRow_[static_cast<std::size_t>(i)] =
                lineRows_[static_cast<std::size_t>(line) * static_cast<std::size_t>(R_) + static_cast<std::size_t>(r)];
            // On a one-reel machine no ruler exists yet. The placeholder is never read, because
            // the stop loop then uses the cell itself.
            leafRuler_[static_cast<std::size_t>(i)] =
                r == 0 ? CompiledMachine::kBroken : in.ruler[static_cast<std::size_t>(i)];
        }
        // Each scatter class's result on top of this node's counts, booked
        // once for all the stops of the class.
        const std::size_t classes = classCount_.size();
        for (std::size_t c = 0; c < classes; ++c) {
            Sum& sum = classOutcome_[c];
            // The buffer is reused between nodes, so the previous node's sums must be cleared.
            sum = Sum{};
            for (int j = 0; j < ns_; ++j) {
                // The scatters on the fixed reels plus those this class of stops shows: 2 so far
                // and 1 here are judged as 3.
                const int count = in.scatter[static_cast<std::size_t>(j)] +
                                  classScatter_[c * static_cast<std::size_t>(ns_) + static_cast<std::size_t>(j)];
                const Outcome& o = scatOutcome_[static_cast<std::size_t>(j * (maxCount_ + 1) + count)];
                if (!o.hit) continue;
                sum.coins += o.coins;
                sum.freeSpins += o.freeSpins;
                sum.bonuses += o.bonuses;
                ++sum.hits;
                sum.custom |= o.custom != 0;
                const Id symbol = m_.scatters[static_cast<std::size_t>(j)];
                // Every stop of the class ends with this same scatter result, so the statistics
                // take it times the size of the class.
                f_.symbolCoins[symbol][static_cast<std::size_t>(Slot(count))] +=
                    static_cast<std::int64_t>(classCount_[c]) * o.coins;
                f_.symbolHits[symbol][static_cast<std::size_t>(Slot(count))] += classCount_[c];
            }
        }
        // Line results can no longer change here, so one Close for each scatter class replaces the
        // loop over all stops.
        if (active == 0) {
            // Nothing left on the lines: the stops differ only by class.
            for (std::size_t c = 0; c < classes; ++c) {
                const Sum& sc = classOutcome_[c];
                const std::uint64_t k = classCount_[c];
                Close(in.coins + sc.coins, in.freeSpins + sc.freeSpins, in.bonuses + sc.bonuses, in.hits + sc.hits,
                      in.custom || sc.custom, k);
            }
            return;
        }
        const Id* win = win_[static_cast<std::size_t>(r)].data();
        const Outcome* lineOut = lineOutcome_.data();
        // The maximum starts from the figure so far and is written back by assignment below; the
        // other locals start at zero and are added.
        std::int64_t sum = 0, maxWin = f_.maxWin, freeSpins = 0, bonuses = 0;
        RtpUInt128 squares = 0;
        std::uint64_t hits = 0, hitSpins = 0, coinSpins = 0, freeSpinSpins = 0, bonusSpins = 0, customSpins = 0;
        for (int p = 0; p < L_; ++p) {
            const Id* cells = win + p * rows_;
            std::int64_t coins = in.coins, fs = in.freeSpins, bo = in.bonuses;
            std::uint32_t h = in.hits;
            bool custom = in.custom;
            for (int i = 0; i < active; ++i) {
                const Id cell = cells[leafRow_[static_cast<std::size_t>(i)]];
                const Id ruler = r == 0 ? cell : leafRuler_[static_cast<std::size_t>(i)];
                const Id after = next[static_cast<std::size_t>(cell) * n + ruler];
                const bool broken = after == CompiledMachine::kBroken;
                // A chain broken here pays its former ruler for r cells, and one that holds pays
                // its ruler for all R_. With cherries on the first four of five reels, a fifth
                // cherry pays five and a stranger pays four.
                const Id symbol = broken ? ruler : after;
                const int chains = broken ? r : R_;
                const Outcome& o =
                    lineOut[static_cast<std::size_t>(symbol) * stride + static_cast<std::size_t>(chains)];
                if (!o.hit) continue;
                coins += o.coins;
                fs += o.freeSpins;
                bo += o.bonuses;
                ++h;
                custom |= o.custom != 0;
                f_.symbolCoins[symbol][static_cast<std::size_t>(Slot(chains))] += o.coins;
                ++f_.symbolHits[symbol][static_cast<std::size_t>(Slot(chains))];
            }
            // The scatter result was worked out once per class above; the stop only looks up its
            // own.
            const Sum& sc = classOutcome_[static_cast<std::size_t>(classOf_[static_cast<std::size_t>(p)])];
            coins += sc.coins;
            fs += sc.freeSpins;
            bo += sc.bonuses;
            h += sc.hits;
            custom |= sc.custom;
            sum += coins;
            // Below 2³² the square fits in 64 bits, so the slower 128-bit multiplication is kept
            // for larger wins.
            const std::uint64_t magnitude = static_cast<std::uint64_t>(coins < 0 ? -coins : coins);
            squares += magnitude < (std::uint64_t{1} << 32) ? RtpUInt128(magnitude * magnitude)
                                                            : RtpUInt128(magnitude) * magnitude;
            maxWin = std::max(maxWin, coins);
            hits += h;
            hitSpins += h != 0;
            coinSpins += coins != 0;
            freeSpinSpins += fs != 0;
            bonusSpins += bo != 0;
            customSpins += custom;
            freeSpins += fs;
            bonuses += bo;
            // Each award product has free spins or bonuses as a factor, so a spin without either
            // would add nothing.
            if (fs != 0 || bo != 0) f_.AddAwardProducts(coins, fs, bo, 1);
        }
        f_.coins += sum;
        f_.coinsSquared += squares;
        f_.maxWin = maxWin;
        f_.hits += hits;
        f_.hitSpins += hitSpins;
        f_.coinSpins += coinSpins;
        f_.freeSpinSpins += freeSpinSpins;
        f_.bonusSpins += bonusSpins;
        f_.customSpins += customSpins;
        f_.freeSpinsAwarded += freeSpins;
        f_.bonusesAwarded += bonuses;
    }

    const CompiledMachine& m_;
    int R_, L_, rows_, ns_ = 0, nl_ = 0, maxCount_ = 0;
    // Indexed by reel and then by stop × rows_ + row, which keeps the cells of one stop next to
    // each other.
    std::vector<std::vector<Id>> win_;
    // Indexed by reel and then by stop × ns_ + scatter: how often that scatter shows in the
    // window.
    std::vector<std::vector<std::int32_t>> scat_;
    std::vector<int> lineRows_;
    std::vector<Outcome> lineOutcome_;
    std::vector<Outcome> scatOutcome_;
    std::vector<std::uint64_t> weight_;
    std::vector<Level> levels_;
    std::vector<int> leafRow_;
    std::vector<Id> leafRuler_;
    // Maps a stop of the last reel to its scatter class; classCount_ holds the number of stops in
    // each class and classScatter_ its counts, ns_ in a row.
    std::vector<int> classOf_;
    std::vector<std::uint64_t> classCount_;
    std::vector<std::int32_t> classScatter_;
    struct Sum {
        std::int64_t coins = 0, freeSpins = 0, bonuses = 0;
        std::uint32_t hits = 0;
        bool custom = false;
    };
    std::vector<Sum> classOutcome_;
    ModeFigures f_;
};

// Every combination judged whole by the simulator's evaluator: the
// alternative line check depends on the window across lines, so results of
// a line cannot be carried down reel by reel.
ModeFigures EnumerateWhole(const CompiledMachine& m, int mode) {
    // Sized by symbol up front, because the callback below indexes these by symbol id.
    ModeFigures f;
    f.symbolCoins.assign(m.symbols.size(), {});
    f.symbolHits.assign(m.symbols.size(), {});
    SpinEvaluator evaluator(m);
    std::vector<int> stops(static_cast<std::size_t>(m.reels), 0);
    const int length = m.stripLength;
    for (bool more = true; more;) {
        std::int64_t coins = 0, freeSpins = 0, bonuses = 0;
        std::uint32_t hits = 0;
        bool custom = false;
        // The callback runs for each win the evaluator reports and gathers this combination's
        // totals, which are added to the figures only after the whole window has been judged.
        evaluator.Evaluate(mode, stops.data(), [&](Id symbol, int chains, const SpinEvaluator::Pay& pay) {
            ++hits;
            const auto slot = static_cast<std::size_t>(Slot(chains));
            ++f.symbolHits[symbol][slot];
            switch (pay.type) {
                case PayType::Normal:
                    coins += pay.amount;
                    f.symbolCoins[symbol][slot] += pay.amount;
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
        ++f.combinations;
        f.coins += coins;
        const auto magnitude = static_cast<RtpUInt128>(coins < 0 ? -coins : coins);
        f.coinsSquared += magnitude * magnitude;
        f.maxWin = std::max(f.maxWin, coins);
        f.hits += hits;
        f.hitSpins += hits != 0;
        f.coinSpins += coins != 0;
        f.freeSpinSpins += freeSpins != 0;
        f.bonusSpins += bonuses != 0;
        f.customSpins += custom;
        f.freeSpinsAwarded += freeSpins;
        f.bonusesAwarded += bonuses;
        f.AddAwardProducts(coins, freeSpins, bonuses, 1);
        // Next combination, the last reel turning fastest.
        more = false;
        // Works like an odometer: on three reels of 20, stops 0, 0, 19 become 0, 1, 0. When the
        // first reel wraps too, more stays false and the count is finished.
        for (int r = m.reels - 1; r >= 0 && !more; --r) {
            if (++stops[static_cast<std::size_t>(r)] < length)
                more = true;
            else
                stops[static_cast<std::size_t>(r)] = 0;
        }
    }
    return f;
}

}  // namespace

// Returns the reason a count is refused, or nothing when it may go ahead. The product is formed in
// double, so a huge machine cannot overflow it.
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

ModeFigures EnumerateMode(const CompiledMachine& machine, int mode) {
    // The walk stores line numbers in 16 bits, and larger ones would wrap round to other lines.
    if (machine.lines.size() > 65535) throw std::runtime_error("too many lines to count");
    ModeFigures figures =
        machine.alternativeLineCheck ? EnumerateWhole(machine, mode) : Enumerator(machine, mode).Run();
    // Neither way of counting sets the cost, so it is filled in here for both.
    figures.costPerSpin = machine.modes[static_cast<std::size_t>(mode)].costPerSpin;
    return figures;
}

namespace {

// A divisor or determinant this close to zero counts as not positive: the awards would then feed
// themselves without end.
constexpr double kEps = 1e-12;

// Whether the free-spin and the bonus mode can be reached from default spins:
// a mode nothing awards cannot make the others endless.
std::array<bool, 2> Reachable(const std::array<double, 3>& q, const std::array<double, 3>& b) {
    // The arrays hold what one spin of the default, free-spin and bonus modes awards, in that
    // order: q in free spins, b in bonuses.
    bool reachF = q[0] > 0, reachB = b[0] > 0;
    // A mode also counts when the other one leads to it: default spins that award only bonuses
    // still reach free spins if bonus spins award them.
    for (int i = 0; i < 2; ++i) {
        reachF |= reachB && q[2] > 0;
        reachB |= reachF && b[1] > 0;
    }
    return {reachF, reachB};
}

// Solves (I - A) v = r for the reachable modes, A = [[aFF, aFB], [aBF, aBB]];
// a finite answer needs A to shrink: both diagonals and the determinant of
// I - A positive.
std::optional<std::array<double, 2>> SolveAwards(std::array<bool, 2> reach, double aFF, double aFB, double aBF,
                                                 double aBB, double rF, double rB) {
    // An unreachable mode gets zero and its coefficients are ignored, so a bonus mode that would
    // feed itself forever does no harm when nothing awards it.
    const auto [reachF, reachB] = reach;
    if (!reachF && !reachB) return std::array<double, 2>{0.0, 0.0};
    if (reachF && !reachB) {
        // With one mode the system is a geometric series: 0.1 spins to start with and 0.5 more
        // from each give 0.1 / 0.5 = 0.2 in all. At one or more per spin the series has no finite
        // sum.
        if (1.0 - aFF <= kEps) return std::nullopt;
        return std::array<double, 2>{rF / (1.0 - aFF), 0.0};
    }
    if (!reachF && reachB) {
        if (1.0 - aBB <= kEps) return std::nullopt;
        return std::array<double, 2>{0.0, rB / (1.0 - aBB)};
    }
    // With both modes in play the two equations are solved by Cramer's rule, dividing by the
    // determinant.
    const double a11 = 1.0 - aFF, a12 = -aFB, a21 = -aBF, a22 = 1.0 - aBB;
    const double det = a11 * a22 - a12 * a21;
    if (a11 <= kEps || a22 <= kEps || det <= kEps) return std::nullopt;
    return std::array<double, 2>{(rF * a22 - a12 * rB) / det, (a11 * rB - a21 * rF) / det};
}

double Mean(RtpInt128 sum, std::uint64_t combinations) {
    return combinations ? double(sum) / double(combinations) : 0.0;
}

// The variance of Z = Σ (coins − rtp × cost) over a default spin and every
// spin it brings. A spin of mode m pays X, awards N free spins and K bonuses;
// each awarded spin starts a cycle of its own, independent of the rest, so
// with Y = X − rtp × c_m, the means μ_m and second moments s_m of a cycle
// from mode m solve the same system as the awards:
//   μ_m = E[Y] + E[N] μ_F + E[K] μ_B
//   s_m = E[Y²] + E[N] (s_F − μ_F²) + E[N²] μ_F² + E[K] (s_B − μ_B²) + E[K²] μ_B²
//         + 2 μ_F E[YN] + 2 μ_B E[YK] + 2 μ_F μ_B E[NK]
// (a sum of N cycles has mean E[N] μ and second moment E[N] var + E[N²] μ²).
std::optional<double> CycleVariance(const std::array<ModeFigures, 3>& modes, double rtp) {
    // Moments for each mode, in the order default, free spin, bonus; their names follow the
    // formula above, with y for Y, n for N and k for K.
    std::array<double, 3> q{}, b{}, y{}, y2{}, n2{}, k2{}, yn{}, yk{}, nk{};
    for (std::size_t m = 0; m < 3; ++m) {
        const ModeFigures& f = modes[m];
        const double c = double(f.costPerSpin), x = f.MeanCoins();
        q[m] = f.FreeSpinsPerSpin();
        b[m] = f.BonusesPerSpin();
        y[m] = x - rtp * c;
        // The square of X − rtp × c multiplied out and averaged term by term, so the stored mean
        // and mean square suffice.
        y2[m] = f.MeanSquare() - 2.0 * rtp * c * x + rtp * rtp * c * c;
        n2[m] = Mean(f.freeSpinsSquared, f.combinations);
        k2[m] = Mean(f.bonusesSquared, f.combinations);
        // The cost is constant within a mode, so E[YN] is E[XN] less rtp × c × E[N]; the bonus
        // line does the same with K.
        yn[m] = Mean(f.coinsTimesFreeSpins, f.combinations) - rtp * c * q[m];
        yk[m] = Mean(f.coinsTimesBonuses, f.combinations) - rtp * c * b[m];
        nk[m] = Mean(f.freeSpinsTimesBonuses, f.combinations);
    }
    const auto reach = Reachable(q, b);
    // The means come first, because the constants of the second-moment system contain their
    // squares and products.
    const auto mean = SolveAwards(reach, q[1], b[1], q[2], b[2], y[1], y[2]);
    if (!mean) return std::nullopt;
    const auto [muF, muB] = *mean;
    std::array<double, 3> a{};
    // Everything in the formula for s_m that does not contain s_F or s_B. The μ_F² parts combine
    // to E[N²] − E[N], and likewise for the bonuses.
    for (std::size_t m = 0; m < 3; ++m)
        a[m] = y2[m] + (n2[m] - q[m]) * muF * muF + (k2[m] - b[m]) * muB * muB + 2.0 * muF * yn[m] + 2.0 * muB * yk[m] +
               2.0 * muF * muB * nk[m];
    const auto second = SolveAwards(reach, q[1], b[1], q[2], b[2], a[1], a[2]);
    if (!second) return std::nullopt;
    // Spins award free spins and bonuses but no default spins, so the default mode stays outside
    // the system and follows from the two solved values.
    const double muD = y[0] + q[0] * muF + b[0] * muB;
    const double sD = a[0] + q[0] * (*second)[0] + b[0] * (*second)[1];
    // Rounding can leave a tiny negative difference, which would make the caller's square root
    // invalid.
    return std::max(0.0, sD - muD * muD);
}

}  // namespace

// Returns the expected free spins and bonus spins that follow one default spin, counting awards
// won during awarded spins, or nothing when they never die out. The coefficients go in transposed
// compared with CycleVariance, since here spins flow into a mode rather than values back out of
// it.
std::optional<std::array<double, 2>> SolveSpinMix(const std::array<double, 3>& q, const std::array<double, 3>& b) {
    // x = (I - A^T)^-1 (q_D, b_D): the spins each mode brings, counted from the default spin.
    const auto x = SolveAwards(Reachable(q, b), q[1], q[2], b[1], b[2], q[0], b[0]);
    if (x && ((*x)[0] < 0 || (*x)[1] < 0)) return std::nullopt;
    return x;
}

CompiledMachine WithLiveWindow(const CompiledMachine& machine) {
    CompiledMachine live = machine;
    // Reversing a strip makes the window read it the other way: with A B C D and three rows, stop
    // 0 shows D C B instead of A B C. Since each stop is counted once, it does not matter which
    // stop shows which window.
    for (auto& mode : live.modes)
        for (auto& strip : mode.strips) std::reverse(strip.begin(), strip.end());
    return live;
}

RtpFigures ExactRtp(const CompiledMachine& machine, RtpWindow window) {
    if (window == RtpWindow::Live) return ExactRtp(WithLiveWindow(machine), RtpWindow::Simulator);
    RtpFigures out;
    for (int m = 0; m < 3; ++m) {
        // Lines and pays are common to the modes, so equal strips give equal figures. The costly
        // count is then copied, and only the cost per spin is taken from the mode itself.
        int same = -1;
        for (int k = 0; k < m; ++k)
            if (machine.modes[static_cast<std::size_t>(k)].strips == machine.modes[static_cast<std::size_t>(m)].strips)
                same = k;
        if (same >= 0) {
            out.modes[static_cast<std::size_t>(m)] = out.modes[static_cast<std::size_t>(same)];
            out.modes[static_cast<std::size_t>(m)].costPerSpin = machine.modes[static_cast<std::size_t>(m)].costPerSpin;
        } else {
            out.modes[static_cast<std::size_t>(m)] = EnumerateMode(machine, m);
        }
    }
    const auto& D = out.modes[0];
    // Odds read as one in so many spins: 8000 combinations with 40 that award free spins give 200.
    // With no such combination the field is left as it was, which also avoids dividing by zero.
    if (D.freeSpinSpins) out.freeSpinOdds = double(D.combinations) / double(D.freeSpinSpins);
    if (D.bonusSpins) out.bonusOdds = double(D.combinations) / double(D.bonusSpins);
    if (D.customSpins) out.customOdds = double(D.combinations) / double(D.customSpins);
    const double meanD = D.MeanCoins();
    // This spread covers the default spin alone, without the spins it awards. The max guards the
    // square root against a negative rounding error.
    out.stdDevCoins = std::sqrt(std::max(0.0, D.MeanSquare() - meanD * meanD));
    if (D.costPerSpin > 0) out.stdDevPerCost = out.stdDevCoins / double(D.costPerSpin);

    std::array<double, 3> q{}, b{};
    for (std::size_t m = 0; m < 3; ++m) {
        q[m] = out.modes[m].FreeSpinsPerSpin();
        b[m] = out.modes[m].BonusesPerSpin();
    }
    const auto mix = SolveSpinMix(q, b);
    // Awards that keep feeding themselves have no finite mix, so the return stays unset and only
    // the figures found so far are given.
    if (!mix) {
        out.endless = true;
        return out;
    }
    out.freeSpinsPerBase = (*mix)[0];
    out.bonusesPerBase = (*mix)[1];
    // The expected make-up of one cycle: a default spin and what it brings. With 0.5 free spins
    // per default spin, mean coins of 9 and 20, and costs of 20 and 0, the coins are 9 + 10 = 19
    // against a cost of 20, a return of 0.95.
    const std::array<double, 3> w{1.0, (*mix)[0], (*mix)[1]};
    double coins = 0, cost = 0, hits = 0, spins = 0;
    for (std::size_t m = 0; m < 3; ++m) {
        coins += w[m] * out.modes[m].MeanCoins();
        cost += w[m] * double(out.modes[m].costPerSpin);
        hits += w[m] * out.modes[m].HitRate();
        spins += w[m];
    }
    // Averaged over spins of every mode in the proportions they occur, so awarded spins count as
    // well as default ones.
    out.overallHitRate = hits / spins;
    // Without a cost there is no ratio to form; the hit rate and odds above still stand.
    if (cost <= 0) return out;
    const double rtp = coins / cost;
    out.rtp = rtp;
    // The measured RTP is a ratio of sums over whole cycles (a default spin
    // and what it brings), which are independent: N spins hold N / spins
    // cycles of mean cost `cost`, so the ratio's spread is √(var × spins / N) / cost.
    const auto variance = CycleVariance(out.modes, rtp);
    if (!variance) return out;
    out.stdDevWithAwards = std::sqrt(*variance);
    if (D.costPerSpin > 0) out.stdDevWithAwardsPerCost = *out.stdDevWithAwards / double(D.costPerSpin);
    out.mixStdDevPerCost = std::sqrt(*variance * spins) / cost;
    return out;
}

std::optional<std::array<double, 2>> RtpInterval(const RtpFigures& figures, std::int64_t spins) {
    // Needs both a return and its spread, which ExactRtp leaves unset for endless or cost-free
    // machines.
    if (!figures.rtp || !figures.mixStdDevPerCost || spins <= 0) return std::nullopt;
    // The 95% range of a normal distribution, which narrows with the square root of the spins: a
    // spread of 10 over 1,000,000 spins gives ±0.0196, so a return of 0.95 is expected between
    // 0.9304 and 0.9696.
    const double half = 1.96 * *figures.mixStdDevPerCost / std::sqrt(double(spins));
    return std::array<double, 2>{*figures.rtp - half, *figures.rtp + half};
}

}  // namespace RavvelFramework
