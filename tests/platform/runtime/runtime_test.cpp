/*
 * Runs whole Runtime objects headless and checks the frame loop, quitting, scripted input, the
 * local clock and the free functions that reach the current runtime. Scenes are registered as
 * builder functions and then loaded, and small components placed in them record what they see in
 * Update. Scripts are parsed from text, attached before RunFrames, and act on the frame number
 * that starts their line. A FixedStepClock advances time by the same step each frame, so exact
 * frame counts can be expected.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"

using namespace Platform;

namespace {

struct Counter : Component {
    int updates = 0;
    bool sawSpace = false;
    void Update() override {
        ++updates;
        // Accumulated, so a press seen on one frame is still known when the run ends.
        sawSpace |= Input().GetKeyDown(Key::Space);
    }
};

TEST(Runtime, HeadlessLoopRunsThousandsOfFramesAtAFixedStep) {
    Runtime runtime(5);
    runtime.scenes.Register("Lobby",
                            [](Scene& scene) { scene.world().CreateObject("counter").AddComponent<Counter>(); });
    runtime.scenes.Load("Lobby");
    std::string error;
    auto script = InputScript::Parse("4000 key Space", "test", error);
    ASSERT_TRUE(script) << error;
    runtime.SetInputScript(std::make_shared<InputScript>(*script));

    FixedStepClock clock(1.0 / 60.0);
    runtime.RunFrames(6000, clock);
    auto* counter = runtime.world.FindComponent<Counter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->updates, 6000);
    EXPECT_TRUE(counter->sawSpace);
    // 6000 frames of 1/60 s make 100 s.
    EXPECT_NEAR(runtime.time.time(), 100.0, 1e-6);
    EXPECT_EQ(runtime.time.frameCount(), 6000);
}

struct QuitOnThirdFrame : Component {
    int updates = 0;
    void Update() override {
        if (++updates == 3) Runtime::Current().Quit(4);
    }
};

TEST(Runtime, QuitEndsTheRunAfterThatFrameWithItsStatus) {
    Runtime runtime(5);
    runtime.scenes.Register(
        "Lobby", [](Scene& scene) { scene.world().CreateObject("quitter").AddComponent<QuitOnThirdFrame>(); });
    runtime.scenes.Load("Lobby");
    EXPECT_FALSE(runtime.quitStatus());
    FixedStepClock clock(1.0 / 60.0);
    runtime.RunFrames(100, clock);
    EXPECT_EQ(runtime.quitStatus(), 4);
    // Quitting in the third Update ends the run there, although 100 frames were asked for.
    EXPECT_EQ(runtime.time.frameCount(), 3);
    EXPECT_EQ(runtime.world.FindComponent<QuitOnThirdFrame>()->updates, 3);
}

struct PointerWatch : Component {
    std::vector<glm::vec2> downs;
    void Update() override {
        if (Input().GetPointerDown()) downs.push_back(Input().pointerPosition());
    }
};

TEST(Runtime, ScriptClicksTheCentreOfTheActiveObjectOfThatName) {
    Runtime runtime(5);
    runtime.scenes.Register("Lobby", [](Scene& scene) {
        World& world = scene.world();
        world.CreateObject("watch").AddComponent<PointerWatch>();
        // An inactive namesake comes first and must be passed over.
        world.CreateObject("Button Play").SetActive(false);
        Transform& button = world.CreateObject("Button Play").transform();
        // With anchors and pivot at zero, the position is the corner with the lowest coordinates,
        // so the centre is 1000 + 200 / 2 = 1100 and 400 + 100 / 2 = 450.
        button.SetAnchors({0.f, 0.f}, {0.f, 0.f});
        button.SetPivot({0.f, 0.f});
        button.SetSizeDelta({200.f, 100.f});
        button.SetAnchoredPosition({1000.f, 400.f});
    });
    runtime.scenes.Load("Lobby");
    std::string error;
    auto script = InputScript::Parse("3 click Button Play\n", "play.txt", error);
    ASSERT_TRUE(script) << error;
    runtime.SetInputScript(std::make_shared<InputScript>(*script));
    FixedStepClock clock(1.0 / 60.0);
    runtime.RunFrames(5, clock);
    EXPECT_FALSE(runtime.quitStatus());
    // The whole list is compared, so a press repeated on a later frame would fail too.
    EXPECT_EQ(runtime.world.FindComponent<PointerWatch>()->downs, std::vector<glm::vec2>{glm::vec2(1100.f, 450.f)});
}

TEST(Runtime, ScriptClockLinesMoveTheRuntimesLocalClock) {
    Runtime runtime(5);
    runtime.localClock.Set(1000);
    std::string error;
    auto script = InputScript::Parse("2 clock +3600\n", "clock.txt", error);
    ASSERT_TRUE(script) << error;
    runtime.SetInputScript(std::make_shared<InputScript>(*script));
    FixedStepClock clock(1.0 / 60.0);
    runtime.RunFrames(1, clock);
    EXPECT_EQ(runtime.localClock.Now(), 1000);
    // The frame count carries over between calls, so this is frame 2 and the clock gains 3600:
    // 1000 becomes 4600.
    runtime.RunFrames(1, clock);
    EXPECT_EQ(runtime.localClock.Now(), 4600);
}

TEST(Runtime, ScriptClickOnANameNotThereLogsItAndQuits) {
    Runtime runtime(5);
    runtime.scenes.Register("Lobby", [](Scene& scene) { scene.world().CreateObject("Button Play").SetActive(false); });
    runtime.scenes.Load("Lobby");
    std::string error;
    auto script = InputScript::Parse("3 click Button Play\n", "play.txt", error);
    ASSERT_TRUE(script) << error;
    runtime.SetInputScript(std::make_shared<InputScript>(*script));
    // Must exist before the run, to gather the line logged on frame 3.
    Log::Capture log;
    FixedStepClock clock(1.0 / 60.0);
    runtime.RunFrames(10, clock);
    EXPECT_EQ(runtime.quitStatus(), 1);
    EXPECT_EQ(runtime.time.frameCount(), 3);
    // The prefix is the name given to Parse and the line within the script.
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"play.txt:1: no active object named \"Button Play\" to click on frame 3"});
}

TEST(Runtime, FreeFunctionsReachTheCurrentRuntime) {
    Runtime outer(1);
    {
        // While inner exists it is the current runtime; when the block destroys it, outer is
        // current again.
        Runtime inner(2);
        EXPECT_EQ(&Time(), &inner.time);
        EXPECT_EQ(&Tweens(), &inner.tweens);
        EXPECT_EQ(&CurrentWorld(), &inner.world);
    }
    EXPECT_EQ(&Time(), &outer.time);
    EXPECT_EQ(&Tweens(), &outer.tweens);
    EXPECT_EQ(&Rng(), &outer.random);
}

TEST(Runtime, SeedMakesTheRunRepeat) {
    auto draw = [](std::uint64_t seed) {
        // Not named again, but constructing it makes it the current runtime, whose generator Rng
        // draws from.
        Runtime runtime(seed);
        return Rng().NextU64();
    };
    EXPECT_EQ(draw(9), draw(9));
    EXPECT_NE(draw(9), draw(10));
}

}  // namespace
