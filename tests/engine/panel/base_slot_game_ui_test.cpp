/*
 * Checks the panel that shows a machine's ledger in texts and passes bet and line presses on to
 * the machine. The tests build a Panel, wait for idle, then press, play or raise a callback and
 * read the ledger and the texts. Figures travel from the ledger to the texts when a callback
 * arrives or a refresh is called, while presses go the other way and are refused when the machine
 * is busy. The wait for idle matters, because the first round is still queued after loading and a
 * bet set then is refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line_manager.h"
#include "engine/panel/base_slot_game_ui.h"
#include "fixtures/machines.h"
#include "harness/machine_harness.h"

using namespace RavvelFramework;
using TeskTest::MachineHarness;

namespace {

// Counts the reactions that reach a derived panel, so the wiring is seen
// to call the virtual operations.
struct CountingPanel : BaseSlotGameUI {
    int lineSwitches = 0;
    void OnLineSwitch(const LineInfo& info) override {
        ++lineSwitches;
        // The base operation still has to run, since it refreshes the texts that the line tests
        // read next to this count.
        BaseSlotGameUI::OnLineSwitch(info);
    }
};

// `lines` paylines along the middle row.
nlohmann::json Lines(int lines) {
    // The lines may share a row because the test that uses them looks at how many are on, not at
    // what they pay.
    nlohmann::json all = nlohmann::json::array();
    for (int i = 0; i < lines; ++i) all.push_back({{"order", i}, {"row", 1}});
    return all;
}

// The test machine with its panel, which activates it; every text and
// indicator is an object of its own.
struct Panel {
    MachineHarness harness;
    // The panel and the text objects live in the machine's world, so these are plain pointers that
    // must not be followed once a test has destroyed what they point to.
    CountingPanel* ui = nullptr;
    std::vector<Platform::SceneObject*> parts;

    // `change` edits the machine's JSON before it is loaded. Without `withDebugText` the panel's
    // `debugText` stays unset, which the panel has to cope with.
    explicit Panel(const std::function<void(nlohmann::json&)>& change = {}, bool withDebugText = true) {
        const bool loaded = harness.LoadText(TestSupport::TestMachineJson(change), [&](Ravvel& machine) {
            // Switched off so that a machine found running was started by the panel and not by
            // itself.
            machine.config.autoActivate = false;
            Platform::World& world = machine.world();
            ui = world.CreateObject("Panel").AddComponent<CountingPanel>();
            ui->slot = &machine;
            for (auto* text : {&ui->textMoney, &ui->textRoundCost, &ui->textLines, &ui->textRound, &ui->textIncome,
                               &ui->textBet, &ui->textFreeSpin, &ui->textBonus, &ui->debugText}) {
                if (text == &ui->debugText && !withDebugText) continue;
                Platform::SceneObject& object = world.CreateObject("Text");
                *text = object.AddComponent<Platform::Text>();
                // Holds the text objects but not the two indicators, so a test that destroys the
                // parts leaves the indicators in place.
                parts.push_back(&object);
            }
            ui->goFreeSpin = &world.CreateObject("Free Spin");
            ui->goBonus = &world.CreateObject("Bonus");
        });
        // A fatal ASSERT returns from its function and cannot be used in a constructor, so a
        // failed load is recorded here and the test goes on.
        EXPECT_TRUE(loaded);
    }
    Ravvel& machine() { return harness.machine(); }
    GameInfo& ledger() { return *machine().gameInfo(); }
    LineManager& lines() { return *machine().lineManager; }
    bool Idle() { return harness.RunUntilIdle(); }
};

// A ledger that resumes a bet, or a bet list replaced by a skin's: the index
// follows the ledger's bet where the list holds it, and stays inside the list.
TEST(BaseSlotGameUI, TheBetIndexFollowsTheLedgersBet) {
    struct Case {
        std::vector<int> list;
        int bet, indexBefore, index;
    };
    // A bet in the list moves the index to it: 10 in 2, 10, 100 gives 1. A bet of 7 is in none of
    // the lists, so the index stays at 1 where that fits, drops from 2 to 1 in a list of two, and
    // becomes 0 in an empty list.
    const Case cases[] = {
        {{2, 10, 100}, 10, 0, 1}, {{2, 10, 100}, 100, 1, 2}, {{2, 10, 100}, 7, 1, 1}, {{5, 20}, 7, 2, 1}, {{}, 7, 2, 0},
    };
    for (const Case& c : cases) {
        Panel panel;
        ASSERT_TRUE(panel.Idle());
        // The index is set while the panel still has its own three bets, so 2 is in range.
        // Swapping the list afterwards is what can leave it past the end.
        ASSERT_TRUE(panel.ui->SetBet(c.indexBefore));
        panel.ui->betList = c.list;
        panel.ledger().bet = c.bet;
        panel.ui->FollowLedgerBet();
        EXPECT_EQ(panel.ui->betIndex(), c.index) << "bet " << c.bet << " in a list of " << c.list.size();
        EXPECT_EQ(panel.ledger().bet, c.bet) << "the ledger keeps its bet";
        EXPECT_EQ(panel.ui->textBet->text, std::to_string(c.bet));
    }
}

TEST(BaseSlotGameUI, CreationActivatesTheMachineAndShowsTheLedger) {
    Panel panel;
    EXPECT_TRUE(panel.machine().isInitialized());
    ASSERT_TRUE(panel.Idle());
    EXPECT_EQ(panel.ui->textMoney->text, "1000");
    EXPECT_EQ(panel.ui->textBet->text, std::to_string(panel.ledger().bet));
    EXPECT_FALSE(panel.ui->goFreeSpin->activeSelf());
    EXPECT_FALSE(panel.ui->goBonus->activeSelf());
    EXPECT_EQ(panel.ui->textRound->text, "Round. 1");
    // The idle raise waits about 17 minutes, not one second.
    EXPECT_TRUE(panel.ui->IsInvoking("RaiseBet"));
    // Long enough for a raise after one second to have moved the index to 1.
    panel.harness.RunFrames(120);
    EXPECT_EQ(panel.ui->betIndex(), 0);
}

// The delayed raise says when it took effect, and only then: a raise the
// machine refuses (the bet already the highest) changes nothing to announce.
TEST(BaseSlotGameUI, TheDelayedRaiseTellsWhenItRaisedTheBet) {
    struct Case {
        int startIndex;
        int raises, index;
    };
    // From index 0 the raise takes effect and is told once. Index 2 is the highest bet, so the
    // timer runs out with nothing raised and nothing told.
    const Case cases[] = {{0, 1, 1}, {2, 0, 2}};
    for (const Case& c : cases) {
        Panel panel;
        ASSERT_TRUE(panel.Idle());
        ASSERT_TRUE(panel.ui->SetBet(c.startIndex));
        int raises = 0;
        Platform::Connections connections;
        connections.Listen(panel.ui->onTimedBetRaise, [&] { ++raises; });
        // A game clock 200 times as fast reaches 1000 s in about 300 frames.
        panel.harness.runtime().time.SetTimeScale(200.f);
        // The delay divided by the game time that passes in a frame, plus ten frames so that
        // rounding cannot end the run just before the timer fires.
        const int frames = static_cast<int>(BaseSlotGameUI::kIdleRaiseDelay / (200.0 * panel.harness.dt())) + 10;
        panel.harness.RunFrames(frames);
        EXPECT_EQ(raises, c.raises) << "from index " << c.startIndex;
        EXPECT_EQ(panel.ui->betIndex(), c.index) << "from index " << c.startIndex;
        EXPECT_FALSE(panel.ui->IsInvoking("RaiseBet"));
    }
}

TEST(BaseSlotGameUI, BetsStepThroughTheListWithoutWrapping) {
    Panel panel;
    ASSERT_TRUE(panel.Idle());
    BaseSlotGameUI& ui = *panel.ui;
    struct Step {
        void (BaseSlotGameUI::*press)();
        int bet, index;
    };
    // The ledger starts with a bet of 1, which is not in the list 2, 10, 100, while the index is
    // 0. Lowering at index 0 does nothing, so the bet stays 1, and the first raise goes to index 1
    // and 10, passing over 2. The bet 2 is reached on the way back down, and both ends hold when
    // pressed again.
    const Step steps[] = {{&BaseSlotGameUI::LowerBet, 1, 0},   {&BaseSlotGameUI::RaiseBet, 10, 1},
                          {&BaseSlotGameUI::RaiseBet, 100, 2}, {&BaseSlotGameUI::RaiseBet, 100, 2},
                          {&BaseSlotGameUI::LowerBet, 10, 1},  {&BaseSlotGameUI::LowerBet, 2, 0},
                          {&BaseSlotGameUI::LowerBet, 2, 0}};
    int n = 0;
    for (const Step& step : steps) {
        (ui.*step.press)();
        EXPECT_EQ(panel.ledger().bet, step.bet) << "step " << n;
        EXPECT_EQ(ui.betIndex(), step.index) << "step " << n;
        EXPECT_EQ(ui.textBet->text, std::to_string(step.bet)) << "step " << n;
        ++n;
    }
    EXPECT_EQ(ui.textRoundCost->text, std::to_string(panel.ledger().roundCost()));
}

TEST(BaseSlotGameUI, RefusesBetsWhileBusyOrOutOfRange) {
    Panel panel;
    BaseSlotGameUI& ui = *panel.ui;
    // Not started yet: the first round is still queued.
    EXPECT_FALSE(ui.SetBet(1));
    ASSERT_TRUE(panel.Idle());
    // The list has three bets, so -1 and 3 are the nearest indices outside it.
    EXPECT_FALSE(ui.SetBet(-1));
    EXPECT_FALSE(ui.SetBet(3));
    ASSERT_TRUE(ui.SetBet(1));

    panel.machine().AddEvent(5.f, {}, {});
    EXPECT_FALSE(ui.SetBet(2)) << "a machine event is waiting";
    ASSERT_TRUE(panel.Idle());

    panel.machine().Play();
    ASSERT_TRUE(panel.harness.RunUntilState(Ravvel::State::Spinning));
    const std::string shown = ui.textBet->text;
    EXPECT_FALSE(ui.SetBet(2));
    ui.RaiseBet();
    // Neither press returns a result, so the refusal has to be read from the index, the ledger's
    // bet and the text staying as they were.
    ui.MaxBet();
    EXPECT_EQ(ui.betIndex(), 1);
    EXPECT_EQ(panel.ledger().bet, 10);
    EXPECT_EQ(ui.textBet->text, shown);
}

TEST(BaseSlotGameUI, MaxBetSwitchesOnTwentyMoreLinesAtMost) {
    Panel panel([](nlohmann::json& m) { m["lines"] = Lines(25); });
    ASSERT_TRUE(panel.Idle());
    ASSERT_EQ(panel.lines().currentIndex(), 1);
    panel.ui->MaxBet();
    EXPECT_EQ(panel.ledger().bet, 100);
    EXPECT_EQ(panel.ui->betIndex(), 2);
    // One line was on and twenty are added, though 24 were left to switch. The cost is then 21 x
    // 100 = 2100, and the second press adds the remaining four.
    EXPECT_EQ(panel.lines().currentIndex(), 21);
    EXPECT_EQ(panel.ui->textLines->text, "21");
    EXPECT_EQ(panel.ui->textRoundCost->text, "2100");
    panel.ui->MaxBet();
    EXPECT_EQ(panel.lines().currentIndex(), 25) << "the lines left, though the bet was already the highest";
}

TEST(BaseSlotGameUI, LinesSwitchUnderTheMachinesRules) {
    Panel panel;
    ASSERT_TRUE(panel.Idle());
    CountingPanel& ui = *panel.ui;
    const int switches = ui.lineSwitches;
    ui.DisableCurrentLine();  // the first line always stays on
    EXPECT_EQ(panel.lines().currentIndex(), 1);
    EXPECT_EQ(ui.lineSwitches, switches);
    for (int i = 0; i < 6; ++i) ui.EnableNextLine();
    EXPECT_EQ(panel.lines().currentIndex(), 5);
    // Six presses on a machine of five lines: four take the count from 1 to 5, and the last two
    // are refused without a callback.
    EXPECT_EQ(ui.lineSwitches, switches + 4);
    EXPECT_EQ(ui.textLines->text, "5");
    EXPECT_EQ(ui.textRoundCost->text, std::to_string(5 * panel.ledger().bet));
    EXPECT_EQ(ui.debugText->text, "Last Callback: onLineSwitch");
    ui.DisableCurrentLine();
    EXPECT_EQ(ui.textLines->text, "4");

    panel.machine().Play();
    ASSERT_TRUE(panel.harness.RunUntilState(Ravvel::State::Spinning));
    ui.EnableNextLine();
    ui.DisableCurrentLine();
    EXPECT_EQ(panel.lines().currentIndex(), 4);
}

TEST(BaseSlotGameUI, LinesFigureIsTheCostOverTheBet) {
    // Free spins cost nothing a line: the figure is 0, not the line count.
    Panel panel;
    ASSERT_TRUE(panel.Idle());
    panel.ui->EnableNextLine();
    EXPECT_EQ(panel.ui->textLines->text, "2");
    // Writing the mode directly raises no callback, so the texts stay as they were until
    // RefreshRoundCost is called.
    panel.machine().modes.current = &panel.machine().modes.freeSpinMode;
    panel.ui->RefreshRoundCost();
    EXPECT_EQ(panel.ui->textLines->text, "0");
    EXPECT_EQ(panel.ui->textRoundCost->text, "0");
    panel.ledger().bet = 0;
    panel.machine().modes.current = &panel.machine().modes.defaultMode;
    // With a bet of 0 the cost is 0 as well, and cost over bet would divide by zero. The figure
    // must come out as 0 here.
    panel.ui->RefreshRoundCost();
    EXPECT_EQ(panel.ui->textLines->text, "0");
}

TEST(BaseSlotGameUI, RoundInfoFollowsTheChargeAndTheRounds) {
    Panel panel;
    ASSERT_TRUE(panel.Idle());
    for (int i = 0; i < 9; ++i) panel.ui->EnableNextLine();
    ASSERT_EQ(panel.lines().currentIndex(), 5);
    // Index 0 sets the bet to 2 in place of the starting 1, so five lines cost 10 and the money
    // goes from 1000 to 990. The nine presses before it are more than needed; those past the fifth
    // line are refused.
    ASSERT_TRUE(panel.ui->SetBet(0));
    // The charge's balance change shows as the first reel starts: 2 x 5 lines.
    panel.machine().Play();
    ASSERT_TRUE(panel.harness.RunUntil([&] { return panel.ui->textMoney->text == "990"; }, 60, "the charge shown"));
    EXPECT_EQ(panel.ui->textIncome->text, "( -10 )");
    // A find from position 0 that returns 0 means the text begins with these words. The callback's
    // name is left open, as others can follow the charge.
    EXPECT_EQ(panel.ui->debugText->text.rfind("Last Callback: ", 0), 0u);
    ASSERT_TRUE(panel.harness.RunUntilRoundComplete());
    ASSERT_TRUE(panel.Idle());
    EXPECT_EQ(panel.ui->textRound->text, "Round. 2");
}

TEST(BaseSlotGameUI, HitsRefreshTheMoneyOnlyForCoins) {
    Panel panel;
    ASSERT_TRUE(panel.Idle());
    BaseSlotGameUI& ui = *panel.ui;
    struct Case {
        const char* symbol;
        bool moneyShown;
    };
    for (const Case& c : {Case{"S", false}, Case{"X", false}, Case{"K", false}, Case{"A", true}}) {
        // A marker that no refresh would write, so a text still reading `old` was not touched by
        // the hit.
        ui.textMoney->text = "old";
        ui.textRound->text = "old";
        panel.ledger().freeSpins = 3;
        // The callback is raised by hand with a hit that carries just its symbol, so no round is
        // played and the symbol alone decides whether the money text is rewritten.
        HitInfo hit;
        hit.hitSymbol = panel.harness.Symbol(c.symbol);
        panel.machine().callbacks.onProcessHit.Raise(hit);
        EXPECT_EQ(ui.textMoney->text != "old", c.moneyShown) << c.symbol;
        EXPECT_EQ(ui.textRound->text, "Round. 1") << c.symbol;
        EXPECT_EQ(ui.textFreeSpin->text, "3") << c.symbol;
        EXPECT_EQ(ui.debugText->text, "Last Callback: onProcessHit") << c.symbol;
    }
}

TEST(BaseSlotGameUI, ModeChangesSwapTheIndicators) {
    Panel panel;
    ASSERT_TRUE(panel.Idle());
    SlotModeManager& modes = panel.machine().modes;
    BaseSlotGameUI& ui = *panel.ui;
    struct Case {
        SlotMode* from;
        SlotMode* to;
        bool freeSpinShown, bonusShown;
    };
    const Case cases[] = {{&modes.defaultMode, &modes.freeSpinMode, true, false},
                          {&modes.freeSpinMode, &modes.bonusMode, false, true},
                          {&modes.bonusMode, &modes.freeSpinMode, true, false},
                          {&modes.freeSpinMode, &modes.defaultMode, false, false}};
    panel.ledger().bonuses = 2;
    for (const Case& c : cases) {
        // The new mode has to be in place before the callback is raised, because the info passed
        // along names the mode that was left.
        modes.current = c.to;
        panel.machine().callbacks.onSlotModeChange.Raise(SlotModeInfo{c.from});
        EXPECT_EQ(ui.goFreeSpin->activeSelf(), c.freeSpinShown);
        EXPECT_EQ(ui.goBonus->activeSelf(), c.bonusShown);
        EXPECT_EQ(ui.textBonus->text, "2");
    }
    modes.current = &modes.defaultMode;
}

TEST(BaseSlotGameUI, DoesWithoutDebugTextAndPartsThatWent) {
    Panel panel({}, false);
    ASSERT_TRUE(panel.Idle());
    // The panel still refers to these texts when the presses and the round below reach it, so it
    // must notice that they are gone. The bet has to change all the same.
    for (Platform::SceneObject* part : panel.parts) panel.harness.runtime().world.Destroy(*part);
    panel.ui->EnableNextLine();
    panel.ui->RaiseBet();
    EXPECT_EQ(panel.ledger().bet, 10);
    EXPECT_TRUE(panel.harness.AdvanceRound());
}

TEST(BaseSlotGameUI, ListenersGoWithEitherSide) {
    Panel panel;
    ASSERT_TRUE(panel.Idle());
    Ravvel& machine = panel.machine();
    const std::size_t withPanel = machine.callbacks.onLineSwitch.ListenerCount();
    panel.harness.runtime().world.Destroy(*panel.ui);
    // Exactly one listener goes with the panel; those of others stay. The round played next raises
    // callbacks with no panel there to hear them.
    EXPECT_EQ(machine.callbacks.onLineSwitch.ListenerCount(), withPanel - 1);
    EXPECT_TRUE(panel.harness.AdvanceRound());

    Panel other;
    ASSERT_TRUE(other.Idle());
    // Now the machine goes first and the panel stays. From here on the test may use `other.ui` but
    // not `machine()` or `ledger()`, and the presses must end quietly, with SetBet answering false
    // even for a valid index.
    other.harness.runtime().world.Destroy(other.machine().gameObject());
    other.ui->RaiseBet();
    other.ui->MaxBet();
    other.ui->EnableNextLine();
    other.ui->RefreshRoundInfo();
    EXPECT_FALSE(other.ui->SetBet(0));
}

}  // namespace
