#pragma once

#include <functional>

#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"

namespace Platform {

// How a tween shapes its time: a named ease with its parameters, or any
// function of the time fraction 0..1 (a curve, for instance). Custom
// functions are taken as they are: their ends need not be 0 and 1.
class Easing {
public:
    Easing() = default;  // the default ease
    Easing(Ease ease, float overshootOrAmplitude = kDefaultOvershoot,
           float period = kDefaultPeriod)  // NOLINT: implicit by design
        : ease_(ease), overshoot_(overshootOrAmplitude), period_(period) {}
    explicit Easing(std::function<float(float)> custom) : custom_(std::move(custom)) {}
    explicit Easing(const AnimationCurve& curve);

    float operator()(float t) const { return custom_ ? custom_(t) : Evaluate(ease_, t, overshoot_, period_); }
    bool IsLinear() const { return !custom_ && ease_ == Ease::Linear; }
    // One of the named flash curves (blinks between its ends).
    bool IsFlash() const {
        return !custom_ && (ease_ == Ease::Flash || ease_ == Ease::InFlash || ease_ == Ease::OutFlash ||
                            ease_ == Ease::InOutFlash);
    }
    // The named ease and its parameters; meaningless for a custom function.
    Ease ease() const { return ease_; }
    float overshoot() const { return overshoot_; }
    float period() const { return period_; }

private:
    Ease ease_ = Ease::Unset;
    float overshoot_ = kDefaultOvershoot;
    float period_ = kDefaultPeriod;
    std::function<float(float)> custom_;
};

}  // namespace Platform
