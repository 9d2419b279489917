#include "platform/time/frame_time.h"

#include <algorithm>
#include <cmath>

namespace Platform {

double FrameTime::Sanitize(double raw) {
    if (!(raw > 0.0)) return 0.0;  // negative, zero and NaN
    return std::min(raw, static_cast<double>(kMaxDeltaTime));
}

void FrameTime::BeginFrame(double rawDeltaSeconds) {
    // The clocks add in double so that fixed steps do not drift.
    const double step = Sanitize(rawDeltaSeconds);
    unscaledDeltaTime_ = static_cast<float>(step);
    deltaTime_ = static_cast<float>(step * timeScale_);
    time_ += step * timeScale_;
    unscaledTime_ += step;
    if (rawDeltaSeconds > 0.0 && std::isfinite(rawDeltaSeconds)) realtime_ += rawDeltaSeconds;
    ++frameCount_;
}

void FrameTime::SetTimeScale(float scale) { timeScale_ = scale > 0.f ? scale : 0.f; }

}  // namespace Platform
