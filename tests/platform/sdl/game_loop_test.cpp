/*
 * Runs the headless game loop to its end in two ways, by the frame limit and by a quit request
 * from a component. A listener on the quit hook counts its calls and looks the component up in the
 * world, which shows whether the scene was still loaded at that moment.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/sdl/game_loop.h"

using namespace Platform;

namespace {

struct QuitOnSecondFrame : Component {
    int updates = 0;
    void Update() override {
        if (++updates == 2) Runtime::Current().Quit(0);
    }
};

// Each way the loop ends raises the quit hook once, while the scene is still there.
TEST(GameLoop, EndingRaisesTheQuitHookOnceWithTheSceneStillLoaded) {
    for (const bool quitRequested : {false, true}) {
        Runtime runtime(1);
        runtime.scenes.Register(
            "Lobby", [](Scene& scene) { scene.world().CreateObject("quitter").AddComponent<QuitOnSecondFrame>(); });
        runtime.scenes.Load("Lobby");
        int calls = 0;
        // Stays -1 if the hook never runs or finds no component, which no real update count can
        // equal.
        int updatesSeen = -1;
        runtime.onQuit.AddListener([&] {
            ++calls;
            const auto* component = runtime.world.FindComponent<QuitOnSecondFrame>();
            updatesSeen = component ? component->updates : -1;
        });
        std::ostringstream out, err;
        // With a limit of 1 the loop ends before the component's second update, so one update is
        // seen. With 5 the request at update 2 ends it first.
        const auto options = GameLoopOptions::Headless({64, 36}, quitRequested ? 5 : 1, TESK_SOURCE_DIR "/assets");
        EXPECT_EQ(RunGameLoop(runtime, options, out, err), 0) << err.str();
        EXPECT_EQ(calls, 1) << "quit requested: " << quitRequested;
        EXPECT_EQ(updatesSeen, quitRequested ? 2 : 1);
        runtime.NotifyQuit();
        EXPECT_EQ(calls, 1) << "a second notice raised the hook again";
    }
}

}  // namespace
