/*
 * Feeds hand-picked frame lengths to FrameTime and compares its clocks with sums worked out by
 * hand; BeginFrame takes the raw seconds and the getters are read afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/time/frame_clock.h"
#include "platform/time/frame_time.h"

using namespace Platform;

TEST(FrameTime, SanitizesRawDeltas) {
    struct Case {
        double raw;
        float expected;
    };
    const Case cases[] = {
        {1.0 / 60.0, 1.f / 60.f},
        {0.0, 0.f},
        {-0.5, 0.f},
        {std::nan(""), 0.f},
        {std::numeric_limits<double>::infinity(), FrameTime::kMaxDeltaTime},
        {30.0, FrameTime::kMaxDeltaTime},
        {FrameTime::kMaxDeltaTime, FrameTime::kMaxDeltaTime},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(FrameTime::Sanitize(c.raw), c.expected) << c.raw;
}

TEST(FrameTime, GameClockScalesRealClockDoesNot) {
    FrameTime time;
    time.SetTimeScale(2.f);
    time.BeginFrame(0.05);
    // The second delta is cut to 0.1 s, so unscaled time is 0.05 + 0.1 = 0.15 and scaled time
    // twice that, while real time keeps the full 5.05.
    time.BeginFrame(5.0);  // a stall: capped for the game clock only
    EXPECT_FLOAT_EQ(time.deltaTime(), 0.2f);
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(time.time(), 0.3, 1e-6);
    EXPECT_NEAR(time.unscaledTime(), 0.15, 1e-6);
    EXPECT_NEAR(time.realtimeSinceStartup(), 5.05, 1e-6);
    EXPECT_EQ(time.frameCount(), 2);

    // A negative scale is stored as zero, so game time can stop but not run backwards.
    time.SetTimeScale(-1.f);
    EXPECT_EQ(time.timeScale(), 0.f);
}

TEST(FrameTime, FixedStepClockIsExact) {
    FixedStepClock clock(0.0166);
    FrameTime time;
    for (int i = 0; i < 1000; ++i) time.BeginFrame(clock.NextDelta());
    EXPECT_NEAR(time.time(), 16.6, 1e-3);
}
