/*
 * Checks the easing function Evaluate and the conversion between eases and their names. AllEases
 * supplies the eases for rules that hold across the enum, tables pin single values, and Sample
 * reduces a curve to its turning points so that the flash eases can be judged by shape. For those
 * eases the overshoot argument carries the number of flashes and the period argument the envelope
 * power.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/ease.h"
#include "platform/tween/ease_name.h"

using namespace Platform;

namespace {

std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    // Relies on consecutive enumerators with Unset first and InOutFlash last; an ease added
    // outside that span would escape the tests that loop over this list.
    for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutFlash); ++e)
        all.push_back(static_cast<Ease>(e));
    return all;
}

struct Shape {
    float overshoot;
    float period;
};

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    const Shape shapes[] = {{kDefaultOvershoot, kDefaultPeriod}, {0.5f, 0.2f}, {3.f, 0.7f}, {4.f, 2.f}};
    for (Ease e : AllEases())
        for (const Shape& s : shapes) {
            SCOPED_TRACE(std::string(EaseName(e)));
            // Exact equality, so no rounding residue is accepted at the ends, and time outside 0
            // to 1 is held at the nearer end.
            EXPECT_EQ(Evaluate(e, 0.f, s.overshoot, s.period), 0.f);
            EXPECT_EQ(Evaluate(e, 1.f, s.overshoot, s.period), 1.f);
            EXPECT_EQ(Evaluate(e, -0.5f, s.overshoot, s.period), 0.f);
            EXPECT_EQ(Evaluate(e, 1.5f, s.overshoot, s.period), 1.f);
        }
}

TEST(Ease, EveryEaseIsCloseToItsEndsNearThem) {
    for (Ease e : AllEases()) {
        SCOPED_TRACE(std::string(EaseName(e)));
        // Exact ends could hide a jump right beside them; a ten-thousandth inside, the curve may
        // differ by at most 0.02.
        EXPECT_NEAR(Evaluate(e, 1e-4f), 0.f, 0.02f);
        EXPECT_NEAR(Evaluate(e, 1.f - 1e-4f), 1.f, 0.02f);
    }
}

struct KnownValue {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, KnownValues) {
    // Unset behaves as OutQuad: at 0.75 both give 1 - 0.25 * 0.25 = 0.9375. InBounce mirrors
    // OutBounce, so at 0.5 it gives 1 - 0.765625 = 0.234375.
    const KnownValue cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.25f, 0.0625f},    {Ease::OutQuad, 0.75f, 0.9375f},
        {Ease::Unset, 0.75f, 0.9375f},    {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f}, {Ease::InOutSine, 0.5f, 0.5f},     {Ease::OutSine, 1.f / 3.f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},   {Ease::OutCirc, 0.5f, 0.8660254f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f}, {Ease::InBounce, 0.5f, 0.234375f}, {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::Flash, 0.5f, 0.5f},        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const KnownValue& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, BackAndElasticLeaveTheRange) {
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f, 3.f), Evaluate(Ease::OutBack, 0.7f));  // more overshoot
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.7f, 0.f), Evaluate(Ease::OutCubic, 0.7f), 1e-6f);
    bool above = false;
    for (float t = 0.05f; t < 1.f; t += 0.05f) above = above || Evaluate(Ease::OutElastic, t) > 1.f;
    EXPECT_TRUE(above);
}

// Peaks at the end value and dips between them, sampled finely.
struct Extremes {
    std::vector<float> peaks;
    std::vector<float> dips;
};

Extremes Sample(Ease e, float count, float period = kDefaultPeriod) {
    Extremes x;
    const int n = 4000;
    float prev = Evaluate(e, 0.f, count, period);
    float cur = Evaluate(e, 1.f / n, count, period);
    for (int i = 2; i <= n + 1; ++i) {
        // One step past the end the value -1 stands in, so a curve that finishes high has its last
        // sample counted as a peak.
        const float next = i <= n ? Evaluate(e, static_cast<float>(i) / n, count, period) : -1.f;
        // The strict comparison sits on one side only, so a flat top or bottom spread over equal
        // samples is counted once.
        if (cur >= prev && cur > next) x.peaks.push_back(cur);
        if (cur < prev && cur <= next) x.dips.push_back(cur);
        prev = cur;
        cur = next;
    }
    return x;
}

TEST(Ease, FlashReachesTheEndValueAsOftenAsAskedAndFallsBackFully) {
    // A count of 3 means three rises to 1 with two falls to 0 between them; the last rise ends at
    // time 1 and so has no fall after it.
    for (int count : {1, 2, 3, 5}) {
        SCOPED_TRACE(count);
        const Extremes x = Sample(Ease::Flash, static_cast<float>(count));
        ASSERT_EQ(x.peaks.size(), static_cast<std::size_t>(count));
        for (float p : x.peaks) EXPECT_NEAR(p, 1.f, 2e-3f);
        ASSERT_EQ(x.dips.size(), static_cast<std::size_t>(count - 1));
        for (float d : x.dips) EXPECT_NEAR(d, 0.f, 2e-3f);
    }
}

TEST(Ease, OutFlashDecaysInFlashGrowsInOutFlashDoesBoth) {
    const Extremes out = Sample(Ease::OutFlash, 4.f);
    ASSERT_EQ(out.dips.size(), 3u);
    // Dips that climb mean the swings away from the end value are shrinking.
    EXPECT_LT(out.dips[0], out.dips[1]);
    EXPECT_LT(out.dips[1], out.dips[2]);

    const Extremes in = Sample(Ease::InFlash, 4.f);
    ASSERT_EQ(in.peaks.size(), 4u);
    EXPECT_LT(in.peaks[0], in.peaks[1]);
    EXPECT_LT(in.peaks[2], in.peaks[3]);
    EXPECT_NEAR(in.peaks[3], 1.f, 2e-3f);

    const Extremes both = Sample(Ease::InOutFlash, 6.f);
    ASSERT_EQ(both.peaks.size(), 6u);
    EXPECT_LT(both.peaks[0], both.peaks[1]);
    ASSERT_EQ(both.dips.size(), 5u);
    EXPECT_LT(both.dips[3], both.dips[4]);

    // A stronger envelope power decays faster.
    EXPECT_GT(Sample(Ease::OutFlash, 4.f, 3.f).dips[0], out.dips[0]);
}

TEST(EaseName, EveryEaseRoundTripsThroughItsName) {
    for (Ease e : AllEases()) {
        const std::string_view name = EaseName(e);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(EaseFromName(name), e) << name;
    }
}

TEST(EaseName, ParsesTheNamesDataFilesUse) {
    const std::pair<std::string_view, std::optional<Ease>> cases[] = {
        {"OutBack", Ease::OutBack},
        {"InOutFlash", Ease::InOutFlash},
        {"outbounce", Ease::OutBounce},
        {"LINEAR", Ease::Linear},
        {"", std::nullopt},
        {"OutBackwards", std::nullopt},
        {"Out Back", std::nullopt},
    };
    // Case is ignored but the whole text has to match: a known name with extra letters or an inner
    // space yields no ease.
    for (const auto& [text, ease] : cases) EXPECT_EQ(EaseFromName(text), ease) << text;
}

}  // namespace
