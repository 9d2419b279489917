#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/scene/routine.h"

namespace Platform {

class Component;
class FrameTime;

// Resumes timed routines and fires delayed calls, once per frame after the
// components' updates. Each belongs to a component and a name; those of a
// destroyed component, or of one whose object is inactive, stop.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    void Start(Component& owner, std::string name, Routine routine);
    void Stop(const Component& owner, std::string_view name);
    void StopAll(const Component& owner);
    bool IsRunning(const Component& owner, std::string_view name) const;

    void Invoke(Component& owner, std::string name, float delay, std::function<void()> call, float repeatRate);
    void CancelInvoke(const Component& owner, std::string_view name);
    void CancelAllInvokes(const Component& owner);
    bool IsInvoking(const Component& owner, std::string_view name) const;

    void Tick(const FrameTime& time);
    std::size_t RoutineCount() const;

    // The clock that waits read when they begin.
    std::int64_t frame() const { return frame_; }
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }

private:
    struct Task {
        Weak<Component> owner;
        const Component* ownerKey;
        std::string name;
        Routine::Handle root;
        bool stopped = false;
        bool running = false;
    };
    struct DelayedCall {
        Weak<Component> owner;
        const Component* ownerKey;
        std::string name;
        std::function<void()> call;
        double due;
        float repeatRate;
        bool cancelled = false;
    };

    void Resume(Task& task, Routine::Handle leaf);
    bool Ready(const Routine::promise_type& wait) const;
    static bool OwnerRunnable(const Weak<Component>& owner);
    void Sweep();

    std::vector<std::unique_ptr<Task>> tasks_;
    std::vector<std::unique_ptr<DelayedCall>> calls_;
    std::int64_t frame_ = 0;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
};

}  // namespace Platform
