#pragma once

#include <cstdint>

namespace Platform {

// The frame's view of time. A raw frame delta that is negative or not a
// number counts as 0, and one longer than kMaxDeltaTime counts as
// kMaxDeltaTime: one stalled frame (a debugger, a suspended app) cannot throw
// a round's motion past its limits. The game clock runs that capped delta
// times timeScale; real time is the uncapped wall time since start-up.
class FrameTime {
public:
    static constexpr float kMaxDeltaTime = 0.1f;

    // Starts the next frame with the raw delta measured since the last one.
    void BeginFrame(double rawDeltaSeconds);
    static double Sanitize(double rawDeltaSeconds);

    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    std::int64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale);  // negative or NaN: 0
    // Frames per second the loop aims for when not synced to the display; -1: as fast as it can.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    float deltaTime_ = 0.f;
    float unscaledDeltaTime_ = 0.f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    std::int64_t frameCount_ = 0;
    float timeScale_ = 1.f;
    int targetFrameRate_ = 60;
};

}  // namespace Platform
