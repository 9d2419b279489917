#pragma once

#include <cstdint>
#include <span>

#include <glm/vec4.hpp>

namespace Corvala::Slot {

// A win large against its stake gets its own show: the tier's word over a
// count-up from 0, held for a while once the count has landed.
struct BigWinTier {
    const char* word;
    // The round's total must reach this many stakes.
    int stakes;
    glm::vec4 color;
    // Seconds the count takes to reach a total of this tier.
    float countSeconds;
};

// Every tier, the smallest first.
std::span<const BigWinTier> BigWinTiers();

// The largest tier `win` reaches at `stake`; null below the first, or
// without a stake (nothing was staked, so nothing is large against it).
const BigWinTier* BigWinTierOf(std::int64_t win, std::int64_t stake);

}  // namespace Corvala::Slot
