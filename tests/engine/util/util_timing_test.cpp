/*
 * Checks when the callbacks of tweens and sequences fire, by logging each one with the frame it
 * ran in. With a step of 1 ms a duration in seconds times 1000 is a number of frames. The tests
 * build a sequence, run frames and compare the whole log, so order and timing are checked
 * together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/extension.h"
#include "engine/util/util.h"
#include "platform/runtime/runtime.h"

using namespace Platform;
using RavvelFramework::Extension;
using RavvelFramework::Util;

namespace {

// Records "<what>@<frame>" at a fixed step of 1 ms, so times read as frame numbers.
class UtilTiming : public ::testing::Test {
protected:
    // The frame number is read when the callback runs, not when it is made. The callback holds a
    // pointer to the fixture, so it must not outlive it.
    std::function<void()> Mark(std::string what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(runtime.time.frameCount())); };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.RunFrame(0.001);
    }
    Runtime runtime{1};
    std::vector<std::string> log;
};

TEST_F(UtilTiming, StepsLastAtLeastAHundredthOfASecond) {
    struct Case {
        float duration;
        int endFrame;
    };
    // Durations below 0.01 s, negative ones included, are raised to it and end on frame 10. Each
    // case finishes within its 30 frames, so none spills into the next log.
    for (const Case& c : {Case{0.f, 10}, Case{-5.f, 10}, Case{0.005f, 10}, Case{0.02f, 20}}) {
        log.clear();
        const std::int64_t start = runtime.time.frameCount();
        Util::Tween(c.duration, Mark("a"), Mark("b"));
        Frames(30);
        ASSERT_EQ(log.size(), 2u) << c.duration;
        EXPECT_EQ(log[0], "a@" + std::to_string(start + 1)) << c.duration;
        EXPECT_EQ(log[1], "b@" + std::to_string(start + c.endFrame)) << c.duration;
    }
}

TEST_F(UtilTiming, AppendedStepsStartInOrderJoinedOnesTogether) {
    Sequence sequence = Util::Sequence(0.02f, Mark("first"));
    Extension::Append(sequence, 0.03f, Mark("second"), Mark("second done"));
    // The joined step starts with the second at frame 20 and is shorter, so the third still waits
    // for the second to end at 20 + 30 = 50.
    Extension::Join(sequence, 0.f, Mark("joined"));
    Extension::Append(sequence, 0.f, Mark("third"));
    Frames(100);
    EXPECT_EQ(log, (std::vector<std::string>{"first@1", "second@20", "joined@20", "second done@50", "third@50"}));
}

TEST_F(UtilTiming, PausedSequenceWaitsUntilPlayed) {
    Sequence sequence = Util::Sequence(0.f, Mark("a"));
    sequence.Pause();
    Frames(50);
    EXPECT_TRUE(log.empty());
    sequence.Play();
    Frames(20);
    // The 50 paused frames do not count as elapsed time: the callback comes on the first frame
    // after Play.
    EXPECT_EQ(log, (std::vector<std::string>{"a@51"}));
    EXPECT_FALSE(sequence.IsActive());  // killed on completion
    EXPECT_TRUE(sequence.IsComplete());
}

TEST_F(UtilTiming, OneLongFrameRunsEveryCallbackOnceInOrder) {
    Sequence sequence = Util::Sequence(0.f, Mark("a"), Mark("a done"));
    Extension::Append(sequence, 0.f, Mark("b"), Mark("b done"));
    Extension::Append(sequence, 0.f, Mark("c"));
    // The three steps need 3 * 0.01 = 0.03 s in all.
    runtime.RunFrame(5.0);  // capped to the frame limit, still longer than the whole sequence
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "a done@1", "b@1", "b done@1", "c@1"}));
}

}  // namespace
