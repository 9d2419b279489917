#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/audio_source.h"
#include "platform/input/key.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "engine/ledger/game_info.h"
#include "engine/machine/ravvel.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"

namespace {

namespace fs = std::filesystem;
using Corvala::Slot::TeskUI;

const fs::path kMachineFile = fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";

struct Game {
    Platform::Runtime runtime{3};
    TeskUI* view = nullptr;

    Game() {
        view = Corvala::Slot::BuildMachineScene(runtime.world, kMachineFile);
        // Past the machine's intro, which takes no presses.
        Frames(2);
        for (int i = 0; i < 600 && view && view->slot && !view->slot->isIdle(); ++i) Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(1.0 / 60.0);
    }
    // A press of Space, a click off the buttons, and time for a round.
    void PressEverything() {
        runtime.input.Press(Platform::Key::Space);
        Frames(1);
        runtime.input.Release(Platform::Key::Space);
        runtime.input.PointerDown({10.f, 10.f});
        Frames(1);
        runtime.input.PointerUp({10.f, 10.f});
        Frames(400);
    }
};

// The view's parts are objects of their own and may go first: the view then
// does without them, and the sanitizer build would catch any use of the freed ones.
TEST(TeskUI, OutlivesTheMachineAndItsParts) {
    Game game;
    ASSERT_NE(game.view, nullptr);
    RavvelFramework::Ravvel* machine = game.view->slot.Get();
    ASSERT_NE(machine, nullptr);
    game.view->PressPlay();
    game.Frames(30);  // mid-spin

    game.runtime.world.Destroy(machine->gameObject());
    game.runtime.world.Destroy(game.view->buttonPlay->gameObject());
    game.runtime.world.Destroy(game.view->textMoney->gameObject());
    game.runtime.world.Destroy(*game.view->tesk->assets[Corvala::Slot::TeskSound::Bet]);
    game.Frames(1);
    EXPECT_FALSE(game.view->slot);
    EXPECT_FALSE(game.view->buttonPlay);
    EXPECT_FALSE(game.view->textMoney);
    game.PressEverything();
    EXPECT_TRUE(game.view->IsAlive());
}

// The other way round: a view that goes first takes its listeners off the
// machine and the button, which play on without calling into it.
TEST(TeskUI, GoingFirstTakesItsListenersOff) {
    Game game;
    ASSERT_NE(game.view, nullptr);
    RavvelFramework::Ravvel& machine = *game.view->slot;
    Platform::Button& button = *game.view->buttonPlay;
    const std::size_t withView = machine.callbacks.onRoundStart.ListenerCount();
    const std::size_t clicksWithView = button.onClick.ListenerCount();

    game.runtime.world.Destroy(*game.view);
    game.Frames(1);
    EXPECT_EQ(machine.callbacks.onRoundStart.ListenerCount(), withView - 1);
    EXPECT_EQ(button.onClick.ListenerCount(), clicksWithView - 1);

    const int balance = machine.gameInfo()->balance;
    machine.Play();
    game.Frames(600);
    EXPECT_NE(machine.gameInfo()->balance, balance);  // a round was played and paid for
    button.onClick.Raise();
}

}  // namespace

namespace {

// Nothing drawn over the panel (texts, frames, effects) takes the pointer
// from its buttons.
TEST(TeskUI, EveryButtonTakesThePointerAtItsCentre) {
    Game game;
    auto* events = game.runtime.world.FindComponent<Platform::EventSystem>();
    ASSERT_NE(events, nullptr);
    const std::vector<Platform::Button*> buttons = game.runtime.world.FindComponents<Platform::Button>();
    ASSERT_FALSE(buttons.empty());
    for (Platform::Button* button : buttons) {
        if (!button->IsInteractable()) continue;
        const glm::vec2 centre = Platform::WorldRect(button->transform()).center();
        EXPECT_EQ(events->ButtonAt(centre), button) << button->gameObject().name();
    }
}

}  // namespace
