#include "engine/generator/exact_rtp.h"

#include <algorithm>
#include <cmath>

// The whole cycle: the modes' counts combined through the free spins and
// bonuses each awards, and the spread of what a player measures.

namespace RavvelFramework {

namespace {

// A divisor or determinant this close to zero counts as not positive: the awards would then feed
// themselves without end.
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
