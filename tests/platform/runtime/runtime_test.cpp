#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/runtime.h"

using namespace Platform;

namespace {

struct Counter : Component {
    int updates = 0;
    bool sawSpace = false;
    void Update() override {
        ++updates;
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
    EXPECT_EQ(runtime.time.frameCount(), 3);
    EXPECT_EQ(runtime.world.FindComponent<QuitOnThirdFrame>()->updates, 3);
}

TEST(Runtime, FreeFunctionsReachTheCurrentRuntime) {
    Runtime outer(1);
    {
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
        Runtime runtime(seed);
        return Rng().NextU64();
    };
    EXPECT_EQ(draw(9), draw(9));
    EXPECT_NE(draw(9), draw(10));
}

}  // namespace
