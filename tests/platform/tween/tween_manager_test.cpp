/*
 * Checks which tween manager is current, how tweens are found and ended by target, and what
 * happens when a target or manager dies first. Drive and Step give their tweens to the newest
 * living manager, so the order in which managers are built decides who updates them. Tests advance
 * time with Run, then compare the driven floats and the log of callback names, which keeps growing
 * within a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace Platform::TweenTesting {
namespace {

using Log = std::vector<std::string>;
using TweenManagerTest = TweenFixture;

TEST_F(TweenManagerTest, TheNewestManagerIsCurrentUntilItGoes) {
    EXPECT_EQ(&Tweens(), &tweens);
    {
        Random other;
        TweenManager inner(other);
        EXPECT_EQ(&Tweens(), &inner);
        EXPECT_EQ(&Tweens().random(), &other);
        float x = 0.f;
        Tween t = Drive(x, 1.f, 1.f);
        tweens.Update(1.f, 1.f);
        EXPECT_EQ(x, 0.f);  // it belongs to the inner manager
        // Half a second gives exactly 0.5 only because Drive's tweens are linear; the default
        // OutQuad would give 0.75.
        inner.Update(0.5f, 0.5f);
        EXPECT_FLOAT_EQ(x, 0.5f);
        EXPECT_EQ(inner.ActiveCount(), 1u);
    }
    EXPECT_EQ(&Tweens(), &tweens);
}

TEST_F(TweenManagerTest, TweensOutlivingTheirManagerAreKilled) {
    Tween survivor;
    {
        Random other;
        TweenManager inner(other);
        survivor = Step("s", 1.f);
    }
    EXPECT_FALSE(survivor.IsActive());
    // Completing through the leftover handle must do nothing: a live Step would log "s+" and "s-"
    // here.
    survivor.Complete();
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenManagerTest, QueriesByTargetReachTheTweensOnThatTarget) {
    int image = 0, other = 0;
    float a = 0.f, b = 0.f, c = 0.f;
    Drive(a, 1.f, 1.f).SetTarget(&image).OnComplete(Note("a"));
    Drive(b, 1.f, 1.f).SetTarget(&image).OnComplete(Note("b"));
    Drive(c, 1.f, 1.f).SetTarget(&other).OnComplete(Note("c"));
    EXPECT_TRUE(tweens.IsTweening(&image));
    EXPECT_EQ(tweens.ActiveCount(), 3u);

    // False holds back the callbacks: both values jump to 1, yet neither "a" nor "b" is logged.
    EXPECT_EQ(tweens.CompleteAll(&image, false), 2);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 1.f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(tweens.IsTweening(&image));
    EXPECT_EQ(tweens.CompleteAll(&image, true), 0);

    EXPECT_EQ(tweens.CompleteAll(&other, true), 1);
    EXPECT_EQ(log, (Log{"c"}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, KillAllKillsOrCompletesTheTargetsTweens) {
    int target = 0;
    float a = 0.f, b = 0.f;
    Drive(a, 1.f, 1.f).SetTarget(&target).OnKill(Note("a kill"));
    Drive(b, 1.f, 1.f).OnKill(Note("b kill"));
    Run(0.5f);
    // Only the tween with this target is counted. The one driving b has no target, so it runs on
    // until KillEverything.
    EXPECT_EQ(tweens.KillAll(&target), 1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(log, (Log{"a kill"}));

    Drive(a, 2.f, 1.f).SetTarget(&target).OnComplete(Note("a done"));
    EXPECT_EQ(tweens.KillAll(&target, true), 1);
    EXPECT_EQ(a, 2.f);
    EXPECT_EQ(log, (Log{"a kill", "a done"}));

    tweens.KillEverything();
    EXPECT_EQ(log, (Log{"a kill", "a done", "b kill"}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, IsTweeningSeesNestedTweensWhileTheyRun) {
    int image = 0;
    float x = 0.f;
    Sequence s = MakeSequence().AppendInterval(1.f).Append(Drive(x, 1.f, 0.5f).SetTarget(&image));
    EXPECT_TRUE(tweens.IsTweening(&image));
    // The nested tween spans 1.0 to 1.5 s of the sequence, so the 1.25 s run below stops halfway
    // through it.
    EXPECT_EQ(tweens.CompleteAll(&image), 0);  // nested: the sequence runs it
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    Run(1.25f);
    EXPECT_TRUE(tweens.IsTweening(&image));
    Run(0.25f);
    EXPECT_FALSE(tweens.IsTweening(&image));
    s.Pause();
    EXPECT_FALSE(tweens.IsTweening(&image));
}

TEST_F(TweenManagerTest, PausedTweensStillCountAsTweening) {
    int target = 0;
    float x = 0.f;
    Drive(x, 1.f, 1.f).SetTarget(&target).Pause();
    EXPECT_TRUE(tweens.IsTweening(&target));
}

TEST_F(TweenManagerTest, ATweenWhoseTargetDiedEndsSilentlyAtItsNextUpdate) {
    auto target = std::make_unique<Lifetime>();
    float x = 0.f;
    Tween t = Drive(x, 10.f, 1.f).SetTarget(*target).OnComplete(Note("complete")).OnKill(Note("kill"));
    Run(0.25f);
    target.reset();
    // A live tween would reach 5 here. Instead x keeps 2.5, and even the kill callback stays
    // quiet.
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_TRUE(log.empty());
    t.Complete();
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(TweenManagerTest, ANestedTweenWhoseTargetDiedStopsAndTheSequenceGoesOn) {
    auto target = std::make_unique<Lifetime>();
    float x = 0.f, y = 0.f;
    Tween doomed = Drive(x, 10.f, 1.f).SetTarget(*target);
    Sequence s =
        MakeSequence().Append(doomed).Join(Drive(y, 10.f, 1.f)).AppendCallback(Note("after")).OnComplete(Note("seq-"));
    Run(0.5f);
    target.reset();
    // Completing the sequence carries y to 10 and runs its callbacks, while x stays at the 5 it
    // had when the target died.
    s.Complete();
    EXPECT_FLOAT_EQ(x, 5.f);
    EXPECT_EQ(y, 10.f);
    EXPECT_FALSE(doomed.IsActive());
    EXPECT_EQ(log, (Log{"after", "seq-"}));
}

TEST_F(TweenManagerTest, ALoopingSequenceNeverRewindsADeadTarget) {
    auto target = std::make_unique<Lifetime>();
    float x = 0.f;
    Sequence s = MakeSequence().Append(Drive(x, 10.f, 0.5f).SetTarget(*target)).AppendInterval(0.5f).SetLoops(2);
    Run(0.75f);
    target.reset();
    // Each loop is 0.5 s of movement and 0.5 s of waiting, so this reaches 1.25 s. A rewound x
    // would read 5 there.
    Run(0.5f);  // the second loop starts over
    EXPECT_EQ(x, 10.f);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(TweenManagerTest, UpdateFromInsideACallbackIsIgnored) {
    float x = 0.f;
    // If the inner call were obeyed, its full second would finish the tween and x would be 1.
    Drive(x, 1.f, 1.f).OnUpdate([&] { tweens.Update(1.f, 1.f); });
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
}

}  // namespace
}  // namespace Platform::TweenTesting
