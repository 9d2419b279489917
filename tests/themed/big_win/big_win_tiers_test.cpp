#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "themed/big_win/big_win_tiers.h"

namespace {

using Corvala::Slot::BigWinTierOf;

// Each threshold and the coin on either side of it, at the default stake (20
// lines at 1) and at a larger one; "" is no tier (a small win).
TEST(BigWinTiers, ARoundReachesTheTierOfItsStakes) {
    const struct {
        std::int64_t win;
        std::int64_t stake;
        const char* word;
    } cases[] = {
        {0, 20, ""},
        {3 * 5, 20, ""},  // three cherries on a line: a small win
        {199, 20, ""},
        {200, 20, "BIG WIN"},
        {499, 20, "BIG WIN"},
        {500, 20, "MEGA WIN"},
        {999, 20, "MEGA WIN"},
        {1000, 20, "EPIC WIN"},
        {2822, 20, "EPIC WIN"},  // the largest default win
        {99'999, 10'000, ""},
        {100'000, 10'000, "BIG WIN"},
        {250'000, 10'000, "MEGA WIN"},
        {500'000, 10'000, "EPIC WIN"},
        {std::numeric_limits<int>::max(), 1, "EPIC WIN"},
        // Past what an int holds: ten stakes of a huge stake are no wrap into a tier.
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), ""},
        // Nothing staked (a free spin measured as nothing): nothing is large against it.
        {1000, 0, ""},
        {1000, -20, ""},
    };
    for (const auto& c : cases) {
        const auto* tier = BigWinTierOf(c.win, c.stake);
        EXPECT_EQ(std::string(tier ? tier->word : ""), c.word) << c.win << " on " << c.stake;
    }
}

TEST(BigWinTiers, EachTierTakesLongerToCountThanTheOneBelow) {
    const auto tiers = Corvala::Slot::BigWinTiers();
    ASSERT_EQ(tiers.size(), 3u);
    for (std::size_t i = 1; i < tiers.size(); ++i) {
        EXPECT_GT(tiers[i].stakes, tiers[i - 1].stakes) << tiers[i].word;
        EXPECT_GT(tiers[i].countSeconds, tiers[i - 1].countSeconds) << tiers[i].word;
    }
}

}  // namespace
