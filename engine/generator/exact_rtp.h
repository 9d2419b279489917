#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/generator/compiled_machine.h"
#include "engine/generator/symbol_log.h"

namespace RavvelFramework {

__extension__ typedef unsigned __int128 RtpUInt128;
__extension__ typedef __int128 RtpInt128;

// The window a reel shows at rest. The game's reels show strip indexes
// falling downward (top row p, then p − 1, …); the simulator reads them
// rising (p, p + 1, …). The return is the same either way; the largest win,
// the hit rate and the award odds are not.
enum class RtpWindow { Live, Simulator };

// Chains and scatter counts of this length or more share the last slot, as in the report.
inline constexpr int kRtpChainSlots = SymbolLog::maxLoggedChains;

// Exact figures of one mode, summed over every stop combination (L^R), each
// spin paid as the simulator pays it: Normal → coins (units of the bet),
// FreesSpin → free spins, Bonus → bonuses, Custom → nothing but a hit.
// On machines with the alternative line check every combination is judged
// whole, which is slower (see WhyNotCountable).
struct ModeFigures {
    std::uint64_t combinations = 0;
    std::int64_t costPerSpin = 0;
    std::int64_t coins = 0;       // sum over combinations
    RtpUInt128 coinsSquared = 0;  // sum of the per-spin totals squared
    std::uint64_t hitSpins = 0;   // spins with any hit, Custom included
    std::uint64_t hits = 0;       // hits counted one per line or scatter
    std::uint64_t coinSpins = 0;  // spins that pay coins
    std::uint64_t freeSpinSpins = 0;
    std::uint64_t bonusSpins = 0;
    std::uint64_t customSpins = 0;  // spins with a Custom-paid hit
    std::int64_t freeSpinsAwarded = 0;
    std::int64_t bonusesAwarded = 0;
    std::int64_t maxWin = 0;
    // Sums over combinations of the per-spin products of coins, free spins
    // and bonuses, for the spread of a spin together with what it awards.
    RtpInt128 coinsTimesFreeSpins = 0, coinsTimesBonuses = 0;
    RtpInt128 freeSpinsSquared = 0, bonusesSquared = 0, freeSpinsTimesBonuses = 0;
    // [symbol id][chain slot]
    std::vector<std::array<std::int64_t, kRtpChainSlots>> symbolCoins;
    std::vector<std::array<std::uint64_t, kRtpChainSlots>> symbolHits;

    double MeanCoins() const { return combinations ? double(coins) / double(combinations) : 0.0; }
    double MeanSquare() const { return combinations ? double(coinsSquared) / double(combinations) : 0.0; }
    double HitRate() const { return combinations ? double(hitSpins) / double(combinations) : 0.0; }
    double FreeSpinsPerSpin() const { return combinations ? double(freeSpinsAwarded) / double(combinations) : 0.0; }
    double BonusesPerSpin() const { return combinations ? double(bonusesAwarded) / double(combinations) : 0.0; }

    // `count` combinations whose spins each paid `coins` and awarded `freeSpins` and `bonuses`.
    void AddAwardProducts(std::int64_t coins, std::int64_t freeSpins, std::int64_t bonuses, std::uint64_t count) {
        if (freeSpins == 0 && bonuses == 0) return;
        const auto times = static_cast<RtpInt128>(count);
        coinsTimesFreeSpins += times * coins * freeSpins;
        coinsTimesBonuses += times * coins * bonuses;
        freeSpinsSquared += times * freeSpins * freeSpins;
        bonusesSquared += times * bonuses * bonuses;
        freeSpinsTimesBonuses += times * freeSpins * bonuses;
    }
};

struct RtpFigures {
    std::array<ModeFigures, 3> modes;  // CompiledMachine::kDefault, kFreeSpin, kBonus
    // Expected free-spin and bonus spins per default spin; empty when the
    // retriggers never end on average.
    std::optional<double> freeSpinsPerBase;
    std::optional<double> bonusesPerBase;
    bool endless = false;
    // Empty when endless or when the spin mix costs nothing.
    std::optional<double> rtp;
    std::optional<double> overallHitRate;
    // Per default spin, in coins and in units of the default spin's cost.
    double stdDevCoins = 0;
    std::optional<double> stdDevPerCost;
    // Std-dev of coins − rtp × cost over a default spin together with the
    // free spins and bonuses it brings, retriggers included (when those
    // spins cost nothing: of the coins they all pay), and that over the cost.
    std::optional<double> stdDevWithAwards;
    std::optional<double> stdDevWithAwardsPerCost;
    // What one spin of the mix adds to the spread of the measured RTP, in
    // units of cost: the interval of N spins is rtp ± 1.96 × this / √N.
    std::optional<double> mixStdDevPerCost;
    std::optional<double> freeSpinOdds;  // 1 in X default spins
    std::optional<double> bonusOdds;
    std::optional<double> customOdds;
};

// Why counting every combination of `machine` would take too long, or
// nothing when it can be counted.
std::optional<std::string> WhyNotCountable(const CompiledMachine& machine);

// Figures of one mode of `machine`.
ModeFigures EnumerateMode(const CompiledMachine& machine, int mode);

// `machine` with every strip turned round: its simulator's window at stop q
// is the live window whose top row shows strip index L − 1 − q, so counting
// it counts what the game shows.
CompiledMachine WithLiveWindow(const CompiledMachine& machine);

// Whole-cycle figures of all three modes, combined through the free-spin and
// bonus award rates, over the windows `window` shows. Modes with identical
// strips are counted once.
RtpFigures ExactRtp(const CompiledMachine& machine, RtpWindow window = RtpWindow::Simulator);

// The free spins and bonus spins one default spin brings, x_F and x_B:
// solves x_F = q_D + x_F q_F + x_B q_B, x_B = b_D + x_F b_F + x_B b_B for the
// modes that can be reached, where q are `freeSpinRates` and b `bonusRates`,
// the free spins and bonuses awarded per spin of each mode (default, free
// spin, bonus). Empty when the awards never run out.
std::optional<std::array<double, 2>> SolveSpinMix(const std::array<double, 3>& freeSpinRates,
                                                  const std::array<double, 3>& bonusRates);

// The approximate 95% range [low, high] of the RTP measured over `spins`
// simulated spins (normal approximation, from mixStdDevPerCost).
std::optional<std::array<double, 2>> RtpInterval(const RtpFigures& figures, std::int64_t spins);

}  // namespace RavvelFramework
