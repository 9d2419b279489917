#include "engine/generator/exact_rtp.h"

#include "engine/generator/spin_evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace RavvelFramework {

namespace {

using Id = CompiledMachine::Id;

struct Outcome {
    std::int32_t coins = 0;
    std::int32_t freeSpins = 0;
    std::int32_t bonuses = 0;
    std::uint8_t hit = 0;
    std::uint8_t custom = 0;
};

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

int Slot(int chains) { return std::min(chains, kRtpChainSlots - 1); }

// Walks the stop combinations reel by reel. A line whose chain breaks on
// reel r has its result fixed for every later reel, so each level keeps only
// the lines still running and the sums of those already decided; the last
// reel is a flat loop over its stops.
class Enumerator {
public:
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
                    const Id id = strip[static_cast<std::size_t>((stop + row) % length_)];
                    window[static_cast<std::size_t>(stop * rows_ + row)] = id;
                    for (int scatter = 0; scatter < scatterCount_; ++scatter)
                        if (machine.scatters[static_cast<std::size_t>(scatter)] == id)
                            ++shown[static_cast<std::size_t>(stop * scatterCount_ + scatter)];
                }
        }
        for (const auto& line : machine.lines)
            if (line.valid)
                for (int reel = 0; reel < reels_; ++reel)
                    lineRows_.push_back(line.rows[static_cast<std::size_t>(reel)]);
        lineCount_ = static_cast<int>(lineRows_.size()) / reels_;

        const std::size_t symbolCount = machine.symbols.size();
        lineOutcome_.resize(symbolCount * static_cast<std::size_t>(reels_ + 1));
        for (std::size_t symbol = 0; symbol < symbolCount; ++symbol)
            for (int chains = 0; chains <= reels_; ++chains)
                lineOutcome_[symbol * static_cast<std::size_t>(reels_ + 1) + static_cast<std::size_t>(chains)] =
                    Pay(machine.symbols[symbol], chains);
        maxScatterCount_ = reels_ * rows_;
        scatOutcome_.resize(static_cast<std::size_t>(scatterCount_ * (maxScatterCount_ + 1)));
        for (int scatter = 0; scatter < scatterCount_; ++scatter)
            for (int chains = 0; chains <= maxScatterCount_; ++chains)
                scatOutcome_[static_cast<std::size_t>(scatter * (maxScatterCount_ + 1) + chains)] =
                    Pay(machine.symbols[machine.scatters[static_cast<std::size_t>(scatter)]], chains);

        combinationsPerStop_.assign(static_cast<std::size_t>(reels_), 1);
        for (int reel = reels_ - 2; reel >= 0; --reel)
            combinationsPerStop_[static_cast<std::size_t>(reel)] =
                combinationsPerStop_[static_cast<std::size_t>(reel + 1)] * static_cast<std::uint64_t>(length_);

        levels_.resize(static_cast<std::size_t>(reels_ + 1));
        for (auto& level : levels_) {
            level.line.resize(static_cast<std::size_t>(lineCount_));
            level.ruler.resize(static_cast<std::size_t>(lineCount_));
            level.scatter.assign(static_cast<std::size_t>(std::max(scatterCount_, 1)), 0);
        }
        // The level before the first reel: every line running, no ruler yet.
        Level& start = levels_[0];
        start.count = lineCount_;
        for (int i = 0; i < lineCount_; ++i) start.line[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);

        leafRow_.resize(static_cast<std::size_t>(lineCount_));
        leafRuler_.resize(static_cast<std::size_t>(lineCount_));
        // Stops of the last reel grouped by the scatters they show: most
        // show none, so a combination's scatter result is one of a few.
        {
            const auto& shown = scattersShown_[static_cast<std::size_t>(reels_ - 1)];
            std::vector<std::vector<std::int32_t>> seen;
            for (int stop = 0; stop < length_; ++stop) {
                std::vector<std::int32_t> key(shown.begin() + stop * scatterCount_,
                                              shown.begin() + (stop + 1) * scatterCount_);
                auto it = std::find(seen.begin(), seen.end(), key);
                if (it == seen.end()) {
                    seen.push_back(key);
                    it = seen.end() - 1;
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

    ModeFigures Run() {
        figures_.combinations = 1;
        for (int reel = 0; reel < reels_; ++reel) figures_.combinations *= static_cast<std::uint64_t>(length_);
        Descend(0);
        return figures_;
    }

private:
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
                const Id ruler = reel == 0 ? cell : in.ruler[static_cast<std::size_t>(i)];
                const Id after = next[static_cast<std::size_t>(cell) * symbolCount + ruler];
                if (after == CompiledMachine::kBroken) {
                    // A chain as long as the reels before this one, decided now for every later stop.
                    const Outcome& outcome =
                        lineOut[static_cast<std::size_t>(ruler) * stride + static_cast<std::size_t>(reel)];
                    if (outcome.hit) Book(outcome, ruler, reel, weight, out);
                } else {
                    out.line[static_cast<std::size_t>(out.count)] = line;
                    out.ruler[static_cast<std::size_t>(out.count)] = after;
                    ++out.count;
                }
            }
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
        const auto times = static_cast<std::int64_t>(combinations);
        figures_.coins += times * coins;
        const auto magnitude = static_cast<RtpUInt128>(coins < 0 ? -coins : coins);
        figures_.coinsSquared += magnitude * magnitude * combinations;
        figures_.maxWin = std::max(figures_.maxWin, coins);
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
            leafRow_[static_cast<std::size_t>(i)] =
                lineRows_[static_cast<std::size_t>(line) * static_cast<std::size_t>(reels_) +
                          static_cast<std::size_t>(reel)];
            leafRuler_[static_cast<std::size_t>(i)] =
                reel == 0 ? CompiledMachine::kBroken : in.ruler[static_cast<std::size_t>(i)];
        }
        // Each scatter class's result on top of this node's counts, booked
        // once for all the stops of the class.
        const std::size_t classes = classCount_.size();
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
                figures_.symbolCoins[symbol][static_cast<std::size_t>(Slot(chains))] += outcome.coins;
                ++figures_.symbolHits[symbol][static_cast<std::size_t>(Slot(chains))];
            }
            const Sum& classSum = classOutcome_[static_cast<std::size_t>(classOf_[static_cast<std::size_t>(stop)])];
            coins += classSum.coins;
            freeSpins += classSum.freeSpins;
            bonuses += classSum.bonuses;
            spinHits += classSum.hits;
            custom |= classSum.custom;
            allCoins += coins;
            const std::uint64_t magnitude = static_cast<std::uint64_t>(coins < 0 ? -coins : coins);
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

    const CompiledMachine& machine_;
    int reels_, length_, rows_, scatterCount_ = 0, lineCount_ = 0, maxScatterCount_ = 0;
    std::vector<std::vector<Id>> windows_;
    std::vector<std::vector<std::int32_t>> scattersShown_;
    std::vector<int> lineRows_;
    std::vector<Outcome> lineOutcome_;
    std::vector<Outcome> scatOutcome_;
    std::vector<std::uint64_t> combinationsPerStop_;
    std::vector<Level> levels_;
    std::vector<int> leafRow_;
    std::vector<Id> leafRuler_;
    std::vector<int> classOf_;
    std::vector<std::uint64_t> classCount_;
    std::vector<std::int32_t> classScatter_;
    struct Sum {
        std::int64_t coins = 0, freeSpins = 0, bonuses = 0;
        std::uint32_t hits = 0;
        bool custom = false;
    };
    std::vector<Sum> classOutcome_;
    ModeFigures figures_;
};

