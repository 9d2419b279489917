/*
 * Pins the seeded number stream and checks that the ranges, bounds and batched draws built on it
 * stay in bounds and evenly spread. Fixed seeds make the statistical checks repeatable: a failure
 * means the numbers or the way they are consumed changed, not bad luck.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/core/random.h"

using namespace Platform;

TEST(Random, SeededStreamIsPinned) {
    // A change here changes every recorded seeded run of the game.
    Random random(42);
    const std::array<std::uint64_t, 3> expected = {1546998764402558742ull, 6990951692964543102ull,
                                                   12544586762248559009ull};
    for (std::uint64_t value : expected) EXPECT_EQ(random.NextU64(), value);
    // Pinned apart from the raw words, because a new mapping from words to ranges would change
    // seeded runs even with the same stream.
    Random ranges(7);
    std::vector<int> ints;
    for (int i = 0; i < 5; ++i) ints.push_back(ranges.Range(0, 20));
    EXPECT_EQ(ints, (std::vector<int>{14, 5, 16, 19, 19}));
}

TEST(Random, IntegerRangesStayInBoundsAndReachEveryValue) {
    struct Case {
        int min, max;
    };
    // The integer maximum is exclusive, so {0, 1} can only give 0. The last case holds just the
    // lowest int, written as a subtraction because 2147483648 does not fit in an int.
    const Case cases[] = {{0, 1}, {0, 3}, {-5, 5}, {10, 13}, {-2147483647 - 1, -2147483647}};
    Random random(3);
    for (const Case& c : cases) {
        std::vector<int> counts(static_cast<std::size_t>(static_cast<long long>(c.max) - c.min), 0);
        for (int i = 0; i < 3000; ++i) {
            const int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++counts[static_cast<std::size_t>(static_cast<long long>(v) - c.min)];
        }
        for (int n : counts) EXPECT_GT(n, 0) << c.min << ".." << c.max;
    }
    // An empty or reversed range gives its minimum, and a zero bound gives 0.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Below(0), 0u);
}

TEST(Random, FullIntRangeDoesNotOverflow) {
    Random random(9);
    bool negative = false, positive = false;
    for (int i = 0; i < 100; ++i) {
        // The width here is 2^32 - 1, too large for an int, so it cannot be computed by
        // subtracting the ends as ints.
        const int v = random.Range(-2147483647 - 1, 2147483647);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, BelowIsUnbiasedForAnAwkwardBound) {
    // 3 * 2^62 makes a plain modulo favour the lowest third by half again.
    const std::uint64_t bound = 3ull << 62;
    Random random(11);
    int low = 0;
    const int draws = 30000;
    // A plain modulo would fold the top quarter of the 64-bit values onto the lowest third, giving
    // about 0.5 here instead of 0.333.
    for (int i = 0; i < draws; ++i) low += random.Below(bound) < (1ull << 62);
    EXPECT_NEAR(low / double(draws), 1.0 / 3.0, 0.02);
}

TEST(Random, BoundsAreBatchedWhileTheirProductFitsInAWord) {
    struct Case {
        std::vector<std::uint64_t> bounds;
        std::vector<std::pair<std::size_t, std::size_t>> batches;  // first, count
    };
    // A batch grows until the next bound would take the product past a word: 2^40 * 2^30 is too
    // large, so 2^30 starts a new batch and 7 joins it. Even 2^32 * 2^32, exactly 2^64, is split.
    // Zero bounds stay in the batch without ending it.
    const std::vector<Case> cases = {
        {{20, 20, 20, 20, 20}, {{0, 5}}},
        {{1ull << 40, 1ull << 30, 7}, {{0, 1}, {1, 2}}},
        {{1ull << 32, 1ull << 32, 2}, {{0, 1}, {1, 2}}},
        {{0, 5, 0, 9}, {{0, 4}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        const BoundBatches draws(c.bounds);
        ASSERT_EQ(draws.batches.size(), c.batches.size());
        for (std::size_t i = 0; i < c.batches.size(); ++i) {
            EXPECT_EQ(draws.batches[i].first, c.batches[i].first);
            EXPECT_EQ(draws.batches[i].count, c.batches[i].second);
        }
    }
}

TEST(Random, BatchedDrawsAreUniformAndOneBoundIsBelow) {
    Random batched(21), single(21);
    const BoundBatches one({1000003});
    for (int i = 0; i < 100; ++i) {
        std::uint64_t v = 0;
        // Both generators share a seed, so equality on every round also shows that a batch of one
        // consumes the stream exactly as Below does.
        batched.BelowEach(one, &v);
        ASSERT_EQ(v, single.Below(1000003));
    }

    // Every pair of two dice turns up about as often; a zero bound gives 0.
    const BoundBatches dice({6, 0, 6});
    std::array<int, 36> pairs{};
    const int draws = 72000;
    for (int i = 0; i < draws; ++i) {
        std::array<int, 3> v{};
        batched.BelowEach(dice, v.data());
        ASSERT_LT(v[0], 6);
        ASSERT_EQ(v[1], 0);
        ASSERT_LT(v[2], 6);
        ++pairs[static_cast<std::size_t>(v[0] * 6 + v[2])];
    }
    // 2000 of each pair are expected with a standard deviation near 44, so 200 leaves ample room
    // for chance.
    for (int n : pairs) EXPECT_NEAR(n, draws / 36, 200);

    // With 3 * 2^60 as the second bound, drawing without the rejection test
    // would favour its lowest third.
    const BoundBatches awkward({3, 3ull << 60});
    int low = 0;
    for (int i = 0; i < 30000; ++i) {
        std::array<std::uint64_t, 2> v{};
        batched.BelowEach(awkward, v.data());
        low += v[1] < (1ull << 60);
    }
    EXPECT_NEAR(low / 30000.0, 1.0 / 3.0, 0.02);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random random(5);
    for (int i = 0; i < 1000; ++i) {
        const float v = random.Range(-1.f, 1.f);
        ASSERT_GE(v, -1.f);
        ASSERT_LE(v, 1.f);
        const double d = random.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}
