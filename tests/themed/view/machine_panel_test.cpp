#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/input/key.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/paytable/pay_table_item.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"

namespace {

namespace fs = std::filesystem;
using Corvala::Slot::TeskUI;
using RavvelFramework::Ravvel;

const fs::path kMachineFile = fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";
// Used both to step the runtime and to turn counted frames into seconds, so the two stay in
// agreement if it changes.
constexpr double kDt = 1.0 / 60.0;

// The shipped machine's scene, played with the pointer, keys and pad.
struct Game {
    Platform::Runtime runtime{3};
    TeskUI* view = nullptr;

    // The view is null if the build fails, and machine() and ledger() dereference it without a
    // check.
    Game() { view = Corvala::Slot::BuildMachineScene(runtime.world, kMachineFile); }
    Ravvel& machine() { return *view->slot; }
    RavvelFramework::GameInfo& ledger() { return *machine().gameInfo(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(kDt);
    }
    // The default limit is 20 s of scene time; a caller that may have to wait out a long round
    // passes more. The state is checked before each step, so an idle machine is left untouched.
    bool UntilIdle(int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (machine().isIdle()) return true;
            Frames(1);
        }
        return false;
    }
    Platform::SceneObject* Named(const std::string& name) { return runtime.world.Find(name); }
    // A click at the centre of the named object, as a player's would be.
    void Click(const std::string& name) {
        Platform::SceneObject* object = Named(name);
        // A failed ASSERT leaves only this method: the test is marked as failed but carries on
        // after the click.
        ASSERT_NE(object, nullptr) << name;
        const glm::vec2 at = Platform::WorldRect(object->transform()).center();
        runtime.input.PointerDown(at);
        Frames(1);
        runtime.input.PointerUp(at);
        Frames(1);
    }
    void Key(Platform::Key key) {
        runtime.input.Press(key);
        Frames(1);
        runtime.input.Release(key);
        Frames(1);
    }
};

TEST(MachinePanel, PlaysTwentyLinesAndShowsTheLedger) {
    Game game;
    ASSERT_NE(game.view, nullptr);
    ASSERT_TRUE(game.UntilIdle());
    EXPECT_EQ(game.machine().lineManager->currentIndex(), 20);
    EXPECT_EQ(game.view->textLines->text, "20");
    EXPECT_EQ(game.view->textBet->text, "1");
    EXPECT_EQ(game.view->textRoundCost->text, "20");
    EXPECT_EQ(game.view->textMoney->text, "1000");
    for (const char* name : {"Button Play", "Button Bet Up", "Button Bet Down", "Button Max Bet", "Button Lines Up",
                             "Button Lines Down", "Button Pay Table"}) {
        Platform::SceneObject* object = game.Named(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_NE(object->GetComponent<Platform::Button>(), nullptr) << name;
    }
}

TEST(MachinePanel, ButtonsChangeBetAndLinesByPointer) {
    Game game;
    ASSERT_TRUE(game.UntilIdle());
    struct Case {
        const char* button;
        int bet, lines;
    };
    const Case cases[] = {{"Button Bet Up", 2, 20},     {"Button Bet Up", 5, 20},   {"Button Bet Down", 2, 20},
                          {"Button Lines Down", 2, 19}, {"Button Lines Up", 2, 20}, {"Button Lines Up", 2, 20},
                          {"Button Max Bet", 50, 20}};  // the largest bet 1000 coins pay on 20 lines
    for (const Case& c : cases) {
        game.Click(c.button);
        EXPECT_EQ(game.ledger().bet, c.bet) << c.button;
        EXPECT_EQ(game.machine().lineManager->currentIndex(), c.lines) << c.button;
        EXPECT_EQ(game.view->textBet->text, std::to_string(c.bet)) << c.button;
        EXPECT_EQ(game.view->textRoundCost->text, std::to_string(c.bet * c.lines)) << c.button;
    }
    // None of these clicks was a press of play.
    EXPECT_TRUE(game.machine().isIdle());
    EXPECT_EQ(game.ledger().balance, 1000);
    // Not even the smallest bet fits: MAX BET takes that one, and the spin's refusal says why.
    game.ledger().balance = 10;
    game.Click("Button Max Bet");
    EXPECT_EQ(game.ledger().bet, 1);
}

TEST(MachinePanel, KeyboardFocusAndPadReachTheButtons) {
    Game game;
    ASSERT_TRUE(game.UntilIdle());
    auto* events = game.runtime.world.FindComponent<Platform::EventSystem>();
    ASSERT_NE(events, nullptr);
    // From the spin button down to max bet.
    game.Key(Platform::Key::Down);
    ASSERT_NE(events->currentSelected(), nullptr);
    EXPECT_EQ(events->currentSelected()->gameObject().name(), "Button Max Bet");
    // The pad's A (as Space) spins, whatever has the focus; Enter presses the focused button.
    game.runtime.input.Press(Platform::PadButton::A);
    game.Frames(1);
    game.runtime.input.Release(Platform::PadButton::A);
    game.Frames(1);
    EXPECT_FALSE(game.machine().isIdle()) << "a spin";
    EXPECT_EQ(game.ledger().bet, 1);
    ASSERT_TRUE(game.UntilIdle());
    EXPECT_EQ(events->currentSelected()->gameObject().name(), "Button Max Bet");
    game.ledger().balance = 5000;  // enough for the top bet on 20 lines
    game.Key(Platform::Key::Enter);
    EXPECT_EQ(game.ledger().bet, 100);
}

TEST(MachinePanel, PayTableOpensAsAPageThatHoldsTheClicks) {
    Game game;
    ASSERT_TRUE(game.UntilIdle());
    // The page exists from the start but is inactive, and the second argument lets the search find
    // it in that state. The same object is switched on and off, so the pointer serves for the
    // whole test.
    Platform::SceneObject* page = game.runtime.world.Find("Pay Table", true);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->activeSelf());
    game.Click("Button Pay Table");
    ASSERT_TRUE(page->activeSelf());
    EXPECT_EQ(game.runtime.world.FindComponents<RavvelFramework::PayTableItem>().size(), 10u) << "one a symbol";
    // The buttons beneath, a click off them and Space leave the machine alone.
    game.Click("Button Bet Up");
    game.Click("Button Play");
    game.Click("Title");
    // Had the click on "Button Bet Up" come through, the bet would be 2, as it is once the page is
    // closed.
    EXPECT_EQ(game.ledger().bet, 1);
    EXPECT_TRUE(game.machine().isIdle());
    game.Key(Platform::Key::Space);  // the close button has the focus
    EXPECT_FALSE(page->activeSelf());
    game.Click("Button Pay Table");
    game.Click("Button Close");
    EXPECT_FALSE(page->activeSelf());
    game.Click("Button Bet Up");
    EXPECT_EQ(game.ledger().bet, 2);
}

// In the shipped machine a round without a win is quick: at most 3 s from
// the press until a press would start the next one.
TEST(MachinePanel, RoundsWithoutAWinRestWithinThreeSeconds) {
    Game game;
    int quiet = 0;
    // The rounds share one game, so balance and level carry over. At 20 coins a round, twelve
    // rounds cost 240 of the 1000 at most, so the coins cannot run out.
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(game.UntilIdle(6000));
        const int hitsBefore = game.ledger().totalHits;
        const int levelBefore = game.view->tesk->data.lv;
        game.view->PressPlay();
        int frames = 0;
        // A frame is run before the first look at isIdle, so that the rest from before the press
        // is not taken for the end of the round.
        do {
            game.Frames(1);
            ++frames;
        } while (!game.machine().isIdle() && frames < 6000);
        // A level-up holds the machine for its banner.
        if (game.ledger().totalHits != hitsBefore || game.view->tesk->data.lv != levelBefore) continue;
        ++quiet;
        EXPECT_LE(frames * kDt, 3.0) << "round " << round;
    }
    // Rounds with a hit or a level-up are skipped above; without this check the test would pass
    // even if no round had been measured.
    EXPECT_GT(quiet, 0);
}

}  // namespace