// Every combination judged whole by the simulator's evaluator: the
// alternative line check depends on the window across lines, so results of
// a line cannot be carried down reel by reel.
ModeFigures EnumerateWhole(const CompiledMachine& machine, int mode) {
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
    if (machine.lines.size() > 65535) throw std::runtime_error("too many lines to count");
    ModeFigures figures =
        machine.alternativeLineCheck ? EnumerateWhole(machine, mode) : Enumerator(machine, mode).Run();
    figures.costPerSpin = machine.modes[static_cast<std::size_t>(mode)].costPerSpin;
    return figures;
}

namespace {

constexpr double kEps = 1e-12;

// Whether the free-spin and the bonus mode can be reached from default spins:
// a mode nothing awards cannot make the others endless.
std::array<bool, 2> Reachable(const std::array<double, 3>& freeSpinRates, const std::array<double, 3>& bonusRates) {
    bool reachF = freeSpinRates[0] > 0, reachB = bonusRates[0] > 0;
    for (int round = 0; round < 2; ++round) {
        reachF |= reachB && freeSpinRates[2] > 0;
        reachB |= reachF && bonusRates[1] > 0;
    }
    return {reachF, reachB};
}

// Solves (I - A) v = r for the reachable modes, A = [[aFF, aFB], [aBF, aBB]];
// a finite answer needs A to shrink: both diagonals and the determinant of
// I - A positive.
std::optional<std::array<double, 2>> SolveAwards(std::array<bool, 2> reach, double aFF, double aFB, double aBF,
                                                 double aBB, double rF, double rB) {
    const auto [reachF, reachB] = reach;
    if (!reachF && !reachB) return std::array<double, 2>{0.0, 0.0};
    if (reachF && !reachB) {
        if (1.0 - aFF <= kEps) return std::nullopt;
        return std::array<double, 2>{rF / (1.0 - aFF), 0.0};
    }
    if (!reachF && reachB) {
        if (1.0 - aBB <= kEps) return std::nullopt;
        return std::array<double, 2>{0.0, rB / (1.0 - aBB)};
    }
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
// Below, per mode: net is E[Y], freeSpins E[N], bonuses E[K], netSquared
// E[Y²], netTimesFreeSpins E[YN], and so on; secondRhs is the right-hand
// side of the second moments' system.
std::optional<double> CycleVariance(const std::array<ModeFigures, 3>& modes, double rtp) {
    std::array<double, 3> freeSpins{}, bonuses{}, net{}, netSquared{}, freeSpinsSquared{}, bonusesSquared{},
        netTimesFreeSpins{}, netTimesBonuses{}, freeSpinsTimesBonuses{};
    for (std::size_t mode = 0; mode < 3; ++mode) {
        const ModeFigures& figures = modes[mode];
        const double cost = double(figures.costPerSpin), meanCoins = figures.MeanCoins();
        freeSpins[mode] = figures.FreeSpinsPerSpin();
        bonuses[mode] = figures.BonusesPerSpin();
        net[mode] = meanCoins - rtp * cost;
        netSquared[mode] = figures.MeanSquare() - 2.0 * rtp * cost * meanCoins + rtp * rtp * cost * cost;
        freeSpinsSquared[mode] = Mean(figures.freeSpinsSquared, figures.combinations);
        bonusesSquared[mode] = Mean(figures.bonusesSquared, figures.combinations);
        netTimesFreeSpins[mode] =
            Mean(figures.coinsTimesFreeSpins, figures.combinations) - rtp * cost * freeSpins[mode];
        netTimesBonuses[mode] = Mean(figures.coinsTimesBonuses, figures.combinations) - rtp * cost * bonuses[mode];
        freeSpinsTimesBonuses[mode] = Mean(figures.freeSpinsTimesBonuses, figures.combinations);
    }
    const auto reach = Reachable(freeSpins, bonuses);
    const auto mean = SolveAwards(reach, freeSpins[1], bonuses[1], freeSpins[2], bonuses[2], net[1], net[2]);
    if (!mean) return std::nullopt;
    const auto [muF, muB] = *mean;
    std::array<double, 3> secondRhs{};
    for (std::size_t mode = 0; mode < 3; ++mode)
        secondRhs[mode] = netSquared[mode] + (freeSpinsSquared[mode] - freeSpins[mode]) * muF * muF +
                          (bonusesSquared[mode] - bonuses[mode]) * muB * muB + 2.0 * muF * netTimesFreeSpins[mode] +
                          2.0 * muB * netTimesBonuses[mode] + 2.0 * muF * muB * freeSpinsTimesBonuses[mode];
    const auto second =
        SolveAwards(reach, freeSpins[1], bonuses[1], freeSpins[2], bonuses[2], secondRhs[1], secondRhs[2]);
    if (!second) return std::nullopt;
    const double muD = net[0] + freeSpins[0] * muF + bonuses[0] * muB;
    const double secondD = secondRhs[0] + freeSpins[0] * (*second)[0] + bonuses[0] * (*second)[1];
    return std::max(0.0, secondD - muD * muD);
}

}  // namespace

std::optional<std::array<double, 2>> SolveSpinMix(const std::array<double, 3>& freeSpinRates,
                                                  const std::array<double, 3>& bonusRates) {
    // spins = (I - A^T)^-1 (q_D, b_D): the spins each mode brings, counted from the default spin.
    const auto spins = SolveAwards(Reachable(freeSpinRates, bonusRates), freeSpinRates[1], freeSpinRates[2],
                                   bonusRates[1], bonusRates[2], freeSpinRates[0], bonusRates[0]);
    if (spins && ((*spins)[0] < 0 || (*spins)[1] < 0)) return std::nullopt;
    return spins;
}

CompiledMachine WithLiveWindow(const CompiledMachine& machine) {
    CompiledMachine live = machine;
    for (auto& mode : live.modes)
        for (auto& strip : mode.strips) std::reverse(strip.begin(), strip.end());
    return live;
}

RtpFigures ExactRtp(const CompiledMachine& machine, RtpWindow window) {
    if (window == RtpWindow::Live) return ExactRtp(WithLiveWindow(machine), RtpWindow::Simulator);
    RtpFigures out;
    for (int mode = 0; mode < 3; ++mode) {
        int same = -1;
        for (int earlier = 0; earlier < mode; ++earlier)
            if (machine.modes[static_cast<std::size_t>(earlier)].strips ==
                machine.modes[static_cast<std::size_t>(mode)].strips)
                same = earlier;
        if (same >= 0) {
            out.modes[static_cast<std::size_t>(mode)] = out.modes[static_cast<std::size_t>(same)];
            out.modes[static_cast<std::size_t>(mode)].costPerSpin =
                machine.modes[static_cast<std::size_t>(mode)].costPerSpin;
        } else {
            out.modes[static_cast<std::size_t>(mode)] = EnumerateMode(machine, mode);
        }
    }
    const auto& base = out.modes[0];
    if (base.freeSpinSpins) out.freeSpinOdds = double(base.combinations) / double(base.freeSpinSpins);
    if (base.bonusSpins) out.bonusOdds = double(base.combinations) / double(base.bonusSpins);
    if (base.customSpins) out.customOdds = double(base.combinations) / double(base.customSpins);
    const double baseMean = base.MeanCoins();
    out.stdDevCoins = std::sqrt(std::max(0.0, base.MeanSquare() - baseMean * baseMean));
    if (base.costPerSpin > 0) out.stdDevPerCost = out.stdDevCoins / double(base.costPerSpin);

    std::array<double, 3> freeSpinRates{}, bonusRates{};
    for (std::size_t mode = 0; mode < 3; ++mode) {
        freeSpinRates[mode] = out.modes[mode].FreeSpinsPerSpin();
        bonusRates[mode] = out.modes[mode].BonusesPerSpin();
    }
    const auto mix = SolveSpinMix(freeSpinRates, bonusRates);
    if (!mix) {
        out.endless = true;
        return out;
    }
    out.freeSpinsPerBase = (*mix)[0];
    out.bonusesPerBase = (*mix)[1];
    const std::array<double, 3> weights{1.0, (*mix)[0], (*mix)[1]};
    double coins = 0, cost = 0, hits = 0, spins = 0;
    for (std::size_t mode = 0; mode < 3; ++mode) {
        coins += weights[mode] * out.modes[mode].MeanCoins();
        cost += weights[mode] * double(out.modes[mode].costPerSpin);
        hits += weights[mode] * out.modes[mode].HitRate();
        spins += weights[mode];
    }
    out.overallHitRate = hits / spins;
    if (cost <= 0) return out;
    const double rtp = coins / cost;
    out.rtp = rtp;
    // The measured RTP is a ratio of sums over whole cycles (a default spin
    // and what it brings), which are independent: N spins hold N / spins
    // cycles of mean cost `cost`, so the ratio's spread is √(var × spins / N) / cost.
    const auto variance = CycleVariance(out.modes, rtp);
    if (!variance) return out;
    out.stdDevWithAwards = std::sqrt(*variance);
    if (base.costPerSpin > 0) out.stdDevWithAwardsPerCost = *out.stdDevWithAwards / double(base.costPerSpin);
    out.mixStdDevPerCost = std::sqrt(*variance * spins) / cost;
    return out;
}

std::optional<std::array<double, 2>> RtpInterval(const RtpFigures& figures, std::int64_t spins) {
    if (!figures.rtp || !figures.mixStdDevPerCost || spins <= 0) return std::nullopt;
    const double half = 1.96 * *figures.mixStdDevPerCost / std::sqrt(double(spins));
    return std::array<double, 2>{*figures.rtp - half, *figures.rtp + half};
}

}  // namespace RavvelFramework
