/*
 * Holds the win tiers and finds the highest one a win reaches, comparing the win with the stake
 * times each tier's threshold.
 */
#include "themed/big_win/big_win_tiers.h"

#include <array>

namespace Corvala::Slot {

namespace {

constexpr std::array<BigWinTier, 3> kTiers{{
    // word, stakes, colour, count seconds
    {"BIG WIN", 10, {1.f, 0.86f, 0.30f, 1.f}, 3.f},
    {"MEGA WIN", 25, {1.f, 0.55f, 0.18f, 1.f}, 4.5f},
    {"EPIC WIN", 50, {1.f, 0.38f, 0.72f, 1.f}, 6.f},
}};

static_assert([] {
    for (std::size_t i = 1; i < kTiers.size(); ++i)
        if (kTiers[i].stakes <= kTiers[i - 1].stakes) return false;
    return true;
}(), "the tiers go from the smallest up");

}  // namespace

std::span<const BigWinTier> BigWinTiers() { return kTiers; }

const BigWinTier* BigWinTierOf(std::int64_t win, std::int64_t stake) {
    if (stake <= 0) return nullptr;
    const BigWinTier* reached = nullptr;
    // Later tiers replace earlier ones, hence the rising order: at a stake of 20, a win of 600
    // passes 200 and 500 but not 1000, which gives MEGA WIN.
    for (const BigWinTier& tier : kTiers)
        if (win >= stake * tier.stakes) reached = &tier;
    return reached;
}

}  // namespace Corvala::Slot
