/*
 * Runs sequences frame by frame through the fixture's manager and checks the log of named
 * callbacks and the values being driven. A parameterised test builds each timeline anew for
 * several frame lengths and demands the same log, so order may not depend on how time is cut up.
 * The other tests cover placement, control from outside and control from inside callbacks. Drive
 * moves a local variable by reference, which must stay alive while frames run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace Platform::TweenTesting {
namespace {

using Log = std::vector<std::string>;

// A timeline built in a fixture, and what it must note, in order.
struct Timeline {
    const char* name;
    // Called once per frame length, so it has to return a fresh sequence each time; the test adds
    // the outer start and complete notes itself.
    std::function<Sequence(TweenFixture&)> build;
    Log expected;
    // GoogleTest finds this by argument lookup and prints the name instead of the struct's raw
    // bytes.
    friend void PrintTo(const Timeline& t, std::ostream* os) { *os << t.name; }
};

class SequenceOrder : public TweenFixture, public ::testing::WithParamInterface<Timeline> {
public:
    using TweenFixture::Note;
    using TweenFixture::Step;
};

// Frame lengths from exact quarters to one frame for everything.
const float kFrames[] = {0.25f, 0.1f, 1.f / 60.f, 0.7f, 100.f};

TEST_P(SequenceOrder, EveryFrameLengthRunsTheSameCallbacksInTheSameOrder) {
    for (float frame : kFrames) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        log.clear();
        Sequence s = GetParam().build(*this).OnStart(Note("seq+")).OnComplete(Note("seq-"));
        // The cap turns a sequence that never finishes into a failed check instead of a hang; at
        // 1/60 s it still allows over 16 s.
        for (int i = 0; i < 1000 && s.IsActive(); ++i) Run(frame);
        EXPECT_EQ(log, GetParam().expected);
        EXPECT_FALSE(s.IsActive());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequence, SequenceOrder,
    ::testing::Values(
        Timeline{"AppendJoinInsertIntervalAndDelayAsOffset",
                 [](TweenFixture& f) {
                     // The cast holds because the test passes itself, an instance derived from
                     // SequenceOrder. Below, e and f both end at 2.25, and the one added first
                     // reports first.
                     auto& t = static_cast<SequenceOrder&>(f);
                     return MakeSequence()
                         .Append(t.Step("a", 1.f))                   // 0 .. 1
                         .Join(t.Step("b", 0.5f))                    // 0 .. 0.5
                         .AppendInterval(0.5f)                       // 1 .. 1.5
                         .AppendCallback(t.Note("c"))                // 1.5
                         .Insert(0.25f, t.Step("d", 0.5f))           // 0.25 .. 0.75
                         .Append(t.Step("e", 0.5f).SetDelay(0.25f))  // 1.75 .. 2.25
                         .Join(t.Step("f", 0.25f).SetDelay(0.5f));   // 2 .. 2.25, from e's place
                 },
                 {"seq+", "a+", "b+", "d+", "b-", "d-", "a-", "c", "e+", "f+", "e-", "f-", "seq-"}},
        Timeline{"NestedSequenceWithDelay",
                 [](TweenFixture& f) {
                     // inner runs from 0.25 to 1.25, beyond the end of o1 at 0.5, and o2 is
                     // appended after the longer of the two.
                     auto& t = static_cast<SequenceOrder&>(f);
                     Sequence inner = MakeSequence()
                                          .Append(t.Step("i1", 0.5f))
                                          .AppendCallback(t.Note("ic"))
                                          .Append(t.Step("i2", 0.5f))
                                          .SetDelay(0.25f)
                                          .OnStart(t.Note("in+"))
                                          .OnComplete(t.Note("in-"));
                     return MakeSequence().Append(t.Step("o1", 0.5f)).Join(inner).Append(t.Step("o2", 0.25f));
                 },
                 {"seq+", "o1+", "in+", "i1+", "o1-", "i1-", "ic", "i2+", "i2-", "in-", "o2+", "o2-", "seq-"}},
        Timeline{
            "LoopsAndCallbacksInsideJoinedItemsInterleave",
            [](TweenFixture& f) {
                auto& t = static_cast<SequenceOrder&>(f);
                // Marks fall at 0.25 and 0.75, loop ends at 0.5 and 1, so the two joined items
                // must take turns even when one frame covers them all.
                Sequence marks = MakeSequence().InsertCallback(0.25f, t.Note("p")).InsertCallback(0.75f, t.Note("q"));
                return MakeSequence().Append(t.Step("x", 0.5f).SetLoops(2).OnStepComplete(t.Note("x~"))).Join(marks);
            },
            {"seq+", "x+", "p", "x~", "q", "x~", "x-", "seq-"}},
        Timeline{"ZeroLengthStepsAndCallbacksFireOnceInPlace",
                 [](TweenFixture& f) {
                     auto& t = static_cast<SequenceOrder&>(f);
                     return MakeSequence()
                         .AppendCallback(t.Note("c0"))
                         .Append(t.Step("z", 0.f))
                         .AppendCallback(t.Note("c1"))
                         .Append(t.Step("a", 0.5f))
                         .Append(t.Step("z2", 0.f))
                         .AppendCallback(t.Note("c2"));
                 },
                 {"seq+", "c0", "z+", "z-", "c1", "a+", "a-", "z2+", "z2-", "c2", "seq-"}},
        Timeline{"LoopingSequenceReplaysItsItems",
                 [](TweenFixture& f) {
                     // Start callbacks fire once in the whole run, so the second pass logs a-
                     // without a+; the loop note comes before the final complete.
                     auto& t = static_cast<SequenceOrder&>(f);
                     return MakeSequence()
                         .AppendCallback(t.Note("c"))
                         .Append(t.Step("a", 0.5f))
                         .SetLoops(2)
                         .OnStepComplete(t.Note("loop"));
                 },
                 {"seq+", "c", "a+", "a-", "loop", "c", "a-", "loop", "seq-"}},
        Timeline{"UnevenStepsEachEndBeforeTheNextBegins",
                 [](TweenFixture& f) {
                     auto& t = static_cast<SequenceOrder&>(f);
                     Sequence s = MakeSequence();
                     // These lengths have no exact binary form, so the running sums round; a step
                     // must still end before its neighbour starts. The names carry six decimals
                     // from to_string.
                     for (float d : {0.1f, 0.3f, 0.7f, 0.1f, 0.2f, 0.3f}) s.Append(t.Step(std::to_string(d), d));
                     return s;
                 },
                 {"seq+", "0.100000+", "0.100000-", "0.300000+", "0.300000-", "0.700000+", "0.700000-", "0.100000+",
                  "0.100000-", "0.200000+", "0.200000-", "0.300000+", "0.300000-", "seq-"}},
        Timeline{"EmptySequenceCompletesAtOnce", [](TweenFixture&) { return MakeSequence(); }, {"seq+", "seq-"}}),
    [](const auto& info) { return std::string(info.param.name); });

using SequenceTest = TweenFixture;

TEST_F(SequenceTest, ItemsStartAtTheirPlaceOnTheTimeline) {
    // The outer delay of 0.5 and the prepended 0.25 shift the earlier items too, which puts a at
    // 0.75 and c at 0.75 + 1 + 0.5 = 2.25. A second OnStart replaces the one Step installed, hence
    // no a+ in the log.
    MakeSequence()
        .Append(Step("a", 1.f).OnStart(NoteTimed("a")))
        .Join(Step("b", 0.5f).SetDelay(0.25f).OnStart(NoteTimed("b")))
        .AppendInterval(0.5f)
        .AppendCallback(NoteTimed("c"))
        .PrependInterval(0.25f)
        .Append(Step("d", 0.25f).OnStart(NoteTimed("d")).OnComplete(NoteTimed("d end")))
        .SetDelay(0.5f);
    RunFor(4.f, 0.25f);
    EXPECT_EQ(log, (Log{"a@0.75", "b@1", "b-", "a-", "c@2.25", "d@2.25", "d end@2.5"}));
}

TEST_F(SequenceTest, DurationCountsOffsetsIntervalsAndLoops) {
    // b covers 0.75 to 1.75 with its two loops and outlasts a; the interval brings one pass to 2,
    // and three passes to 6.
    Sequence s = MakeSequence()
                     .Append(Step("a", 1.f))
                     .Join(Step("b", 0.5f).SetDelay(0.75f).SetLoops(2))
                     .AppendInterval(0.25f)
                     .SetLoops(3);
    EXPECT_FLOAT_EQ(s.Duration(false), 2.f);
    EXPECT_FLOAT_EQ(s.Duration(), 6.f);
}

TEST_F(SequenceTest, ReadsANestedStartValueWhenTheTimelineReachesIt) {
    float x = 0.f;
    MakeSequence().AppendInterval(0.5f).Append(Drive(x, 10.f, 1.f));
    Run(0.25f);
    // Changed during the interval: the drive reads its start only at 0.5, so it begins at 2 and
    // not at the 0 present when it was built.
    x = 2.f;
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 4.f);  // from 2, a quarter of the way
}

TEST_F(SequenceTest, AStartedSequenceTakesNoStepsAndTheOfferedTweenRunsAlone) {
    float x = 0.f;
    Sequence s = MakeSequence().Append(Step("a", 1.f));
    Run(0.25f);
    Tween late = Drive(x, 10.f, 1.f);
    // The sequence has started and is closed: the interval and callback are dropped, while the two
    // tweens stay with the manager and run on their own.
    s.Append(late).Join(Step("late", 1.f)).AppendInterval(5.f).AppendCallback(Note("never"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    late.Pause();  // still its own tween
    Run(1.f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_EQ(log, (Log{"a+", "late+", "a-", "late-"}));
}

TEST_F(SequenceTest, StepsOfferedFromTheSequencesOwnStartRunAlongsideIt) {
    Sequence s = MakeSequence();
    // Inside OnStart the sequence already counts as started, so this Join is refused and the step
    // runs beside it.
    s.Append(Step("a", 0.5f)).OnStart([&] { s.Join(Step("offered", 0.5f)); });
    Run(0.25f);
    EXPECT_EQ(log, (Log{"a+"}));  // made during the update: waits for the next
    Run(0.25f);
    EXPECT_EQ(log, (Log{"a+", "a-", "offered+"}));
}

TEST_F(SequenceTest, ANestedTweenIgnoresDirectControl) {
    float x = 0.f;
    Tween inside = Drive(x, 10.f, 1.f);
    Sequence s = MakeSequence().Append(inside);
    // Once nested, a tween belongs to the sequence's timeline, so none of these calls may change
    // its timing or end it.
    inside.Pause().SetDelay(3.f).SetLoops(4);
    inside.Complete();
    inside.Kill();
    EXPECT_TRUE(inside.IsActive());
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 5.f);
    EXPECT_TRUE(inside.IsPlaying());
    MakeSequence().Append(inside);  // already taken
    Run(0.5f);
    EXPECT_EQ(x, 10.f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(inside.IsActive());
}

TEST_F(SequenceTest, CompleteRunsTheSkippedPartInOrderOrSkipsItSilently) {
    struct Case {
        bool withCallbacks;
        Log expected;
    };
    // Both ways bring x to 5 without waiting for the delay; only the first runs the callbacks,
    // with c at 0.5 between a+ and a-.
    for (const Case& c : {Case{true, {"seq+", "a+", "c", "a-", "b+", "b-", "seq-"}}, Case{false, {}}}) {
        log.clear();
        float x = 0.f;
        Sequence s = MakeSequence()
                         .Append(Step("a", 1.f))
                         .InsertCallback(0.5f, Note("c"))
                         .Append(Drive(x, 5.f, 1.f).OnStart(Note("b+")).OnComplete(Note("b-")))
                         .SetDelay(2.f)
                         .OnStart(Note("seq+"))
                         .OnComplete(Note("seq-"));
        s.Complete(c.withCallbacks);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(x, 5.f);
        EXPECT_FALSE(s.IsActive());
        EXPECT_TRUE(s.IsComplete());
    }
}

TEST_F(SequenceTest, CompleteMidwayRunsOnlyWhatIsLeft) {
    Sequence s = MakeSequence().Append(Step("a", 0.5f)).Append(Step("b", 0.5f)).AppendCallback(Note("c"));
    Run(0.75f);
    // At 0.75 a is over and b half done, so completing adds only b- and c.
    s.Complete();
    EXPECT_EQ(log, (Log{"a+", "a-", "b+", "b-", "c"}));
}

TEST_F(SequenceTest, CallbackThatCompletesItsSequenceLetsTheRestRunOnce) {
    Sequence s = MakeSequence();
    s.AppendCallback([&] {
         log.push_back("c");
         // Completes from within the update that is running the callback; the rest must follow
         // once and c not run again, which the second frame confirms.
         s.Complete();
     })
        .Append(Step("a", 1.f))
        .AppendCallback(Note("d"))
        .OnComplete(Note("seq-"));
    Run(0.1f);
    Run(0.1f);
    EXPECT_EQ(log, (Log{"c", "a+", "a-", "d", "seq-"}));
}

TEST_F(SequenceTest, CallbackThatCompletesAKeptSequenceLeavesItAtTheEnd) {
    float x = 0.f;
    Sequence s = MakeSequence();
    s.Append(Drive(x, 10.f, 1.f))
        .InsertCallback(0.25f, [&] { s.Complete(); })
        .InsertCallback(0.75f, Note("late"))
        .SetAutoKill(false)
        .OnComplete(Note("seq-"));
    // The frame reaches 0.5, where x would be 5, but the callback at 0.25 has completed the
    // sequence; the frame's own time must not pull x back.
    Run(0.5f);
    EXPECT_EQ(x, 10.f);
    Run(0.5f);
    EXPECT_EQ(x, 10.f);
    EXPECT_EQ(log, (Log{"late", "seq-"}));
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, CallbackThatKillsItsSequenceStopsTheRest) {
    Sequence s = MakeSequence();
    s.AppendCallback(Note("c0")).AppendCallback([&] { s.Kill(); }).AppendCallback(Note("c1")).Append(Step("a", 1.f));
    // One frame spans the whole timeline, so only the kill can keep c1 and a out of the log.
    Run(2.f);
    EXPECT_EQ(log, (Log{"c0"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoSequencePlaysBackAndRunsCallbacksOnTheWayBack) {
    float x = 0.f;
    MakeSequence()
        .Append(Drive(x, 10.f, 1.f))
        .InsertCallback(0.5f, Note("mid"))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Note("done"));
    // One pass takes 1 s, so mid is met at 0.5 going up and at 1.5 coming down; x is 7.5 at 1.25.
    Run(0.25f, 2);
    EXPECT_FLOAT_EQ(x, 5.f);
    Run(0.25f, 3);
    EXPECT_FLOAT_EQ(x, 7.5f);  // on the way back
    Run(0.25f, 3);
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(log, (Log{"mid", "mid", "done"}));
}

TEST_F(SequenceTest, EaseOnTheTimelineReshapesItsTime) {
    float x = 0.f;
    MakeSequence().Append(Drive(x, 10.f, 1.f)).SetEase(Ease::InQuad);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(SequenceTest, RestartReplaysAKeptSequenceFromItsStartValues) {
    float x = 0.f;
    Sequence s = MakeSequence()
                     .AppendCallback(Note("c"))
                     .Append(Drive(x, 10.f, 1.f))
                     .SetAutoKill(false)
                     .OnStart(Note("seq+"))
                     .OnComplete(Note("seq-"));
    Run(1.f);
    // Restart writes the start value back at once, before another frame. The sequence's own start
    // note is not repeated, while c and the complete note are.
    s.Restart();
    EXPECT_EQ(x, 0.f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 5.f);
    Run(0.5f);
    EXPECT_EQ(log, (Log{"seq+", "c", "seq-", "c", "seq-"}));
}

TEST_F(SequenceTest, PausedSequenceWaitsForPlay) {
    Sequence s = MakeSequence().Append(Step("a", 0.5f)).Pause();
    // A pause before the first frame also holds back the start, which is why the later Append is
    // accepted.
    Run(1.f);
    EXPECT_TRUE(log.empty());
    s.Append(Step("b", 0.5f));  // not started yet: still takes steps
    s.Play();
    Run(1.f);
    EXPECT_EQ(log, (Log{"a+", "a-", "b+", "b-"}));
}

}  // namespace
}  // namespace Platform::TweenTesting
