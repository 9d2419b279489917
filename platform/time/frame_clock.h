#pragma once

#include <chrono>

namespace Platform {

// Where frame deltas come from: the wall clock for play, a fixed step for
// tests and headless runs (so a run is the same every time and never sleeps).
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Seconds since the previous call (the first call: since construction).
    virtual double NextDelta() = 0;
};

class FixedStepClock final : public FrameClock {
public:
    explicit FixedStepClock(double step) : step_(step) {}
    double NextDelta() override { return step_; }

private:
    double step_;
};

class WallClock final : public FrameClock {
public:
    double NextDelta() override {
        const auto now = std::chrono::steady_clock::now();
        const std::chrono::duration<double> delta = now - last_;
        last_ = now;
        return delta.count();
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace Platform
