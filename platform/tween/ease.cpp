/*
 * Turns a time fraction into eased progress. Evaluate settles both ends first and then switches on
 * the ease, so the formulas behind it need not hit 0 and 1 exactly. Apart from InOutFlash, the
 * InOut curves join an In half and an Out half, each at double speed and half height, meeting at
 * 0.5. No state is kept between calls: the elastic parameters are worked out afresh each time.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Whole powers by multiplication: std::pow costs more than the rest of a tween's update.
float Power(float x, int n) {
    // Starting from x makes n = 1 return x itself; an n below 1 gives x as well.
    float result = x;
    for (int i = 1; i < n; ++i) result *= x;
    return result;
}
float InPower(float t, int n) { return Power(t, n); }
// The In curve turned round: 1 - In(1 - t). For t = 0.25 and n = 2 that is 1 - 0.5625 = 0.4375.
float OutPower(float t, int n) { return 1.f - Power(1.f - t, n); }
float InOutPower(float t, int n) { return t < 0.5f ? Power(2.f * t, n) / 2.f : 1.f - Power(2.f - 2.f * t, n) / 2.f; }

// Four parabolas of the same steepness. As k is d squared, the first reaches exactly 1 at t = 1 /
// d, and each later one starts and ends at 1.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return k * t * t;
    if (t < 2.f / d) {
        // Centres t on the middle of this bounce, so its lowest point is 0.75. At either edge t is
        // 0.5 / d from the centre, which adds 0.25 and meets the neighbouring piece at 1.
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// The resolved parameters of an elastic swing. Period and phase are in the time units of the curve
// they are given to, and amplitude is at least 1, as asin(1 / amplitude) requires.
struct ElasticShape {
    float amplitude;
    float period;
    float phase;
};

// An amplitude below 1 cannot reach the end value; it is raised to 1.
ElasticShape Elastic(float amplitude, float period, float defaultPeriod) {
    const float p = period > 0.f ? period : defaultPeriod;
    if (amplitude < 1.f) return {1.f, p, p / 4.f};
    // Picks the phase where amplitude times the sine is 1, which makes OutElastic start at 0 and
    // InElastic end at 1. Amplitude 2 gives asin(0.5), a twelfth of the period; amplitude 1 gives
    // the quarter period used above.
    return {amplitude, p, p / (2.f * kPi) * std::asin(1.f / amplitude)};
}

float InElastic(float t, const ElasticShape& e) {
    // u runs from -1 to 0, so the power of two grows from about 0.001 to 1 and the swings build up
    // towards the end.
    const float u = t - 1.f;
    return -(e.amplitude * std::pow(2.f, 10.f * u) * std::sin((u - e.phase) * 2.f * kPi / e.period));
}

float OutElastic(float t, const ElasticShape& e) {
    return e.amplitude * std::pow(2.f, -10.f * t) * std::sin((t - e.phase) * 2.f * kPi / e.period) + 1.f;
}

// Rises to 1 at the half-integers of t * (n - 1/2) and falls to 0 at the
// integers, so it starts at 0 and ends at 1 after n peaks.
float FlashWave(float t, int flashes) {
    // With 2 flashes the phase runs from 0 to 1.5: the wave peaks at t = 1/3, is back at 0 at t =
    // 2/3 and ends on its second peak.
    const float phase = t * (static_cast<float>(flashes) - 0.5f);
    const float f = phase - std::floor(phase);
    return 1.f - std::abs(2.f * f - 1.f);
}

float GrowingFlash(float t, float wave, float power) { return std::pow(t, power) * wave; }
// Shrinks the wave's distance from 1 instead of its height. At t = 0.5 with power 1, a wave of 0
// gives 0.5, so the falls get shallower.
float DecayingFlash(float t, float wave, float power) { return 1.f - std::pow(1.f - t, power) * (1.f - wave); }

float Flash(Ease ease, float t, float count, float period) {
    // The default overshoot of 1.70158 rounds to 2 flashes.
    const int flashes = std::max(1, static_cast<int>(std::lround(count)));
    const float power = period > 0.f ? period : 1.f;
    const float wave = FlashWave(t, flashes);
    switch (ease) {
        case Ease::InFlash:
            return GrowingFlash(t, wave, power);
        case Ease::OutFlash:
            return DecayingFlash(t, wave, power);
        case Ease::InOutFlash:
            // The envelope restarts in each half, but the wave was taken from the whole t, so the
            // flash count covers the full duration. Both envelopes give the plain wave at t = 0.5,
            // so there is no jump.
            return t < 0.5f ? GrowingFlash(2.f * t, wave, power) : DecayingFlash(2.f * t - 1.f, wave, power);
        default:
            return wave;
    }
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot, float period) {
    // Needed for exact ends: InExpo at 0, for instance, would give 2^-10, about 0.001.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kPi / 2.f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.f);
        case Ease::InOutSine:
            return (1.f - std::cos(kPi * t)) / 2.f;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::Unset:
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, 10.f - 20.f * t)) / 2.f;
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                            : (std::sqrt(1.f - (2.f - 2.f * t) * (2.f - 2.f * t)) + 1.f) / 2.f;
        case Ease::InElastic:
            return InElastic(t, Elastic(overshoot, period, 0.3f));
        case Ease::OutElastic:
            return OutElastic(t, Elastic(overshoot, period, 0.3f));
        case Ease::InOutElastic: {
            // The period is measured in the doubled time of each half, so 0.45 spans 0.225 of the
            // whole tween.
            const ElasticShape e = Elastic(overshoot, period, 0.45f);
            return t < 0.5f ? InElastic(2.f * t, e) / 2.f : (OutElastic(2.f * t - 1.f, e) + 1.f) / 2.f;
        }
        case Ease::InBack:
            // Negative until t = overshoot / (overshoot + 1). With the default overshoot that is
            // about 0.63, and the lowest point is about -0.1.
            return t * t * ((overshoot + 1.f) * t - overshoot);
        case Ease::OutBack: {
            const float u = t - 1.f;
            return u * u * ((overshoot + 1.f) * u + overshoot) + 1.f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so a larger overshoot is needed for the same dip:
            // the default becomes about 2.59 and the curve still goes about 0.1 below 0.
            const float s = overshoot * 1.525f;
            const float u = 2.f * t;
            if (u < 1.f) return u * u * ((s + 1.f) * u - s) / 2.f;
            const float v = u - 2.f;
            return (v * v * ((s + 1.f) * v + s) + 2.f) / 2.f;
        }
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return Flash(ease, t, overshoot, period);
    }
    // Reached by a value outside the enum, which is treated as linear.
    return t;
}

}  // namespace Platform
