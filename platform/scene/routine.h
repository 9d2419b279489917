#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/std_compat.h"

namespace Platform {

class RoutineScheduler;

// What a routine can wait for with co_await.
struct WaitFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// A timed routine: a coroutine that a component starts by name and the
// scheduler resumes once per frame when what it waits for has come.
// co_await of another Routine runs it as a nested step; the caller goes on
// in the same frame the nested one finishes.
class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    enum class Wait { None, Frame, GameTime, RealTime, Until, While, Nested };

    struct promise_type {
        Wait wait = Wait::None;
        std::int64_t resumeFrame = 0;
        double resumeAt = 0.0;
        std::function<bool()> condition;
        Handle nested;
        Handle caller;
        RoutineScheduler* scheduler = nullptr;

        ~promise_type() {
            if (nested) nested.destroy();
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Transfer {
                bool await_ready() noexcept { return false; }
                coro::coroutine_handle<> await_suspend(Handle self) noexcept {
                    if (auto caller = self.promise().caller) return caller;
                    return coro::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Transfer{};
        }
        void return_void() {}
        // Game logic does not throw; an escaping exception is a programming fault.
        void unhandled_exception() { std::terminate(); }

        coro::suspend_always await_transform(WaitFrame);
        coro::suspend_always await_transform(WaitSeconds wait);
        coro::suspend_always await_transform(WaitSecondsRealtime wait);
        coro::suspend_always await_transform(WaitUntil wait);
        coro::suspend_always await_transform(WaitWhile wait);
        auto await_transform(Routine&& nestedRoutine);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

inline auto Routine::promise_type::await_transform(Routine&& nestedRoutine) {
    // The caller's promise owns the nested frame: it is freed when the nested
    // routine has finished, or together with the caller's frame.
    struct StartNested {
        Handle child;
        Handle self;
        bool await_ready() noexcept { return !child; }
        coro::coroutine_handle<> await_suspend(Handle caller) noexcept {
            self = caller;
            child.promise().caller = caller;
            child.promise().scheduler = caller.promise().scheduler;
            caller.promise().nested = child;
            caller.promise().wait = Wait::Nested;
            return child;
        }
        void await_resume() noexcept {
            if (!self) return;
            auto& promise = self.promise();
            promise.wait = Wait::None;
            if (promise.nested) std::exchange(promise.nested, {}).destroy();
        }
    };
    return StartNested{nestedRoutine.Release(), {}};
}

}  // namespace Platform
