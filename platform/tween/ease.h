#pragma once

namespace Platform {

// Named easing curves: each maps the time fraction t in 0..1 to a progress
// fraction that starts at 0 and ends at 1 (and may leave 0..1 in between).
//
// The flash curves blink between the start value (0) and the end value (1).
// Their overshoot argument is the number of flashes n (rounded, at least 1):
// the value reaches the end value n times and falls back n - 1 times, ending
// on the end value. Their period argument p is the power of the envelope
// (p <= 0 means 1, a straight envelope):
//   Flash       steady: every fall goes back to the start value.
//   InFlash     growing: the peaks rise from the start value towards the end
//               value as t^p, so the flashes build up.
//   OutFlash    decaying: the falls shrink as (1 - t)^p, so the flashes die
//               out on the end value.
//   InOutFlash  growing over the first half, decaying over the second.
enum class Ease {
    Unset,  // the default easing, OutQuad
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Back: how far the curve overshoots. Elastic: the amplitude. Flash: the count.
inline constexpr float kDefaultOvershoot = 1.70158f;
// Elastic: the period as a fraction of the duration (0 picks 0.3, or 0.45 for
// InOutElastic). Flash: the envelope power.
inline constexpr float kDefaultPeriod = 0.f;

// Exactly 0 for t <= 0 and exactly 1 for t >= 1, for every ease.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = kDefaultPeriod);

}  // namespace Platform
