/*
 * Wraps a copy of the curve, so the caller's may be destroyed.
 */
#include "platform/tween/easing.h"

namespace Platform {

Easing::Easing(const AnimationCurve& curve) : custom_([curve](float t) { return curve.Evaluate(t); }) {}

}  // namespace Platform
