/*
 * Evaluates curves built from keys of time, value, incoming slope and outgoing slope, and checks
 * how AddKey maintains the key list; expected values follow from cubic Hermite interpolation
 * between keys and from the nearest end key's value outside them.
 */
#include <gtest/gtest.h>

#include "platform/tween/animation_curve.h"

using namespace Platform;

namespace {

TEST(AnimationCurve, EvaluatesBetweenAndBeyondItsKeys) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
    const AnimationCurve easeInOut = AnimationCurve::EaseInOut(0, 0, 1, 1);
    const AnimationCurve shifted = AnimationCurve::Linear(1, 10, 3, 20);
    // A hump: up with slope 4, down with slope -4.
    const AnimationCurve hump({{0, 0, 0, 4}, {1, 0, -4, 0}});
    // At 1.5 the last segment gives half of the value 1 plus 0.125 from each of the slopes 1 and
    // -1, which makes 0.75.
    const AnimationCurve three({{0, 0, 1, 1}, {1, 1, 1, 1}, {2, 0, -1, -1}});

    struct Sample {
        // Held by reference, so the curves above must outlive the table.
        const AnimationCurve& curve;
        const char* label;
        float time;
        float expected;
    };
    const Sample cases[] = {
        {linear, "linear", 0.25f, 0.25f},
        {linear, "linear", -1.f, 0.f},
        {linear, "linear", 2.f, 1.f},
        {easeInOut, "easeInOut", 0.5f, 0.5f},
        {easeInOut, "easeInOut", 0.25f, 0.15625f},
        {shifted, "shifted", 2.f, 15.f},
        {shifted, "shifted", 0.f, 10.f},
        {shifted, "shifted", 5.f, 20.f},
        {hump, "hump", 0.5f, 1.f},
        {hump, "hump", 1.f, 0.f},
        {three, "three", 1.f, 1.f},
        {three, "three", 1.5f, 0.75f},
    };
    for (const Sample& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.label << " at " << c.time;
}

TEST(AnimationCurve, KeepsKeysInTimeOrderAndReplacesKeysAtTheSameTime) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(0.5f), 0.f);
    curve.AddKey({1, 5});
    EXPECT_EQ(curve.Evaluate(-3.f), 5.f);  // one key: constant
    curve.AddKey({0, 1});
    curve.AddKey({0.5f, 2});
    // Same time as the first key added, so the value 5 gives way to 3 and the count stays at
    // three.
    curve.AddKey({1, 3});
    ASSERT_EQ(curve.keys().size(), 3u);
    EXPECT_EQ(curve.keys()[0].time, 0.f);
    EXPECT_EQ(curve.keys()[1].time, 0.5f);
    EXPECT_EQ(curve.keys()[2].value, 3.f);
}

}  // namespace
