/*
 * Drives a screen of several slot machines the way a player would, by pointer and keys, and reads
 * the outcome back from the scene. A fixture builds it from three machine files and steps the
 * runtime in fixed sixtieths of a second, so results depend on frame counts and not on real time.
 * The spin and menu tests first wait for the machines to come to rest, then act, run a few frames
 * and compare the active machines, the focused button and the screen's index. The load test goes
 * without the fixture, since it expects the build to fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/key.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "engine/machine/ravvel.h"
#include "themed/view/demo_scene.h"

namespace {

namespace fs = std::filesystem;
using RavvelFramework::Ravvel;

const fs::path kMachines = fs::path(TESK_SOURCE_DIR) / "data" / "machines";

// The constructor can leave screen null, so each test using the fixture asserts it before going
// on.
struct Demo {
    Platform::Runtime runtime{5};
    Corvala::Slot::DemoScreen* screen = nullptr;

    Demo() {
        screen = Corvala::Slot::BuildDemoScene(
            runtime.world, {kMachines / "tesk.json", kMachines / "bonus.json", kMachines / "ways.json"});
        Frames(2);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(1.0 / 60.0);
    }
    // Press and release each get a frame of their own, so the scene sees the button go down before
    // it comes up.
    void ClickAt(glm::vec2 at) {
        runtime.input.PointerDown(at);
        Frames(1);
        runtime.input.PointerUp(at);
        Frames(1);
    }
    // A missing name is a non-fatal failure, since a gtest ASSERT cannot be used in a function
    // that returns a value; the point given back is then (-1, -1).
    glm::vec2 CentreOf(const std::string& name) const {
        Platform::SceneObject* object = runtime.world.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? Platform::WorldRect(object->transform()).center() : glm::vec2(-1.f);
    }
    void Click(const std::string& name) { ClickAt(CentreOf(name)); }
    void Key(Platform::Key key) {
        runtime.input.Press(key);
        Frames(1);
        runtime.input.Release(key);
        Frames(1);
    }
    // The active machines by name, and whether each is at rest (the bonus
    // machine waits for its first press without starting a round).
    std::vector<std::pair<std::string, bool>> Machines() const {
        std::vector<std::pair<std::string, bool>> machines;
        // A locked machine counts as busy even in the Idle state, so a wait on this list also
        // covers the lock.
        for (const Ravvel* machine : runtime.world.FindComponents<Ravvel>())
            machines.emplace_back(machine->gameObject().name(),
                                  !machine->isLocked() && (machine->state() == Ravvel::State::Idle ||
                                                           machine->state() == Ravvel::State::NotStarted));
        return machines;
    }
    std::string Selected() const {
        auto* events = runtime.world.FindComponent<Platform::EventSystem>();
        return events && events->currentSelected() ? events->currentSelected()->gameObject().name() : "";
    }
    // Checks before it steps, so machines already at rest cost no frames. It gives up after 600
    // frames, ten seconds of game time. With no active machine the list is empty and counts as at
    // rest.
    bool RunUntilAtRest() {
        for (int i = 0; i < 600; ++i) {
            bool idle = true;
            for (const auto& [name, isIdle] : Machines()) idle = idle && isIdle;
            if (idle) return true;
            Frames(1);
        }
        return false;
    }
};

using Machines = std::vector<std::pair<std::string, bool>>;

// The three machines side by side; each spin button starts its own machine
// only, and a click off the buttons starts none.
TEST(DemoScene, ShowsTheThreeMachinesEachWithItsSpinButton) {
    Demo demo;
    ASSERT_NE(demo.screen, nullptr);
    ASSERT_TRUE(demo.RunUntilAtRest());
    EXPECT_EQ(demo.Machines(), (Machines{{"Tesk", true}, {"TeskBonus", true}, {"TeskWays", true}}));
    EXPECT_EQ(demo.Selected(), "Button Spin 1");
    demo.ClickAt({960.f, 40.f});
    demo.Frames(5);
    EXPECT_EQ(demo.Machines(), (Machines{{"Tesk", true}, {"TeskBonus", true}, {"TeskWays", true}}));
    // Button numbers follow the order of the files given to the build: 3 is ways.json, so only
    // TeskWays may leave its rest.
    demo.Click("Button Spin 3");
    demo.Frames(5);
    EXPECT_EQ(demo.Machines(), (Machines{{"Tesk", true}, {"TeskBonus", true}, {"TeskWays", false}}));
}

// The menu takes the focus and the clicks while open: the screen's buttons
// beneath are out of reach; a machine chosen from it is shown alone, with
// the focus on its spin button, which Enter presses.
TEST(DemoScene, MenuSwitchesScreensAndHoldsTheInput) {
    Demo demo;
    ASSERT_NE(demo.screen, nullptr);
    ASSERT_TRUE(demo.RunUntilAtRest());
    // Taken while the menu is still closed, so the later click lands on the very spot where the
    // spin button was reachable.
    const glm::vec2 spin1 = demo.CentreOf("Button Spin 1");
    demo.Click("Button Demo Menu");
    EXPECT_TRUE(demo.screen->menuOpen());
    EXPECT_EQ(demo.Selected(), "Button All Machines");
    demo.ClickAt(spin1);
    demo.Frames(5);
    EXPECT_EQ(demo.Machines(), (Machines{{"Tesk", true}, {"TeskBonus", true}, {"TeskWays", true}}));

    // The menu button, above the dimmed page, closes the menu again.
    demo.Click("Button Demo Menu");
    EXPECT_FALSE(demo.screen->menuOpen());
    EXPECT_EQ(demo.Selected(), "Button Spin 1");
    demo.Click("Button Demo Menu");

    demo.Key(Platform::Key::Down);
    EXPECT_EQ(demo.Selected(), "Button Machine 1");
    // The focus goes from All Machines to Machine 1 and now to Machine 2, which Enter chooses;
    // hence index 2 below, with 0 standing for all three.
    demo.Key(Platform::Key::Down);
    demo.Key(Platform::Key::Enter);
    EXPECT_FALSE(demo.screen->menuOpen());
    EXPECT_EQ(demo.screen->currentIndex(), 2);
    ASSERT_TRUE(demo.RunUntilAtRest());
    // The list is compared whole, so this also proves that the other two machines are no longer
    // active.
    EXPECT_EQ(demo.Machines(), (Machines{{"TeskBonus", true}}));
    EXPECT_EQ(demo.Selected(), "Button Spin 2");
    demo.Key(Platform::Key::Enter);
    demo.Frames(3);
    EXPECT_EQ(demo.Machines(), (Machines{{"TeskBonus", false}}));

    // Back to all three, from the mouse this time.
    demo.Click("Button Demo Menu");
    demo.Click("Button All Machines");
    EXPECT_EQ(demo.screen->currentIndex(), 0);
    EXPECT_EQ(demo.Machines().size(), 3u);
}

TEST(DemoScene, ReadsOutTheFrameRate) {
    Demo demo;
    ASSERT_NE(demo.screen, nullptr);
    // Sixty steps of 1/60 s make one second of game time, and the readout must show the rate of
    // those steps, however fast the test itself runs.
    demo.Frames(60);
    auto* fps = demo.runtime.world.Find("Text FPS");
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->GetComponent<Platform::Text>()->text, "FPS: 60");
}

// One good file beside the missing one is not enough: the result is null for the whole set. The
// log capture starts before the build so that it catches the line naming the file.
TEST(DemoScene, AMachineThatDoesNotLoadBuildsNothing) {
    Platform::Runtime runtime{1};
    Platform::Log::Capture log;
    EXPECT_EQ(Corvala::Slot::BuildDemoScene(runtime.world, {kMachines / "tesk.json", kMachines / "missing.json"}),
              nullptr);
    EXPECT_TRUE(log.Contains("missing.json"));
}

}  // namespace
