/*
 * Checks how the reduced motion setting limits flashes, stills shakes and shortens counts. The
 * settings are first tested alone as plain arithmetic, then through real tweens, where the
 * fixture's manager carries the setting and the test counts the blinks that actually appear.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/tween/motion.h"
#include "tween_fixture.h"

namespace Platform::TweenTesting {

namespace {

struct MotionTest : TweenFixture {
    // How often a value tweened over `seconds`, eased by `ease`, reaches its end, sampled at 1 ms.
    int Peaks(float seconds, const std::function<void(Tween&)>& ease) {
        float value = 0.f;
        Tween tween = To<float>([&value] { return value; }, [&value](float v) { value = v; }, 1.f, seconds);
        ease(tween);
        int peaks = 0;
        bool high = false;
        // Two extra frames make up for rounding in the summed steps, so the tween gets past its
        // end. It refers to the local value and must not outlive this call.
        for (int i = 0; i < static_cast<int>(seconds * 1000.f) + 2; ++i) {
            Run(0.001f);
            // Counts only the step up past 0.95, so a peak lasting many samples is counted once.
            if (value > 0.95f && !high) ++peaks;
            high = value > 0.95f;
        }
        return peaks;
    }
    int Peaks(const Easing& easing, float seconds) {
        return Peaks(seconds, [&easing](Tween& t) { t.SetEase(easing); });
    }
};

}  // namespace

TEST(MotionSettings, FlashesStayWithinThreeASecondOnlyWhileReduced) {
    struct Case {
        bool reduced;
        int wanted;
        float seconds;
        int flashes;
    };
    // While reduced, the limit is three a second rounded down: 2.5 s allow 7. The result never
    // drops below one, as 0.2 s, 0 s and a wish for 0 show.
    const Case cases[] = {
        {false, 10, 1.f, 10}, {false, 1, 0.1f, 1}, {true, 10, 1.f, 3}, {true, 10, 2.5f, 7},
        {true, 2, 1.f, 2},    {true, 4, 0.2f, 1},  {true, 5, 0.f, 1},  {true, 0, 1.f, 1},
    };
    for (const Case& c : cases) {
        MotionSettings motion;
        motion.reduced = c.reduced;
        EXPECT_EQ(motion.Flashes(c.wanted, c.seconds), c.flashes) << c.reduced << " " << c.wanted << " " << c.seconds;
    }
}

TEST(MotionSettings, ReducedMotionStillsShakesAndShortensCounts) {
    MotionSettings motion;
    EXPECT_EQ(motion.ShakeStrength(6.f), 6.f);
    EXPECT_EQ(motion.CountTime(1.f), 1.f);
    motion.reduced = true;
    EXPECT_EQ(motion.ShakeStrength(6.f), 0.f);
    EXPECT_LT(motion.CountTime(1.f), 1.f);
    EXPECT_GT(motion.CountTime(1.f), 0.f);
    // Only the flash eases are calmed.
    EXPECT_EQ(motion.Calm(Easing(Ease::OutBack, 1.7f), 0.1f).overshoot(), 1.7f);
    // For a flash ease the overshoot is the number of flashes, so 8 in one second becomes 3 while
    // the period stays 2.
    EXPECT_EQ(motion.Calm(Easing(Ease::InFlash, 8.f, 2.f), 1.f).overshoot(), 3.f);
    EXPECT_EQ(motion.Calm(Easing(Ease::InFlash, 8.f, 2.f), 1.f).period(), 2.f);
}

// The one place every tween goes through: a flash ease set on any tween blinks within the limit.
TEST_F(MotionTest, AFlashEaseOnATweenBlinksNoFasterThanTheLimit) {
    EXPECT_EQ(Peaks(Easing(Ease::Flash, 8.f), 1.f), 8);
    tweens.motion.reduced = true;
    EXPECT_EQ(Motion().reduced, true);
    EXPECT_EQ(Peaks(Easing(Ease::Flash, 8.f), 1.f), 3);
    EXPECT_EQ(Peaks(Easing(Ease::Flash, 8.f), 2.f), 6);
    // Set by name as well.
    EXPECT_EQ(Peaks(1.f, [](Tween& t) { t.SetEase(Ease::Flash, 8.f); }), 3);
}

}  // namespace Platform::TweenTesting
