#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/input/key.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "engine/ledger/game_info.h"
#include "engine/machine/ravvel.h"
#include "themed/autoplay/autoplay.h"
#include "themed/game/tesk.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"

namespace {

namespace fs = std::filesystem;
using Corvala::Slot::Autoplay;
using Corvala::Slot::AutoplayStop;
using Corvala::Slot::TeskUI;
using RavvelFramework::Ravvel;

const fs::path kMachineFile = fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";
constexpr double kDt = 1.0 / 60.0;

// The shipped machine's scene with its autoplay.
struct Game {
    Platform::Runtime runtime{5};
    TeskUI* view = nullptr;
    Autoplay* autoplay = nullptr;

    Game() {
        view = Corvala::Slot::BuildMachineScene(runtime.world, kMachineFile);
        autoplay = runtime.world.FindComponent<Autoplay>();
    }
    Ravvel& machine() { return *view->slot; }
    RavvelFramework::GameInfo& ledger() { return *machine().gameInfo(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(kDt);
    }
    bool UntilIdle(int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (machine().isIdle()) return true;
            Frames(1);
        }
        return false;
    }
    // Runs until autoplay stops; false when it still runs after `maxFrames`.
    bool UntilStopped(int maxFrames = 20000) {
        for (int i = 0; i < maxFrames && autoplay->running(); ++i) Frames(1);
        return !autoplay->running();
    }
    Platform::SceneObject* Named(const std::string& name) { return runtime.world.Find(name); }
    std::string TextOf(const std::string& name) {
        Platform::SceneObject* object = Named(name);
        auto* text = object ? object->GetComponent<Platform::Text>() : nullptr;
        return text && object->activeInHierarchy() ? text->text : "(not shown)";
    }
    std::string Focused() {
        auto* events = runtime.world.FindComponent<Platform::EventSystem>();
        return events && events->currentSelected() ? events->currentSelected()->gameObject().name() : "";
    }
    void Key(Platform::Key key) {
        runtime.input.Press(key);
        Frames(1);
        runtime.input.Release(key);
        Frames(1);
    }
    void Click(const std::string& name) {
        Platform::SceneObject* object = Named(name);
        ASSERT_NE(object, nullptr) << name;
        const glm::vec2 at = Platform::WorldRect(object->transform()).center();
        runtime.input.PointerDown(at);
        Frames(1);
        runtime.input.PointerUp(at);
        Frames(1);
    }
    // Starts with a loss limit of `loss` and `spins` spins; no level up comes in between.
    void Start(int loss, int spins = 25) {
        view->tesk->data.expNext = 2147483647;
        autoplay->settings.lossLimit = loss;
        autoplay->settings.spins = spins;
        ASSERT_FALSE(autoplay->Begin());
    }
};

// The page by keys alone: Enter on AUTO opens it with the focus on START,
// the arrows stay among its buttons, START without a loss limit says why,
// Escape closes it and the focus goes back to the spin button.
TEST(AutoplayView, ThePageWorksByKeys) {
    Game game;
    ASSERT_TRUE(game.autoplay);
    ASSERT_TRUE(game.UntilIdle());
    auto* events = game.runtime.world.FindComponent<Platform::EventSystem>();
    events->SetSelectedGameObject(game.Named("Button Auto")->GetComponent<Platform::Button>());
    game.Key(Platform::Key::Enter);
    Platform::SceneObject* page = game.runtime.world.Find("Autoplay", true);
    ASSERT_TRUE(page && page->activeSelf());
    EXPECT_EQ(game.Focused(), "Button Autoplay Start");
    game.Key(Platform::Key::Enter);
    EXPECT_FALSE(game.autoplay->running());
    EXPECT_EQ(game.TextOf("Text Autoplay Message"), "Set a loss limit to start autoplay");
    // The refusal leads to the loss limit.
    EXPECT_EQ(game.Focused(), "Button Loss Limit Up");
    game.Key(Platform::Key::Enter);
    EXPECT_EQ(game.TextOf("Text Loss Limit"), "50");
    EXPECT_EQ(game.TextOf("Text Autoplay Message"), "");
    for (Platform::Key key : {Platform::Key::Up, Platform::Key::Up, Platform::Key::Up, Platform::Key::Up,
                              Platform::Key::Up, Platform::Key::Up, Platform::Key::Up, Platform::Key::Right}) {
        game.Key(key);
        const Platform::SceneObject* focused = events->currentSelected() ? &events->currentSelected()->gameObject() : nullptr;
        ASSERT_TRUE(focused);
        EXPECT_TRUE(focused->transform().IsChildOf(page->transform())) << focused->name() << " is off the page";
    }
    // Space on the page presses its focused button, not the machine's spin.
    game.Key(Platform::Key::Space);
    EXPECT_TRUE(game.machine().isIdle());
    game.Key(Platform::Key::Escape);
    EXPECT_FALSE(page->activeSelf());
    EXPECT_EQ(game.Focused(), "Button Play");
    EXPECT_FALSE(game.autoplay->running());
}

// Each outside stop ends autoplay with its own line; when the coins run out
// the machine does not open the shop.
TEST(AutoplayView, StopsFromOutsideSayWhy) {
    struct Case {
        const char* name;
        void (*set)(Game&);
        AutoplayStop stop;
        const char* line;
    };
    const Case cases[] = {
        {"the coins run out", [](Game& g) { g.ledger().balance = 10; }, AutoplayStop::NoCoins,
         "Autoplay stopped: not enough coins for the next spin"},
        {"a level up", [](Game& g) { g.view->tesk->data.exp = g.view->tesk->data.expNext - 1; }, AutoplayStop::LevelUp,
         "Autoplay stopped on a level up"},
        {"the panel's own bet raise", [](Game& g) { g.view->onTimedBetRaise.Raise(); }, AutoplayStop::BetRaised,
         "Autoplay stopped: the bet went up"},
        // Between two rounds: the click stops autoplay and starts no spin.
        {"a click on the spin button",
         [](Game& g) {
             ASSERT_TRUE(g.UntilIdle());
             g.Click("Button Play");
         },
         AutoplayStop::Press, ""},
    };
    for (const Case& c : cases) {
        Game game;
        ASSERT_TRUE(game.UntilIdle()) << c.name;
        game.Start(50000);
        game.Frames(2);
        ASSERT_TRUE(game.autoplay->running()) << c.name;
        EXPECT_EQ(game.TextOf("Text Autoplay Count"), "24") << c.name;
        // What the case sets takes effect from the next round on.
        if (c.stop == AutoplayStop::LevelUp) game.view->tesk->data.expNext = 100;
        c.set(game);
        ASSERT_TRUE(game.UntilStopped()) << c.name;
        EXPECT_EQ(game.autoplay->rules().lastStop(), c.stop) << c.name;
        EXPECT_EQ(game.TextOf("Text Autoplay Notice"), *c.line ? c.line : "(not shown)") << c.name;
        EXPECT_EQ(game.TextOf("Text Autoplay Count"), "(not shown)") << c.name;
        EXPECT_EQ(game.Named("Button Play")->transform().Find("Caption IG")->gameObject().activeSelf(), true) << c.name;
        game.Frames(120);
        EXPECT_EQ(game.runtime.scenes.overlayCount(), 0u) << c.name << ": nothing opened over the machine";
        if (c.stop == AutoplayStop::BetRaised) {
            // "BET UP" stands for the bet's caption a while, then the caption is back.
            EXPECT_EQ(game.TextOf("Text Bet Up"), "BET UP");
            EXPECT_EQ(game.TextOf("Label Bet"), "(not shown)");
            game.Frames(60);
            EXPECT_EQ(game.TextOf("Text Bet Up"), "(not shown)");
            EXPECT_EQ(game.TextOf("Label Bet"), "BET");
        }
        if (c.stop != AutoplayStop::Press) continue;
        ASSERT_TRUE(game.UntilIdle());
        game.Frames(60);
        EXPECT_EQ(game.ledger().roundsCompleted, 1) << "the click spun nothing";
    }
}

// The stake a start is measured against is the round cost of the panel's bet and lines.
TEST(AutoplayView, AStartBelowOneStakeIsRefused) {
    Game game;
    ASSERT_TRUE(game.UntilIdle());
    ASSERT_TRUE(game.view->SetBet(3));
    ASSERT_EQ(game.ledger().roundCost(), 200);
    game.autoplay->settings.lossLimit = 100;
    EXPECT_EQ(game.autoplay->Begin().value_or(""), "A loss limit below one 200 spin stops autoplay at once");
    EXPECT_FALSE(game.autoplay->running());
    game.autoplay->settings.lossLimit = 200;
    EXPECT_FALSE(game.autoplay->Begin());
    EXPECT_TRUE(game.autoplay->running());
}

TEST(AutoplayView, TheSettingsAreKeptWhenAutoplayStarts) {
    Game game;
    ASSERT_TRUE(game.UntilIdle());
    Platform::PreferenceStore& store = *game.runtime.prefs;
    EXPECT_EQ(Corvala::Slot::StoredAutoplaySettings(store), Corvala::Slot::AutoplaySettings{});
    game.autoplay->settings.stopOnFeature = true;
    game.Start(200, 100);
    EXPECT_EQ(store.GetString("autoplay"), "100,0,0,1,200,0");
    EXPECT_EQ(Corvala::Slot::StoredAutoplaySettings(store), game.autoplay->settings);
    // A text that does not read back gives the defaults.
    store.SetString("autoplay", "100,0,0,1,201,0");
    EXPECT_EQ(Corvala::Slot::StoredAutoplaySettings(store), Corvala::Slot::AutoplaySettings{});
}

}  // namespace
