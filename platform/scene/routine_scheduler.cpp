/*
 * Suspends a coroutine by writing what it waits for into its promise; each Tick then resumes the
 * routines whose wait is over and afterwards runs the delayed calls that are due. Both kinds
 * measure time by the frame number and clocks that Tick copies from FrameTime. Stopping or
 * cancelling only sets a flag, and Sweep frees the entries at the end of Tick, so coroutine frames
 * and list positions stay valid while routines and calls stop one another.
 */
#include "platform/scene/routine_scheduler.h"

#include <algorithm>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/time/frame_time.h"

namespace Platform {

namespace {
// Delays arrive as floats: a due time met within a microsecond counts as met,
// so that 0.1 s of 0.1 s frames is one frame and not two.
constexpr double kDueSlack = 1e-6;
}  // namespace

coro::suspend_always Routine::promise_type::await_transform(WaitFrame) {
    wait = Wait::Frame;
    // The frame number is that of the last Tick: a wait begun after Tick 10 and before Tick 11 is
    // over at Tick 11.
    resumeFrame = scheduler->frame() + 1;
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = Wait::GameTime;
    resumeAt = scheduler->gameTime() + w.seconds;
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitSecondsRealtime w) {
    wait = Wait::RealTime;
    resumeAt = scheduler->realTime() + w.seconds;
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    condition = std::move(w.condition);
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    wait = Wait::While;
    condition = std::move(w.condition);
    return {};
}

RoutineScheduler::~RoutineScheduler() {
    // Destroying a root also frees the routines nested in it, through the promise's destructor.
    for (auto& task : tasks_)
        if (task->root) task->root.destroy();
}

bool RoutineScheduler::OwnerRunnable(const Weak<Component>& owner) {
    Component* c = owner.Get();
    return c && c->gameObject().activeInHierarchy();
}

// Takes the coroutine frame over from the caller, so a refused routine must be destroyed here.
void RoutineScheduler::Start(Component& owner, std::string name, Routine routine) {
    Routine::Handle root = routine.Release();
    if (!root) return;
    if (!OwnerRunnable(&owner)) {  // a routine of an inactive object does not start
        root.destroy();
        return;
    }
    // Must be set before the first resume, since the waits read their clock through it; nested
    // routines copy it from their caller.
    root.promise().scheduler = this;
    tasks_.push_back(std::make_unique<Task>(Task{&owner, &owner, std::move(name), root}));
    // The task is listed before it first runs, so its own body can already stop it by name. Tasks
    // are allocated singly, so this reference survives if that body starts another routine and the
    // vector grows.
    Resume(*tasks_.back(), root);
}

// The running flag keeps Sweep from destroying a frame that is still executing. A leaf that
// finishes passes control to its caller within the same resume, so completion is tested on the
// root.
void RoutineScheduler::Resume(Task& task, Routine::Handle leaf) {
    task.running = true;
    leaf.promise().wait = Routine::Wait::None;
    leaf.resume();
    task.running = false;
    if (task.root.done()) task.stopped = true;
}

void RoutineScheduler::Stop(const Component& owner, std::string_view name) {
    // Names need not be unique: two routines started under one name both run, and one Stop ends
    // both.
    for (auto& task : tasks_)
        if (task->ownerKey == &owner && task->name == name) task->stopped = true;
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& task : tasks_)
        if (task->ownerKey == &owner) task->stopped = true;
}

bool RoutineScheduler::IsRunning(const Component& owner, std::string_view name) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const auto& task) {
        // A stopped task, or one whose owner is gone, may still be listed until the next Sweep but
        // no longer counts as running.
        return task->ownerKey == &owner && task->name == name && !task->stopped && task->owner;
    });
}

