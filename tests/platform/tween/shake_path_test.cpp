/*
 * Builds shake paths from seeded generators and checks their points and interpolated offsets
 * against the strength, fade and randomness asked for.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/shake_path.h"

using namespace Platform;

namespace {

struct ShakeCase {
    glm::vec3 strength;
    int vibrato;
    float randomness;
    bool fadeOut;
};

TEST(ShakePath, StartsAndEndsAtZeroAndStaysWithinTheStrength) {
    const ShakeCase cases[] = {
        {glm::vec3(6.f), 12, 90.f, true},
        {glm::vec3(6.f, 6.f, 0.f), 10, 90.f, false},
        {glm::vec3(0.f, 3.f, 0.f), 5, 180.f, true},
        {glm::vec3(1.f, 2.f, 3.f), 0, 45.f, true},
    };
    for (const ShakeCase& c : cases) {
        SCOPED_TRACE("vibrato " + std::to_string(c.vibrato));
        Random random(3);
        const ShakePath path(random, c.strength, c.vibrato, c.randomness, c.fadeOut);
        // One zero point at each end plus at least one jolt: vibrato 12 gives 14 points, vibrato 0
        // still gives 3.
        ASSERT_EQ(path.points().size(), static_cast<std::size_t>(std::max(1, c.vibrato) + 2));
        EXPECT_EQ(path(0.f), glm::vec3(0.f));
        EXPECT_EQ(path(1.f), glm::vec3(0.f));
        for (int i = 0; i <= 200; ++i) {
            const glm::vec3 o = path(i / 200.f);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_LE(std::abs(o[axis]), c.strength[axis] + 1e-4f);
                if (c.strength[axis] == 0.f) {
                    EXPECT_EQ(o[axis], 0.f);
                }
            }
        }
        // A path of zeros would pass the bounds above, so some point has to leave the origin.
        float lengthSum = 0.f;
        for (const glm::vec3& p : path.points()) lengthSum += glm::length(p);
        EXPECT_GT(lengthSum, 0.f);
    }
}

TEST(ShakePath, FadeOutShrinksTheJoltsAndWithoutRandomnessTheyAlternate) {
    Random random(11);
    const ShakePath path(random, glm::vec3(4.f, 4.f, 0.f), 6, 0.f, true);
    const auto& p = path.points();
    // Compares jolts only: the loop stops before the final zero point enters a pair, where the dot
    // product would be 0 and the sign check would fail.
    for (std::size_t i = 1; i + 2 < p.size(); ++i) {
        EXPECT_GT(glm::length(p[i]), glm::length(p[i + 1]));
        EXPECT_LT(glm::dot(p[i], p[i + 1]), 0.f);  // each jolt goes back the other way
    }
}

TEST(ShakePath, TheSameSeedDrawsTheSamePath) {
    // Two generators with equal seeds, because a shared one would have moved on after the first
    // path.
    Random a(5), b(5);
    const ShakePath first(a, glm::vec3(2.f), 8, 90.f, true);
    const ShakePath second(b, glm::vec3(2.f), 8, 90.f, true);
    EXPECT_EQ(first.points(), second.points());
}

}  // namespace
