/*
 * Runs the demo menu in a small world of three screens and checks how it switches screens, opens
 * and closes, and shows the frame rate. Demo builds the scene and fills in the menu's fields; the
 * tests then call the menu directly or run frames, and read the result from the scene's objects.
 * Each case builds its own Demo, because a switch or a frame changes the state the next one would
 * start from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "engine/debug/demo_menu.h"
#include "engine/util/lang.h"

namespace {

using Platform::SceneObject;
using RavvelFramework::DemoMenu;

// Three screens, the second one shown, and the menu open as the scene starts.
struct Demo {
    Platform::Runtime runtime{1};
    std::vector<SceneObject*> screens;
    SceneObject* menuObject = nullptr;
    Platform::Text* fps = nullptr;
    Platform::Image* flag = nullptr;
    DemoMenu* menu = nullptr;

    explicit Demo(bool showFPS = true, float frequency = 1.f, int shown = 1) {
        Platform::World& world = runtime.world;
        // The scope lasts until the constructor returns, so the menu's fields are filled in before
        // it closes. The starting index comes from the list of screens, which is still empty when
        // the component is added.
        Platform::World::BuildScope build(world);
        for (int i = 0; i < 3; ++i) {
            screens.push_back(&world.CreateObject("Screen " + std::to_string(i)));
            // A `shown` of -1 matches no index and leaves all three screens inactive.
            screens.back()->SetActive(i == shown);
        }
        menuObject = &world.CreateObject("Menu");
        fps = world.CreateObject("Text FPS").AddComponent<Platform::Text>();
        flag = world.CreateObject("Flag").AddComponent<Platform::Image>();
        menu = world.CreateObject("Demo").AddComponent<DemoMenu>();
        for (SceneObject* screen : screens) menu->list.push_back({screen});
        menu->menu = menuObject;
        menu->textFPS = fps;
        menu->imageLanguage = flag;
        menu->spriteEN = "flag_en";
        menu->spriteJP = "flag_jp";
        menu->showFPS = showFPS;
        menu->frequency = frequency;
    }

    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (SceneObject* screen : screens) shown.push_back(screen->activeSelf());
        return shown;
    }
};

TEST(DemoMenu, StartsOnTheActiveScreenWithTheMenuClosed) {
    Demo demo;
    EXPECT_EQ(demo.menu->currentIndex(), 1);
    EXPECT_FALSE(demo.menuObject->activeSelf());
    demo.menu->ToggleMenu();
    EXPECT_TRUE(demo.menuObject->activeSelf());
    demo.menu->ToggleMenu();
    EXPECT_FALSE(demo.menuObject->activeSelf());
}

// Every switch closes the menu; only one in range changes the screen, and
// one outside the list says so in the log.
TEST(DemoMenu, SwitchSlot) {
    struct Case {
        int index;
        std::vector<bool> shown;
        int current;
        bool logged;
    };
    // The demo starts on screen 1, so 2 and 0 move away from it and 1 stays without a log line. 3
    // and -1 are the nearest indices outside the list on either side.
    const Case cases[] = {
        {2, {false, false, true}, 2, false}, {0, {true, false, false}, 0, false}, {1, {false, true, false}, 1, false},
        {3, {false, true, false}, 1, true},  {-1, {false, true, false}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Demo demo;
        // The menu starts closed, so it is opened first; otherwise the check that a switch closes
        // it would pass without the switch doing anything.
        demo.menu->ToggleMenu();
        // Created after the scene, so it holds only what the switch logs.
        Platform::Log::Capture log;
        demo.menu->SwitchSlot(c.index);
        EXPECT_EQ(demo.Shown(), c.shown);
        EXPECT_EQ(demo.menu->currentIndex(), c.current);
        EXPECT_FALSE(demo.menuObject->activeSelf());
        EXPECT_EQ(log.Contains("DemoMenu: no screen " + std::to_string(c.index)), c.logged);
    }
}

TEST(DemoMenu, SwitchWithNoScreenShownAtCreationShowsTheChosenOne) {
    Demo demo(false, 1.f, -1);
    EXPECT_EQ(demo.menu->currentIndex(), -1);
    demo.menu->SwitchSlot(0);
    EXPECT_EQ(demo.Shown(), (std::vector<bool>{true, false, false}));
}

TEST(DemoMenu, LanguageStaysEnglish) {
    Demo demo;
    demo.menu->ToggleLanguage();
    // The current language is shared state outside the demo, so a test that changed it would
    // affect those run later.
    EXPECT_EQ(Corvala::Lang::current, Corvala::Lang::ID::EN);
    EXPECT_EQ(demo.flag->sprite, "flag_en");
    EXPECT_EQ(Corvala::Lang::Get("Buy"), "Buy");
}

// The read-out is frames over real seconds, rounded halves to even, every
// `frequency` seconds of real time.
TEST(DemoMenu, FrameRateReadOut) {
    struct Case {
        const char* what;
        float frequency;
        std::vector<double> deltas;
        std::string text;
    };
    const std::vector<double> sixty(60, 1.0 / 60.0);
    // 5 frames in 2 s are 2.5 and give 2; 7 frames are 3.5 and give 4. Both are needed: rounding
    // halves up would give 3 for the first, and cutting off the fraction would give 3 for the
    // second. Deltas of 0.25 and 0.5 are exact in binary, so they add up to exactly 2 s.
    const Case cases[] = {
        {"60 frames in a second", 1.f, sixty, "FPS: 60"},
        {"4 in 2 s", 2.f, {0.5, 0.5, 0.5, 0.5}, "FPS: 2"},
        {"2.5 a second, to even", 2.f, {0.25, 0.25, 0.5, 0.5, 0.5}, "FPS: 2"},
        {"3.5 a second, to even", 2.f, {0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.5}, "FPS: 4"},
        {"before the first interval ends", 1.f, {0.5}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Demo demo(true, c.frequency);
        for (double delta : c.deltas) demo.runtime.RunFrame(delta);
        EXPECT_EQ(demo.fps->text, c.text);
    }
    // Runs the same 60 frames that gave a read-out above, so an empty text here comes from the
    // switch and not from too little time.
    Demo off(false);
    for (double delta : sixty) off.runtime.RunFrame(delta);
    EXPECT_EQ(off.fps->text, "") << "showFPS off: no read-out";
}

}  // namespace
