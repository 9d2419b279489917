/*
 * Drives coroutines and delayed calls on a component through simulated frames and checks when each
 * step runs. A routine runs to its first wait as soon as it is started, then moves on only as
 * Frames advances the clock and ticks the world. Expected counts therefore include the run at the
 * start plus one per frame, each frame being 0.1 s before time scaling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "platform/time/frame_time.h"

using namespace Platform;

namespace {

struct Host : Component {};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() : object(world.CreateObject("host")), host(*object.AddComponent<Host>()) {}

    void Frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) {
            // The clock steps first, since Tick is handed its time.
            time.BeginFrame(dt);
            world.Tick(time);
            world.EndFrame();
        }
    }
    Routine Mark(std::string what) {
        log.push_back(what);
        co_return;
    }

    // Declared before `world`, hence destroyed after it: routines started on the host hold
    // references to this log.
    std::vector<std::string> log;
    World world;
    FrameTime time;
    SceneObject& object;
    Host& host;
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesFrameByFrame) {
    // The log comes in as a parameter, not a capture: parameters live in the coroutine's own
    // frame, while the lambda is a temporary that is gone before the first resume.
    host.StartRoutine("count", [](std::vector<std::string>& log) -> Routine {
        for (int i = 0; i < 3; ++i) {
            log.push_back(std::to_string(i));
            co_await WaitFrame{};
        }
    }(log));
    EXPECT_EQ(log, (std::vector<std::string>{"0"}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"0", "1"}));
    Frames(5);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(host.IsRoutineRunning("count"));
}

TEST_F(RoutineTest, WaitsSecondsOfGameTime) {
    int resumedAtFrame = 0;
    time.SetTimeScale(0.5f);  // 0.05 s of game time per 0.1 s frame
    host.StartRoutine("wait", [](FrameTime& t, int& at) -> Routine {
        co_await WaitSeconds{0.25f};
        at = static_cast<int>(t.frameCount());
    }(time, resumedAtFrame));
    // Four frames give 0.20 s, short of 0.25; the fifth reaches it.
    Frames(4);
    EXPECT_EQ(resumedAtFrame, 0);
    Frames(1);
    EXPECT_EQ(resumedAtFrame, 5);
}

TEST_F(RoutineTest, WaitsUntilAndWhileAConditionHolds) {
    bool open = false;
    host.StartRoutine("gate", [](bool& gate, std::vector<std::string>& log) -> Routine {
        co_await WaitUntil{[&] { return gate; }};
        log.push_back("opened");
        co_await WaitWhile{[&] { return gate; }};
        log.push_back("closed");
    }(open, log));
    Frames(3);
    EXPECT_TRUE(log.empty());
    open = true;
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"opened"}));
    open = false;
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(RoutineTest, NestedRoutineRunsAndCallerGoesOnWhenItEnds) {
    auto inner = [](std::vector<std::string>& log) -> Routine {
        log.push_back("inner start");
        co_await WaitFrame{};
        log.push_back("inner end");
    };
    host.StartRoutine("outer", [](std::vector<std::string>& log, auto inner) -> Routine {
        log.push_back("outer start");
        // The inner routine starts within the same call, so both starts are logged before any
        // frame; once it ends, the outer one goes on in that same frame.
        co_await inner(log);
        log.push_back("outer end");
    }(log, inner));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, StopsByNameOnDeactivationAndOnDestruction) {
    auto forever = [](int& ticks) -> Routine {
        for (;;) {
            ++ticks;
            co_await WaitFrame{};
        }
    };
    int a = 0, b = 0, c = 0;
    host.StartRoutine("a", forever(a));
    host.StartRoutine("b", forever(b));
    host.StopRoutine("a");
    // `a` has counted only its run at the start; `b` counts that and two frames, 3.
    Frames(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);

    object.SetActive(false);
    Frames(2);
    EXPECT_EQ(b, 3);
    EXPECT_FALSE(host.IsRoutineRunning("b"));
    object.SetActive(true);
    Frames(2);
    EXPECT_EQ(b, 3);  // a stopped routine does not come back

    host.StartRoutine("c", forever(c));
    world.Destroy(object);
    Frames(2);
    EXPECT_EQ(c, 1);
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    int ticks = 0;
    host.StartRoutine("self", [](Host& h, int& t) -> Routine {
        for (;;) {
            // Reached on the first frame after the start. The body is still running when it stops
            // itself, and goes on to a wait that never resumes.
            if (++t == 2) h.StopRoutine("self");
            co_await WaitFrame{};
        }
    }(host, ticks));
    Frames(5);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, DelayedCallsByName) {
    int once = 0, repeated = 0, cancelled = 0;
    host.Invoke("once", 0.25f, [&] { ++once; });
    host.Invoke(
        "repeat", 0.1f, [&] { ++repeated; }, 0.2f);
    host.Invoke("cancel", 0.1f, [&] { ++cancelled; });
    host.CancelInvoke("cancel");
    EXPECT_TRUE(host.IsInvoking("once"));
    // 0.2 s is short of 0.25; the third frame, at 0.3 s, makes the call.
    Frames(2);
    EXPECT_EQ(once, 0);
    Frames(1);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(host.IsInvoking("once"));
    Frames(4);  // 0.7 s: repeats at 0.1, 0.3, 0.5, 0.7
    EXPECT_EQ(repeated, 4);
    EXPECT_EQ(cancelled, 0);
    // Deactivation drops the repeating call at once: no frame runs before the check.
    object.SetActive(false);
    EXPECT_FALSE(host.IsInvoking("repeat"));
}

}  // namespace
