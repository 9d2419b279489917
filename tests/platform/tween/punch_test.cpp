/*
 * Samples PunchOffset over its unit of time and reduces each offset to a signed fraction of the
 * punch, from which the number, size and direction of the swings can be read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/punch.h"

using namespace Platform;

namespace {

struct PunchCase {
    int vibrato;
    float elasticity;
    int expectedSignChanges;
};

TEST(PunchOffset, SwingsAlongThePunchAndDiesAwayToNothing) {
    const glm::vec3 punch(2.f, 0.f, -1.f);
    // With elasticity above zero, vibrato 10 crosses zero 2 * 10 - 1 = 19 times; vibrato 0 or
    // elasticity 0 gives no crossing.
    const PunchCase cases[] = {{10, 1.f, 19}, {2, 1.f, 3}, {0, 1.f, 0}, {3, 0.f, 0}, {3, 5.f, 5}};
    for (const PunchCase& c : cases) {
        SCOPED_TRACE("vibrato " + std::to_string(c.vibrato) + " elasticity " + std::to_string(c.elasticity));
        EXPECT_EQ(PunchOffset(punch, 0.f, c.vibrato, c.elasticity), glm::vec3(0.f));
        EXPECT_EQ(PunchOffset(punch, 1.f, c.vibrato, c.elasticity), glm::vec3(0.f));
        int signChanges = 0;
        float previous = 0.f, largest = 0.f, mostNegative = 0.f;
        for (int i = 1; i < 1000; ++i) {
            const glm::vec3 o = PunchOffset(punch, i / 1000.f, c.vibrato, c.elasticity);
            // Always along the punch.
            EXPECT_NEAR(o.y, 0.f, 1e-6f);
            EXPECT_NEAR(o.z, -o.x / 2.f, 1e-5f);
            const float along = o.x / 2.f;
            if (along * previous < 0.f) ++signChanges;
            // Zero samples are skipped, so a crossing that lands exactly on a sample still counts
            // once.
            if (along != 0.f) previous = along;
            largest = std::max(largest, along);
            mostNegative = std::min(mostNegative, along);
        }
        EXPECT_EQ(signChanges, c.expectedSignChanges);
        EXPECT_GT(largest, 0.45f);  // the first swing comes near the full punch
        EXPECT_LE(largest, 1.f);
        if (c.elasticity <= 0.f) {
            EXPECT_EQ(mostNegative, 0.f);
        }
    }
}

TEST(PunchOffset, ElasticityScalesTheSwingsPastTheStart) {
    const glm::vec3 punch(1.f, 0.f, 0.f);
    const float t = 0.075f;  // inside the first swing back with vibrato 10
    const float full = PunchOffset(punch, t, 10, 1.f).x;
    // The next check has meaning only in a backward swing, the part that elasticity scales.
    ASSERT_LT(full, 0.f);
    EXPECT_FLOAT_EQ(PunchOffset(punch, t, 10, 0.5f).x, full * 0.5f);
}

}  // namespace
