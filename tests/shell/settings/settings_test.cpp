/*
 * Runs the settings page inside a live game and checks what its buttons show, store and change.
 * The page tests go through Game, which loads a small scene with a focused play button and lays
 * the settings scene over it, so that closing the page, its focus and its hold on clicks can be
 * seen against something beneath. Input is followed by at least one frame before its result is
 * read. Stored switches are compared as raw text in the runtime's preferences. The last test
 * builds its own runtime, because it has to pass from the lobby through the settings into a real
 * machine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/input/key.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/scene/transform.h"
#include "platform/tween/motion.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "themed/save/saved_state.h"
#include "shell/lobby/lobby_scene.h"
#include "shell/settings/settings_scene.h"
#include "shell/skins/skin_setup.h"
#include "shell/skins/skinned_machine_scene.h"
#include "shell_run.h"

namespace {

// Taken from the source tree through a macro the build defines, so the machine test runs on the
// project's own data.
const std::filesystem::path kMachineFile = std::filesystem::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";

// The settings page over a scene with the lobby's play button and event system.
struct Game : ShellRun {
    // The device flags are set before any scene is loaded, so both the scene beneath and the page
    // are built under them.
    explicit Game(bool keysOrPad = true, bool television = false) {
        runtime.device.keysOrPad = keysOrPad;
        runtime.device.television = television;
        runtime.scenes.Register("Beneath", [](Platform::Scene& scene) {
            Platform::World& world = scene.world();
            Platform::SceneObject& play = world.CreateObject("Button Play");
            auto* events = world.CreateObject("EventSystem").AddComponent<Platform::EventSystem>();
            // The focus that closing the page must give back: with keys or a pad, the closing test
            // expects "Button Play" to be selected again.
            events->SetSelectedGameObject(play.AddComponent<Platform::Button>());
        });
        RegisterSettingsScene(runtime.scenes);
        runtime.scenes.Load("Beneath");
        Frames(1);
    }
    // Additive keeps "Beneath" loaded under the page. A plain load would replace it, leaving
    // nothing to return to or to shield from clicks.
    Game& Open() {
        runtime.scenes.Load("Settings", Platform::LoadMode::Additive);
        Frames(1);
        return *this;
    }
    // Both lookups are dereferenced directly, so the name must belong to an object the world can
    // find and that object must carry a Button.
    Platform::Button& Button(const char* name) { return *runtime.world.Find(name)->GetComponent<Platform::Button>(); }
    // Clicks the button itself, without a pointer or a raycast, so the result does not depend on
    // layout or on what lies on top.
    void Press(const char* name) {
        Button(name).Click();
        Frames(1);
    }
    // The picture shown and the highlighted one.
    std::string Look(const char* name) {
        Platform::Button& button = Button(name);
        return button.targetGraphic->sprite + " / " + button.spriteState.highlighted;
    }
    // "(none)" is the fallback for a key that was not written, which lets a test tell an untouched
    // switch from one stored as on or off.
    std::string Stored(const char* key) { return runtime.prefs->GetString(key, "(none)"); }
};

// Touch only, so no focus highlight stands in for the pictures.
TEST(SettingsScreen, EachToggleShowsTheActionAPressTakesAndStoresItsSwitch) {
    Game game(false);
    game.Open();
    // The picture names what a press would do, not the present state: "mute_bgm" means that the
    // music is on.
    EXPECT_EQ(game.Look("Button BGM"), "mute_bgm / mute_bgm_highlight") << "no keys: the sound is on";
    EXPECT_EQ(game.Look("Button SFX"), "mute_sfx / mute_sfx_highlight");
    game.Press("Button BGM");
    EXPECT_EQ(game.Stored("BGM"), "MUTE");
    EXPECT_EQ(game.Look("Button BGM"), "unmute_bgm / unmute_bgm_highlight");
    EXPECT_EQ(game.Stored("SFX"), "(none)") << "the other switch is left alone";
    EXPECT_EQ(game.Look("Button SFX"), "mute_sfx / mute_sfx_highlight");
    // Switching back on writes "NO_MUTE" and does not remove the key, so the store differs from
    // its first state although the page looks the same.
    game.Press("Button BGM");
    EXPECT_EQ(game.Stored("BGM"), "NO_MUTE");
    EXPECT_EQ(game.Look("Button BGM"), "mute_bgm / mute_bgm_highlight");
    game.Press("Button SFX");
    EXPECT_EQ(game.Stored("SFX"), "MUTE");
    EXPECT_EQ(game.Look("Button SFX"), "unmute_sfx / unmute_sfx_highlight");
    EXPECT_EQ(game.Button("Button SFX").spriteState.pressed, "");
    EXPECT_EQ(game.Button("Button SFX").spriteState.disabled, "");
}

TEST(SettingsScreen, OpensWithTheStoredSwitchesAndAnyTextButNoMuteCountsAsOff) {
    Game game(false);
    // Both values are stored before the page opens. The odd BGM text is neither "MUTE" nor
    // "NO_MUTE" and shows as off, so the press below has to turn it on and replace the text.
    game.runtime.prefs->SetString("BGM", "off, please");
    game.runtime.prefs->SetString("SFX", "NO_MUTE");
    game.Open();
    EXPECT_EQ(game.Look("Button BGM"), "unmute_bgm / unmute_bgm_highlight");
    EXPECT_EQ(game.Look("Button SFX"), "mute_sfx / mute_sfx_highlight");
    game.Press("Button BGM");
    EXPECT_EQ(game.Stored("BGM"), "NO_MUTE") << "the first press switches it on";
}

TEST(SettingsScreen, EachPressReadsTheStoreAfresh) {
    Game game(false);
    game.Open();
    // The page opened with nothing stored, that is, with the sound on. A state remembered from
    // then would make the press write "MUTE"; reading the store finds "MUTE" and flips it to
    // "NO_MUTE".
    game.runtime.prefs->SetString("SFX", "MUTE");  // changed elsewhere while the page is open
    game.Press("Button SFX");
    EXPECT_EQ(game.Stored("SFX"), "NO_MUTE");
    EXPECT_EQ(game.Look("Button SFX"), "mute_sfx / mute_sfx_highlight");
}

TEST(SettingsScreen, TheFocusStartsOnTheMusicToggleWhereTheScreensKeepOne) {
    struct Case {
        const char* device;
        bool keysOrPad, television;
        std::string selected;
        Platform::Selectable::NavigationMode navigation;
    };
    using Mode = Platform::Selectable::NavigationMode;
    // Either flag is enough to keep a focus: the television has no keys or pad set and still
    // starts on the music toggle. With neither flag nothing is selected and the buttons take no
    // navigation.
    const Case cases[] = {
        {"television", false, true, "Button BGM", Mode::Explicit},
        {"computer with keys", true, false, "Button BGM", Mode::Explicit},
        {"touch screen only", false, false, "", Mode::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        Game game(c.keysOrPad, c.television);
        game.Open();
        EXPECT_EQ(game.Selected(), c.selected);
        for (const char* name : {"Button BGM", "Button SFX", "Button Motion", "Button Close"})
            EXPECT_EQ(game.Button(name).navigation.mode, c.navigation) << name;
    }
}

TEST(SettingsScreen, TheArrowsGoRoundTheFourButtonsAndNeverLeaveThePage) {
    // Keys are on by default here, so the focus starts on "Button BGM" and the first Down leads to
    // "Button SFX".
    Game game;
    game.Open();
    // Five steps for four buttons: the fourth wraps from "Button Close" to "Button BGM", and the
    // fifth shows that the ring goes on from there.
    const char* downwards[] = {"Button SFX", "Button Motion", "Button Close", "Button BGM", "Button SFX"};
    for (const char* next : downwards) {
        game.Key(Platform::Key::Down);
        EXPECT_EQ(game.Selected(), next);
    }
    game.Key(Platform::Key::Up);
    EXPECT_EQ(game.Selected(), "Button BGM");
    // The wrap in the other direction, from the first button up to the last.
    game.Key(Platform::Key::Up);
    EXPECT_EQ(game.Selected(), "Button Close");
    for (const Platform::Key sideways : {Platform::Key::Left, Platform::Key::Right}) {
        game.Key(sideways);
        EXPECT_EQ(game.Selected(), "Button Close");
    }
    // Two steps up from "Button Close" pass "Button Motion" and reach "Button SFX". Its switch is
    // still unset, so Enter stores "MUTE".
    game.Key(Platform::Key::Up);
    game.Key(Platform::Key::Up);
    game.Key(Platform::Key::Enter);  // presses the focused toggle
    EXPECT_EQ(game.Stored("SFX"), "MUTE");
}

// The switch reads ON or OFF, is stored, takes effect in the running game at
// once, and a settings page opened later shows it as stored.
TEST(SettingsScreen, ReduceMotionIsStoredFollowedAtOnceAndReadBack) {
    Game game;
    game.Open();
    // Looks the text up anew on each call, because closing and reopening the page builds new
    // objects and a kept pointer would refer to the old ones.
    const auto caption = [&game] {
        return game.runtime.world.Find("Button Motion")->transform().Find("Caption IG")->gameObject().GetComponent<Platform::Text>()->text;
    };
    EXPECT_EQ(caption(), "OFF");
    EXPECT_FALSE(Platform::Motion().reduced);
    game.Press("Button Motion");
    EXPECT_EQ(game.Stored("ReduceMotion"), "ON");
    EXPECT_TRUE(Platform::Motion().reduced);
    EXPECT_EQ(caption(), "ON");
    // Key runs two frames, so the page has closed before Open loads another; the caption read next
    // comes from the store and not from the old page.
    game.Key(Platform::Key::Escape);
    game.Open();
    EXPECT_EQ(caption(), "ON");
    EXPECT_TRUE(Corvala::Slot::StoredReduceMotion(*game.runtime.prefs));
    game.Press("Button Motion");
    EXPECT_EQ(game.Stored("ReduceMotion"), "OFF");
    EXPECT_FALSE(Platform::Motion().reduced);
    EXPECT_EQ(caption(), "OFF");
    // Anything but ON is full motion.
    game.runtime.prefs->SetString("ReduceMotion", "yes please");
    EXPECT_FALSE(Corvala::Slot::StoredReduceMotion(*game.runtime.prefs));
}

TEST(SettingsScreen, ClosesByItsButtonOrTheBackKeysAndGivesTheFocusBack) {
    struct Case {
        const char* how;
        bool keysOrPad;
        std::string focusAfter;
    };
    const Case cases[] = {{"Close", true, "Button Play"},
                          {"Escape", true, "Button Play"},
                          {"pad B", true, "Button Play"},
                          {"pad Back", true, "Button Play"},
                          {"Close", false, ""}};  // a touch screen keeps no focus
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.keysOrPad ? "" : ", touch only"));
        Game game(c.keysOrPad);
        game.Open();
        const std::string how = c.how;
        if (how == "Close") {
            game.Press("Button Close");
        } else if (how == "Escape") {
            game.Key(Platform::Key::Escape);
        } else {
            // The pad button stays down for a whole frame before its release, so that the page's
            // update can see it.
            const auto pad = how == "pad B" ? Platform::PadButton::B : Platform::PadButton::Back;
            game.runtime.input.Press(pad);
            game.Frames(1);
            game.runtime.input.Release(pad);
        }
        // One more frame for each way of closing; for the pad it is also the first frame after the
        // release.
        game.Frames(1);
        EXPECT_FALSE(game.runtime.scenes.IsLoaded("Settings"));
        EXPECT_TRUE(game.runtime.scenes.IsLoaded("Beneath"));
        EXPECT_EQ(game.Selected(), c.focusAfter);
    }
}

TEST(SettingsScreen, TakesEveryClickMeantForTheSceneBeneath) {
    Game game;
    game.Open();
    auto* events = game.runtime.world.FindComponent<Platform::EventSystem>();
    // One point near the corner and one right over the play button beneath, where a click would
    // otherwise start the game.
    const glm::vec2 corner{40.f, 40.f},
        play = Platform::WorldRect(game.runtime.world.Find("Button Play")->transform()).center();
    for (const glm::vec2 at : {corner, play}) {
        Platform::SceneObject* hit = events->RaycastAt(at);
        ASSERT_TRUE(hit);
        // The hit is the page's own root, so the click reaches neither the scene beneath nor a
        // control of the page.
        EXPECT_EQ(hit->name(), "Settings Page");
    }
}

// Every test starts and ends with no skin held: the holder is the process's.
class SettingsAndMachine : public ::testing::Test {
protected:
    void SetUp() override { MACHINE_SELECTED::Select({}); }
    void TearDown() override { MACHINE_SELECTED::Select({}); }
};

TEST_F(SettingsAndMachine, TheNextMachineStartsWithTheSwitchesInItsMixer) {
    struct Case {
        const char* press;
        float music, effects;
    };
    // Each toggle moves its own channel alone: 0 is the mixer value for on, -80 for muted.
    const Case cases[] = {
        {nullptr, 0.f, 0.f},
        {"Button BGM", -80.f, 0.f},
        {"Button SFX", 0.f, -80.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press ? c.press : "nothing pressed");
        // A new runtime for each case, since the last one expects the music at 0 after the case
        // before it muted the music.
        Platform::Runtime runtime{1};
        RegisterLobbyScene(runtime.scenes, {});
        RegisterSettingsScene(runtime.scenes);
        RegisterSkinnedMachineScene(runtime.scenes, kMachineFile);
        const auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) runtime.RunFrame(1.0 / 60.0);
        };
        runtime.scenes.Load("Lobby");
        frames(1);
        runtime.scenes.Load("Settings", Platform::LoadMode::Additive);
        frames(1);
        if (c.press) runtime.world.Find(c.press)->GetComponent<Platform::Button>()->Click();
        frames(1);
        // Starts at 1, a value no case expects, so a read that left the variables untouched could
        // not pass for a 0.
        float music = 1.f, effects = 1.f;
        ASSERT_TRUE(runtime.mixer.GetFloat("VolumeBGM", music) && runtime.mixer.GetFloat("VolumeSE", effects));
        EXPECT_EQ(music, 0.f) << "the page itself changes nothing that is heard";
        EXPECT_EQ(effects, 0.f);
        runtime.world.Find("Button Close")->GetComponent<Platform::Button>()->Click();
        frames(1);
        // A plain load, so the machine takes the lobby's place; the mixer is read after it has run
        // two frames.
        runtime.scenes.Load("Machine");
        frames(2);
        ASSERT_TRUE(runtime.scenes.IsLoaded("Machine"));
        ASSERT_TRUE(runtime.mixer.GetFloat("VolumeBGM", music) && runtime.mixer.GetFloat("VolumeSE", effects));
        EXPECT_EQ(music, c.music);
        EXPECT_EQ(effects, c.effects);
    }
}

}  // namespace
