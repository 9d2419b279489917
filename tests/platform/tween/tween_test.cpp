/*
 * Exercises single tweens: value types, easing, delay, loops, callbacks and the control calls on a
 * Tween handle. A tween reads and writes a local variable through lambdas or Drive, Run or RunFor
 * advances time, and the test compares the variable and the log of callback names. Times are
 * multiples of a quarter second, which floats hold exactly, so expected values can be worked out
 * by hand. Drive's tweens are linear, while To uses OutQuad unless given another ease.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "tween_fixture.h"

namespace Platform::TweenTesting {
namespace {

using Log = std::vector<std::string>;
using TweenTest = TweenFixture;

TEST_F(TweenTest, MovesEachValueTypeFromItsStartToItsEnd) {
    // The lambdas below hold these locals by reference, so they must stay alive for as long as the
    // tweens are updated.
    float f = 2.f;
    int i = 0;
    glm::vec2 v2(0.f);
    glm::vec3 v3(1.f);
    glm::vec4 colour(1.f, 0.5f, 0.f, 1.f);
    // The value type follows the end value.
    To([&] { return f; }, [&](float v) { f = v; }, 4.f, 1.f).SetEase(Ease::Linear);
    To([&] { return i; }, [&](int v) { i = v; }, 10, 1.f).SetEase(Ease::Linear);
    To<glm::vec2>([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(2.f, -2.f), 1.f).SetEase(Ease::Linear);
    To<glm::vec3>([&] { return v3; }, [&](glm::vec3 v) { v3 = v; }, glm::vec3(3.f), 1.f).SetEase(Ease::Linear);
    ToAlpha([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, 0.f, 1.f).SetEase(Ease::Linear);

    Run(0.25f);
    EXPECT_FLOAT_EQ(f, 2.5f);
    EXPECT_EQ(i, 3);  // 2.5 rounds to the nearest, away from zero
    EXPECT_EQ(v2, glm::vec2(0.5f, -0.5f));
    EXPECT_EQ(v3, glm::vec3(1.5f));
    EXPECT_EQ(colour, glm::vec4(1.f, 0.5f, 0.f, 0.75f));  // only the alpha moves

    Run(0.75f);
    EXPECT_EQ(f, 4.f);
    EXPECT_EQ(i, 10);
    EXPECT_EQ(v2, glm::vec2(2.f, -2.f));
    EXPECT_EQ(v3, glm::vec3(3.f));
    EXPECT_EQ(colour, glm::vec4(1.f, 0.5f, 0.f, 0.f));
}

TEST_F(TweenTest, ColourTweenMovesEveryChannel) {
    glm::vec4 colour(0.f);
    To<glm::vec4>([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(1.f, 0.5f, 0.25f, 1.f), 1.f)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(colour, glm::vec4(0.5f, 0.25f, 0.125f, 0.5f));
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEasesShapeTime) {
    float byDefault = 0, curved = 0, custom = 0;
    To<float>([&] { return byDefault; }, [&](float v) { byDefault = v; }, 1.f, 1.f);
    To<float>([&] { return curved; }, [&](float v) { curved = v; }, 1.f, 1.f)
        .SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
    To<float>([&] { return custom; }, [&](float v) { custom = v; }, 1.f, 1.f).SetEase([](float t) {
        return t * t * t;
    });
    Run(0.25f);
    EXPECT_FLOAT_EQ(byDefault, Evaluate(Ease::OutQuad, 0.25f));
    // The curve from 0 to 1 with flat ends follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 =
    // 0.15625. The custom cube below gives 0.25³ = 0.015625.
    EXPECT_FLOAT_EQ(curved, 0.15625f);
    EXPECT_FLOAT_EQ(custom, 0.015625f);
}

TEST_F(TweenTest, ReadsTheStartValueWhenItStartsNotWhenMade) {
    float x = 0.f;
    Drive(x, 10.f, 1.f).SetDelay(0.5f);
    x = 4.f;
    Run(0.25f);  // still in the delay: nothing read or written
    EXPECT_EQ(x, 4.f);
    x = 6.f;
    Run(0.5f);  // 0.25 s of delay, then 0.25 s of movement from 6
    // 6 + (10 - 6) * 0.25 = 7. Neither the 0 at creation nor the 4 set before the delay ran
    // counts.
    EXPECT_FLOAT_EQ(x, 7.f);
}

TEST_F(TweenTest, RelativeEndCountsFromTheStart) {
    float x = 3.f;
    Drive(x, 2.f, 1.f).SetRelative();
    Run(1.f);
    EXPECT_EQ(x, 5.f);
}

// One loop type with the values expected along three one-second loops. The times must rise, since
// the test only runs forward by the difference between neighbours, and the last must be 3 so that
// the tween has completed when the steps are counted.
struct LoopCase {
    const char* name;
    LoopType type;
    Ease ease;
    std::vector<std::pair<float, float>> valueAtTime;  // in quarter-second frames
    friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
};

class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValueAtChosenTimes) {
    const LoopCase& c = GetParam();
    float x = 0.f;
    Tween t = Drive(x, 10.f, 1.f).SetLoops(3, c.type).SetEase(c.ease);
    int steps = 0;
    t.OnStepComplete([&] { ++steps; });
    float now = 0.f;
    for (const auto& [time, value] : c.valueAtTime) {
        // Advances only by the time since the last check, as the tween keeps its position between
        // entries.
        RunFor(time - now, 0.25f);
        now = time;
        EXPECT_NEAR(x, value, 1e-4f) << "at " << time;
    }
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(t.IsComplete());
}

// A loop boundary already belongs to the next loop, so Restart reads 0 at 1 s, but the final end
// at 3 s stays at 10. In YoyoMirrorsEasedTime, 1.75 s is 0.75 into the backward loop and mirrors
// to 0.25, where OutQuad gives 0.4375, hence 4.375 both times. Incremental starts each loop where
// the last one ended: 20 + 5 = 25 at 2.5 s. The case names become part of the test names, so they
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenLoops,
    ::testing::Values(LoopCase{"Restart",
                               LoopType::Restart,
                               Ease::Linear,
                               {{0.5f, 5.f}, {1.f, 0.f}, {1.5f, 5.f}, {2.25f, 2.5f}, {3.f, 10.f}}},
                      LoopCase{"Yoyo",
                               LoopType::Yoyo,
                               Ease::Linear,
                               {{0.5f, 5.f}, {1.f, 10.f}, {1.25f, 7.5f}, {2.f, 0.f}, {2.5f, 5.f}, {3.f, 10.f}}},
                      LoopCase{"YoyoMirrorsEasedTime",
                               LoopType::Yoyo,
                               Ease::OutQuad,
                               {{0.25f, 4.375f}, {1.75f, 4.375f}, {3.f, 10.f}}},
                      LoopCase{"Incremental",
                               LoopType::Incremental,
                               Ease::Linear,
                               {{0.5f, 5.f}, {1.5f, 15.f}, {2.5f, 25.f}, {3.f, 30.f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, LongFrameCarriesLeftoverTimeAcrossLoopsAndTheDelay) {
    float x = 0.f;
    int steps = 0;
    Drive(x, 10.f, 1.f).SetDelay(0.5f).SetLoops(4).OnStepComplete([&] { ++steps; });
    Run(2.75f);  // 0.5 delay, two whole loops, a quarter of the third
    // Both loop ends fall inside one frame, and each still gets its own callback.
    EXPECT_EQ(steps, 2);
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndIgnoreComplete) {
    float x = 0.f;
    Tween t = Drive(x, 10.f, 1.f).SetLoops(-1);
    // 22 frames of 0.25 s make 5.5 s: five whole loops and half of the sixth.
    Run(0.25f, 22);
    EXPECT_FLOAT_EQ(x, 5.f);
    // Endless loops have no last value to jump to, so the call must leave the tween running.
    t.Complete();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_EQ(t.CompletedLoops(), 5);
    // Duration counts all loops by default, which is infinite here; passing false gives the length
    // of a single loop.
    EXPECT_TRUE(std::isinf(t.Duration()));
    EXPECT_EQ(t.Duration(false), 1.f);
}

TEST_F(TweenTest, CallbacksRunInOrderAndCompletionKillsIt) {
    Tween t =
        Step("t", 0.5f).OnPlay(Note("play")).OnUpdate(Note("update")).OnStepComplete(Note("step")).OnKill(Note("kill"));
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    Run(0.25f);
    // The total of 0.75 s overshoots the 0.5 s tween, yet this frame gives one update, then step,
    // completion and kill in that order.
    Run(0.5f);
    EXPECT_EQ(log, (Log{"t+", "play", "update", "update", "step", "t-", "kill"}));
    EXPECT_FALSE(t.IsActive());
    // The handle still remembers the completion after the tween has been killed, which tells it
    // apart from one that was merely stopped.
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, WithoutAutoKillACompletedTweenStaysActive) {
    Tween t = Step("t", 0.5f).SetAutoKill(false);
    Run(1.f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    // Further updates of a finished tween must not report its start or completion again.
    Run(1.f);
    EXPECT_EQ(log, (Log{"t+", "t-"}));
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
    float x = 1.f;
    Tween t = Drive(x, 3.f, 0.f).OnStart(Note("start")).OnComplete(Note("complete"));
    EXPECT_EQ(x, 1.f);
    // Even a frame of no length is enough to start and finish it, but making the tween alone wrote
    // nothing.
    Run(0.f);
    EXPECT_EQ(x, 3.f);
    EXPECT_EQ(log, (Log{"start", "complete"}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PausedTweenWaitsAndResumesWhereItWas) {
    float x = 0.f;
    Tween t = Drive(x, 10.f, 1.f).Pause().OnStart(Note("start")).OnPlay(Note("play"));
    Run(1.f);
    EXPECT_EQ(x, 0.f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    t.Pause();
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    t.Play();
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 5.f);
    // The start is reported once, but play is reported after every resume. Pausing before the
    // first update held both back.
    EXPECT_EQ(log, (Log{"start", "play", "play"}));
}

TEST_F(TweenTest, CompleteJumpsToTheEndWithOrWithoutCallbacks) {
    struct Case {
        bool withCallbacks;
        Log expected;
    };
    for (const Case& c : {Case{true, {"t+", "t-", "kill"}}, Case{false, {}}}) {
        log.clear();
        float x = 0.f;
        Tween t = Drive(x, 10.f, 1.f).SetDelay(5.f).OnStart(Note("t+")).OnComplete(Note("t-")).OnKill(Note("kill"));
        // Completing skips the whole five-second delay. The tween had not started yet, so with
        // callbacks wanted the start is reported too, ahead of completion and kill.
        t.Complete(c.withCallbacks);
        EXPECT_EQ(x, 10.f);
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(t.IsComplete());
        t.Complete(c.withCallbacks);  // nothing more
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(TweenTest, KillStopsWhereItIsUnlessAskedToComplete) {
    float x = 0.f, y = 0.f;
    Tween kept = Drive(x, 10.f, 1.f).OnComplete(Note("x-")).OnKill(Note("x kill"));
    Tween completed = Drive(y, 10.f, 1.f).OnComplete(Note("y-")).OnKill(Note("y kill"));
    Run(0.5f);
    kept.Kill();
    completed.Kill(true);
    // Gives both tweens time to move on if either were still alive.
    Run(1.f);
    EXPECT_FLOAT_EQ(x, 5.f);
    EXPECT_EQ(y, 10.f);
    // Plain Kill skips the completion callback, while Kill(true) runs it before the kill callback.
    EXPECT_EQ(log, (Log{"x kill", "y-", "y kill"}));
    EXPECT_FALSE(kept.IsActive());
    EXPECT_FALSE(kept.IsComplete());
}

TEST_F(TweenTest, EmptyAndKilledHandlesIgnoreEverything) {
    Tween empty;
    EXPECT_FALSE(empty);
    // The chain also needs each call on an empty handle to return something that can take the next
    // call.
    empty.SetEase(Ease::InBack).SetDelay(1).Pause().Play().Restart().Goto(1);
    empty.Complete();
    empty.Kill();
    EXPECT_FALSE(empty.IsActive());
    EXPECT_EQ(empty.Duration(), 0.f);
    EXPECT_EQ(empty.Id(), "");

    float x = 0.f;
    Tween killed = Drive(x, 10.f, 1.f);
    killed.Kill();
    killed.Play().Restart().Goto(0.5f);
    killed.Complete();
    Run(1.f);
    EXPECT_EQ(x, 0.f);
}

TEST_F(TweenTest, GotoMovesSilentlyAndRestartRewinds) {
    float x = 0.f;
    Tween t = Drive(x, 10.f, 1.f).SetDelay(1.f).SetId("probe").OnStart(Note("start")).OnComplete(Note("complete"));
    // Positions given to Goto leave out the delay: 0.5 is the middle of the movement, although the
    // delay alone lasts a second.
    t.Goto(0.5f);
    EXPECT_FLOAT_EQ(x, 5.f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    t.Restart();
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(t.Elapsed(), 0.f);
    Run(1.25f);  // the delay again, then a quarter
    EXPECT_FLOAT_EQ(x, 2.5f);
    t.Goto(1.f);
    EXPECT_EQ(x, 10.f);
    EXPECT_TRUE(t.IsComplete());
    // Nothing was logged, not even by the Run above: the first Goto had already started the tween
    // silently. Reaching the end through Goto does not report completion either.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(t.Id(), "probe");
    EXPECT_EQ(t.Delay(), 1.f);
}

TEST_F(TweenTest, UnscaledTweensFollowTheUnscaledClock) {
    float scaled = 0.f, unscaled = 0.f;
    Drive(scaled, 1.f, 1.f);
    Drive(unscaled, 1.f, 1.f).SetUnscaledTime(true);
    // The first argument is scaled time and the second unscaled, so this frame is one in which
    // scaled time stands still.
    tweens.Update(0.f, 0.5f);
    EXPECT_EQ(scaled, 0.f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTest, TweenMadeInACallbackFirstMovesOnTheNextUpdate) {
    float x = 0.f;
    Step("maker", 0.25f).OnComplete([&] { Drive(x, 10.f, 1.f); });
    // The maker ends halfway through this frame, but the new tween gets none of the remaining 0.25
    // s.
    Run(0.5f);
    EXPECT_EQ(x, 0.f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(TweenTest, CallbacksMayControlTheirOwnTween) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> fromUpdate;
        Log expected;
        float value;
    };
    const Case cases[] = {
        {"complete", [](Tween& t) { t.Complete(); }, {"update", "update", "complete", "kill"}, 10.f},
        {"kill", [](Tween& t) { t.Kill(); }, {"update", "kill"}, 2.5f},
        {"restart", [](Tween& t) { t.Restart(); }, {"update", "update"}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        float x = 0.f;
        // The callback needs the handle of the very tween it is attached to, so both share it
        // through a pointer that the lambda keeps alive.
        auto handle = std::make_shared<Tween>();
        *handle = Drive(x, 10.f, 1.f).OnComplete(Note("complete")).OnKill(Note("kill"));
        // Complete called from an update runs the update callback again, which is why that case
        // expects "update" twice. The flag stops the second call from controlling the tween once
        // more, and it is shared so that copies of the callback see the same value.
        handle->OnUpdate([&, handle, once = std::make_shared<bool>(false)] {
            log.push_back("update");
            if (*once) return;
            *once = true;
            c.fromUpdate(*handle);
        });
        Run(0.25f);
        EXPECT_FLOAT_EQ(x, c.value);
        // Only the restarted tween is still running, so it alone gets a second frame and with it a
        // second "update".
        if (std::string(c.name) == "restart") {
            Run(0.25f);
            EXPECT_FLOAT_EQ(x, 2.5f);  // the restart happened after this frame's move
        }
        EXPECT_EQ(log, c.expected);
        // Killed only after the log was compared, because the restarted tween would add "kill" to
        // it. It must end here, as x goes out of scope.
        handle->Kill();
    }
}

}  // namespace
}  // namespace Platform::TweenTesting