void RoutineScheduler::Invoke(Component& owner, std::string name, float delay, std::function<void()> call,
                              float repeatRate) {
    if (!call) return;
    // A negative delay counts as zero, and the delay is added to the game time of the last Tick.
    calls_.push_back(std::make_unique<DelayedCall>(
        DelayedCall{&owner, &owner, std::move(name), std::move(call), gameTime_ + std::max(delay, 0.f), repeatRate}));
}

void RoutineScheduler::CancelInvoke(const Component& owner, std::string_view name) {
    for (auto& call : calls_)
        if (call->ownerKey == &owner && call->name == name) call->cancelled = true;
}

void RoutineScheduler::CancelAllInvokes(const Component& owner) {
    for (auto& call : calls_)
        if (call->ownerKey == &owner) call->cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const auto& call) {
        return call->ownerKey == &owner && call->name == name && !call->cancelled && call->owner;
    });
}

std::size_t RoutineScheduler::RoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& task) { return !task->stopped; }));
}

bool RoutineScheduler::Ready(const Routine::promise_type& p) const {
    switch (p.wait) {
        case Routine::Wait::None:
            return true;
        case Routine::Wait::Frame:
            return frame_ >= p.resumeFrame;
        case Routine::Wait::GameTime:
            // A float 0.1 is slightly more than 0.1, so a wait begun at 1.0 is due at about
            // 1.1000000015; without the slack a Tick at 1.1 would miss it.
            return gameTime_ + kDueSlack >= p.resumeAt;
        case Routine::Wait::RealTime:
            return realTime_ + kDueSlack >= p.resumeAt;
        case Routine::Wait::Until:
            // An empty condition ends the wait at once instead of holding the routine forever.
            return !p.condition || p.condition();
        case Routine::Wait::While:
            return !p.condition || !p.condition();
        case Routine::Wait::Nested:
            // The nested routine resumes its caller when it finishes, so Tick must not.
            return false;
    }
    return false;
}

void RoutineScheduler::Tick(const FrameTime& time) {
    frame_ = time.frameCount();
    gameTime_ = time.time();
    realTime_ = time.realtimeSinceStartup();

    // Only what exists now runs this frame; what this frame starts waits.
    const std::size_t taskCount = tasks_.size();
    for (std::size_t i = 0; i < taskCount; ++i) {
        Task& task = *tasks_[i];
        if (task.stopped) continue;
        // Stopping is final: an object switched on again does not get its routines back.
        if (!OwnerRunnable(task.owner)) {
            task.stopped = true;
            continue;
        }
        // Only the innermost routine of a nested chain can be resumed, so walk down from the root
        // to it.
        Routine::Handle leaf = task.root;
        while (leaf.promise().wait == Routine::Wait::Nested && leaf.promise().nested) leaf = leaf.promise().nested;
        if (Ready(leaf.promise())) Resume(task, leaf);
    }

    // Counted after the routines have run, so a call queued by one of them can fire in this same
    // Tick, while a call queued by another call waits.
    const std::size_t callCount = calls_.size();
    for (std::size_t i = 0; i < callCount; ++i) {
        DelayedCall& call = *calls_[i];
        if (call.cancelled) continue;
        if (!OwnerRunnable(call.owner)) {
            call.cancelled = true;
            continue;
        }
        if (gameTime_ + kDueSlack < call.due) continue;
        if (call.repeatRate > 0.f) {
            // Stepping from the due time keeps the rhythm from drifting: due at 1.0 with a rate of
            // 0.5 and fired at 1.2, it is next due at 1.5. It fires at most once per Tick, so
            // after a long frame it catches up one Tick at a time.
            call.due += call.repeatRate;
        } else {
            // Marked before the call runs, so the call can queue itself again under the same name.
            call.cancelled = true;
        }
        auto fn = call.call;  // the call may cancel or replace itself
        fn();
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    std::erase_if(tasks_, [](const auto& task) {
        if (!task->stopped || task->running) return false;
        task->root.destroy();
        return true;
    });
    std::erase_if(calls_, [](const auto& call) { return call->cancelled; });
}

}  // namespace Platform
