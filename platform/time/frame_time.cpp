#include "platform/time/frame_time.h"

#include <cmath>

namespace Platform {

float FrameTime::Sanitize(double raw) {
    if (!(raw > 0.0)) return 0.f;  // negative, zero and NaN
    return raw > kMaxDeltaTime ? kMaxDeltaTime : static_cast<float>(raw);
}

void FrameTime::BeginFrame(double rawDeltaSeconds) {
    unscaledDeltaTime_ = Sanitize(rawDeltaSeconds);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
    if (rawDeltaSeconds > 0.0 && std::isfinite(rawDeltaSeconds)) realtime_ += rawDeltaSeconds;
    ++frameCount_;
}

void FrameTime::SetTimeScale(float scale) { timeScale_ = scale > 0.f ? scale : 0.f; }

}  // namespace Platform
