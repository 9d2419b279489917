/*
 * Runs the lobby scene in a test runtime and checks what a player meets there: stored progress,
 * the ring of machines, unlocking, the question before leaving and the focus. A scene test makes a
 * LobbyRun with its own list of machines, writes the progress or device settings it needs, and
 * only then calls Open, so that the lobby comes up with them in place. It then acts through keys,
 * pointer or direct calls, lets frames pass, and compares texts, loaded scenes and the store. The
 * last chosen machine and the selected skin are static state that outlives a test, so LobbyRun
 * resets them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/key.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "themed/game/shop_reason.h"
#include "themed/save/saved_state.h"
#include "shell/lobby/create_carousel.h"
#include "shell/lobby/lobby.h"
#include "shell/lobby/lobby_controls.h"
#include "shell/lobby/lobby_scene.h"
#include "shell/scene_names.h"
#include "shell/skins/skin_setup.h"
#include "shell/save/shell_saved_keys.h"
#include "shell_run.h"

namespace {

namespace Save = Corvala::Slot;

// Machine i: "M<i>", opened at `levels[i]` or bought for `costs[i]`, its bets starting at i + 1.
std::vector<CatalogueSkin> Machines(int count, std::vector<int> levels = {}, std::vector<int> costs = {}) {
    std::vector<CatalogueSkin> machines;
    for (int i = 0; i < count; ++i) {
        CatalogueSkin entry;
        entry.name = "M" + std::to_string(i);
        // Lists may be shorter than `count`. Without them machine 0 opens at level 1 and the
        // others at 20, so on a fresh store, which starts at level 1, only machine 0 is open.
        entry.skin.Level = i < static_cast<int>(levels.size()) ? levels[i] : (i == 0 ? 1 : 20);
        entry.skin.Cost = i < static_cast<int>(costs.size()) ? costs[i] : 10000;
        // The first bet tells the machines apart once a skin is selected: {4, 100} can only be
        // machine 3.
        entry.skin.BetList = {i + 1, 100};
        machines.push_back(entry);
    }
    return machines;
}

// The constructor only registers the scenes; nothing is loaded until Open. Between the two a test
// can fill the store, swap it for one on a file, or set the device.
struct LobbyRun : ShellRun {
    explicit LobbyRun(std::vector<CatalogueSkin> machines) {
        Lobby::lastChosen = 0;
        // An empty skin replaces whatever an earlier test selected, so a later check of the bet
        // list sees only this run's choice.
        MACHINE_SELECTED::Select(SkinSetup{});
        RegisterLobbyScene(runtime.scenes, std::move(machines));
        // Empty stand-ins, of the kinds the real scenes are.
        runtime.scenes.Register(SceneNames::kMachine, [](Platform::Scene&) {});
        for (const char* name : {SceneNames::kCoinShop, SceneNames::kSettings})
            runtime.scenes.Register(
                name, [](Platform::Scene&) {}, Platform::SceneKind::Overlay);
    }
    ~LobbyRun() { Lobby::lastChosen = 0; }
    void Open() {
        runtime.scenes.Load("Lobby");
        Frames(2);
    }
    Platform::PreferenceStore& store() { return *runtime.prefs; }
    Lobby& lobby() { return *runtime.world.FindComponent<Lobby>(); }
    CreateCarousel& carousel() { return *runtime.world.FindComponent<CreateCarousel>(); }
    // The carousel is looked up on each call, not kept, because loading the lobby again builds a
    // new one. These helpers dereference what they find, so they need the lobby to be loaded.
    Platform::SceneObject& machine(int i) { return *carousel().carouselObjects[static_cast<std::size_t>(i)].Get(); }
    // Where machine i stands, seen from the centre: 180 is straight along -z, the front.
    float WorldAngle(int i) {
        // atan2 takes x first here, so 0 lies along +z and 90 along +x. An offset of (0, 0, -10)
        // gives 180; one of (-10, 0, 0) gives -90, which becomes 270.
        const glm::vec3 d = machine(i).transform().position() - carousel().transform().position();
        const float degrees = glm::degrees(std::atan2(d.x, d.z));
        return degrees < 0.f ? degrees + 360.f : degrees;
    }
    // The default of -1 keeps a balance that was never written apart from one of 0 coins.
    int StoredBalance() { return store().GetInt(Save::ProgressKey(Save::kSaveId, Save::SavedKeys::Balance), -1); }
    void StoreLevel(int level) { store().SetInt(Save::ProgressKey(Save::kSaveId, Save::SavedKeys::Level), level); }
    void StoreBalance(int balance) {
        store().SetInt(Save::ProgressKey(Save::kSaveId, Save::SavedKeys::Balance), balance);
    }
};

TEST(LobbyStart, AFirstRunWritesTheStartingCoinsAndShowsTheFirstLevel) {
    LobbyRun run(Machines(3));
    run.Open();
    EXPECT_EQ(run.StoredBalance(), 1000);
    EXPECT_EQ(run.Text("Text Balance"), "1000");
    EXPECT_EQ(run.Text("Text Level"), "1");
    EXPECT_EQ(run.Text("Text Exp"), "0 / 100");
    EXPECT_FLOAT_EQ(run.lobby().sliderExp->value(), 0.f);
    EXPECT_EQ(run.Text("Text Machine"), "M0");
}

TEST(LobbyStart, ShowsTheStoredProgressAndTheMarkedMachinesAsOpen) {
    LobbyRun run(Machines(3));
    // The values are balance, level, experience and the experience needed. Level 7 is below the 20
    // that machines 1 and 2 ask for, so only the marker can open machine 2.
    Save::Save(run.store(), {4321, 7, 30, 120});
    MarkUnlocked(run.store(), 2);
    run.Open();
    EXPECT_EQ(run.Text("Text Balance"), "4321");
    EXPECT_EQ(run.Text("Text Level"), "7");
    EXPECT_EQ(run.Text("Text Exp"), "30 / 120");
    // 30 of 120 points fill a quarter of the bar.
    EXPECT_FLOAT_EQ(run.lobby().sliderExp->value(), 0.25f);
    EXPECT_TRUE(run.machine(2).GetComponent<CarouselMachine>()->skin.UNLOCKED);
    EXPECT_FALSE(run.machine(1).GetComponent<CarouselMachine>()->skin.UNLOCKED);
    // The padlocks show it from the first frame on, away from the front too.
    const auto locked = [&](int i) { return run.machine(i).transform().Find("Lock")->gameObject().activeSelf(); };
    EXPECT_FALSE(locked(2));
    EXPECT_TRUE(locked(1));
}

TEST(LobbyStart, TheStoredSwitchesSetTheMixerAsTheAppOpens) {
    LobbyRun run(Machines(2));
    Save::StoreMute(run.store(), Save::SavedKeys::Sfx, true);
    run.Open();
    // Both start at values the checks below refuse, so a level that was not read cannot pass for
    // the expected one.
    float effects = 0.f, music = 1.f;
    ASSERT_TRUE(run.runtime.mixer.GetFloat("VolumeSE", effects) && run.runtime.mixer.GetFloat("VolumeBGM", music));
    EXPECT_EQ(effects, -80.f);
    EXPECT_EQ(music, 0.f) << "no stored switch: the mixer keeps its level";
}

TEST(CarouselPlacement, StepsAndTheMachineInFrontForEachCount) {
    struct Case {
        int machines;
        float angle;
        float target;  // newAngle after placement, before any turn
    };
    // An odd count starts the centre at 1.5 steps, an even one at one step; for
    // 2 and 3 machines the picking ray then finds another machine in front and
    // turns the centre on until machine 0 stands there.
    const Case cases[] = {{5, 72.f, 108.f}, {4, 90.f, 90.f}, {3, 120.f, 60.f}, {2, 180.f, 0.f}, {1, 360.f, 180.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machines);
        // A fresh run for each count, as the placement happens while the lobby comes up.
        LobbyRun run(Machines(c.machines));
        run.Open();
        EXPECT_FLOAT_EQ(run.carousel().angle(), c.angle);
        // Angles that differ by whole turns mean the same place, so the target is brought into one
        // turn first: 540 + 360 = 900 leaves 180.
        EXPECT_NEAR(std::fmod(run.carousel().targetAngle() + 360.f, 360.f), c.target, 1e-3f);
        EXPECT_NEAR(run.WorldAngle(0), 180.f, 1e-2f);
        EXPECT_EQ(run.carousel().ChosenObject, 0);
        // Every machine faces out from the centre, at the circle's radius.
        for (int i = 0; i < c.machines; ++i) {
            // The offset from the centre has length 10, and the machine's own +z axis must point
            // the same way: a dot product of 1 means no angle between them.
            const glm::vec3 d = run.machine(i).transform().position() - run.carousel().transform().position();
            EXPECT_NEAR(glm::length(d), 10.f, 1e-3f);
            const glm::vec3 facing = run.machine(i).transform().rotation() * glm::vec3(0.f, 0.f, 1.f);
            EXPECT_NEAR(glm::dot(facing, glm::normalize(d)), 1.f, 1e-4f);
        }
        EXPECT_NE(run.runtime.world.Find("RaycastPicker"), nullptr);
    }
}

TEST(CarouselTurning, IndexWrapsBothWaysAndTheTurnBringsTheChosenMachineToTheFront) {
    LobbyRun run(Machines(5));
    run.Open();
    CreateCarousel& carousel = run.carousel();
    // The index and the name change within the call, before a frame has passed; only the turn
    // itself takes time. From 0, one step left wraps to 4.
    carousel.rotateTheCarouselLeft();
    EXPECT_EQ(carousel.ChosenObject, 4);
    EXPECT_EQ(run.Text("Text Machine"), "M4");
    carousel.rotateTheCarouselRight();
    EXPECT_EQ(carousel.ChosenObject, 0);
    // Four steps right reach the last index, the fifth wraps to 0, and the one after leaves
    // machine 1 chosen for the angle check.
    for (int i = 0; i < 4; ++i) carousel.rotateTheCarouselRight();
    EXPECT_EQ(carousel.ChosenObject, 4);
    carousel.rotateTheCarouselRight();
    EXPECT_EQ(carousel.ChosenObject, 0);
    carousel.rotateTheCarouselRight();
    // 10 % of the rest a frame: after 90 frames the machine is there to a hundredth of a degree.
    run.Frames(90);
    // 0.9 to the power of 90 is about 0.00008, so even half a turn would have less than 0.02
    // degrees left.
    EXPECT_NEAR(run.WorldAngle(1), 180.f, 0.05f);
    // The shorter way round: one step is never taken as four.
    carousel.rotateTheCarouselLeft();
    run.Frames(1);
    // One frame covers a tenth of the 72 degrees, about 7.2, and the bound is 7.92. The long way
    // round is 288 degrees and would move 28.8 in that frame.
    EXPECT_LT(std::abs(run.WorldAngle(1) - 180.f), 72.f * 0.11f);
}

TEST(CarouselTurning, ArrowsOnTheSelectButtonTurnAndKeepTheFocus) {
    LobbyRun run(Machines(5));
    run.Open();
    ASSERT_EQ(run.Selected(), "Button Play");
    run.Key(Platform::Key::Right);
    EXPECT_EQ(run.carousel().ChosenObject, 1);
    // The first press goes back from 1 to 0, the second wraps to 4.
    run.Key(Platform::Key::Left);
    run.Key(Platform::Key::Left);
    EXPECT_EQ(run.carousel().ChosenObject, 4);
    EXPECT_EQ(run.Selected(), "Button Play");
}

TEST(CarouselTurning, ASwipeTurnsOneStepAndATapTurnsToTheMachineOrOpensTheFrontOne) {
    // Each machine opens at level 1, so the tap at the end opens the front one instead of trying
    // to buy it.
    LobbyRun run(Machines(5, {1, 1, 1, 1, 1}));
    run.Open();
    // Press and release fall in different frames, with the move just before the release. Equal
    // points make a tap, distant ones a swipe.
    const auto drag = [&](glm::vec2 from, glm::vec2 to) {
        run.runtime.input.PointerDown(from);
        run.Frames(1);
        run.runtime.input.PointerMove(to);
        run.runtime.input.PointerUp(to);
        run.Frames(1);
    };
    // A swipe to the left brings the machine on the right to the front: the last one.
    drag({1200.f, 560.f}, {900.f, 560.f});
    EXPECT_EQ(run.carousel().ChosenObject, 4);
    run.Frames(60);
    // One step of 72 degrees on a circle of radius 10 puts machine 0 about 10 * sin 72 = 9.5 to
    // the side, well past the 5 asked for once 60 frames have passed.
    EXPECT_LT(run.runtime.world.Find("M0")->transform().position().x, run.carousel().transform().position().x - 5.f)
        << "machine 0 moves left with the finger";
    drag({900.f, 560.f}, {1200.f, 560.f});
    EXPECT_EQ(run.carousel().ChosenObject, 0);
    // Starting on a control is no swipe: the button takes it.
    drag({960.f, 140.f}, {600.f, 140.f});
    EXPECT_EQ(run.carousel().ChosenObject, 0);
    run.Frames(60);
    // The front machine's cabinet fills the middle of the screen: a tap there opens it.
    drag({960.f, 560.f}, {960.f, 560.f});
    // One more frame, so that the scene asked for by the tap has time to load.
    run.Frames(1);
    EXPECT_TRUE(run.runtime.scenes.IsLoaded("Machine"));
}

TEST(CarouselUnlock, ByLevelWhenTheMachineFirstComesToTheFront) {
    // Machine 0 opens at level 1: unlocked, marker written, at placement.
    LobbyRun run(Machines(3, {1, 5, 6}));
    // Level 5 meets machine 1's level exactly and falls one short of machine 2's.
    run.StoreLevel(5);
    run.Open();
    EXPECT_TRUE(IsUnlocked(run.store(), 0));
    // The level is already high enough, but the marker is not written while the machine stands at
    // the side. Turning it to the front writes it, within the call.
    EXPECT_FALSE(IsUnlocked(run.store(), 1));
    run.carousel().rotateTheCarouselRight();
    EXPECT_TRUE(IsUnlocked(run.store(), 1));
    EXPECT_EQ(run.Text("Text Unlock"), "");
    EXPECT_EQ(run.Text("Caption IG"), "PLAY");
    run.carousel().rotateTheCarouselRight();
    EXPECT_FALSE(IsUnlocked(run.store(), 2));
    EXPECT_EQ(run.Text("Text Unlock"), "Unlock for 10,000 coins or reach level 6");
    EXPECT_EQ(run.Text("Caption IG"), "UNLOCK");
    run.Frames(1);
    // The captions change within the turning call; the button's picture is checked after a frame.
    EXPECT_EQ(run.carousel().Play->targetGraphic->sprite, "play_locked_highlighted");
}

TEST(CarouselUnlock, ByCoinsOnlyWithTheWholeCost) {
    struct Case {
        int balance;
        bool buys;
    };
    // One coin short and exactly enough. Machine 1 asks for level 20, so coins are the only way to
    // open it here.
    for (const Case c : {Case{9999, false}, Case{10000, true}}) {
        SCOPED_TRACE(c.balance);
        LobbyRun run(Machines(2));
        run.StoreBalance(c.balance);
        run.Open();
        run.carousel().rotateTheCarouselRight();
        run.lobby().Select();
        run.Frames(1);
        EXPECT_EQ(run.runtime.scenes.IsLoaded("Shop"), !c.buys);
        EXPECT_FALSE(run.runtime.scenes.IsLoaded("Machine"));
        // A refused purchase leaves all 9999 coins and opens the shop. A successful one takes the
        // whole 10,000 and leaves 0, not a missing key, which would read as -1.
        EXPECT_EQ(run.StoredBalance(), c.buys ? 0 : 9999);
        EXPECT_EQ(run.Text("Text Balance"), c.buys ? "0" : "9999");
        EXPECT_EQ(IsUnlocked(run.store(), 1), c.buys);
        EXPECT_EQ(run.Text("Caption IG"), c.buys ? "PLAY" : "UNLOCK");
        // The rest concerns the bought machine only.
        if (!c.buys) continue;
        EXPECT_EQ(run.carousel().Play->targetGraphic->sprite, "play_unlocked_highlighted");
        // Bought, not opened: the next selection opens it, in its own skin.
        run.lobby().Select();
        run.Frames(1);
        EXPECT_TRUE(run.runtime.scenes.IsLoaded("Machine"));
        // {2, 100} is machine 1's list, which the empty skin set by the constructor cannot give.
        EXPECT_EQ(MACHINE_SELECTED::Skin.BetList, (std::vector<int>{2, 100}));
    }
}

TEST(CarouselUnlock, AMarkerThatCannotBeWrittenTakesNoCoins) {
    // Coins and marker must change together: if the marker cannot be stored, the price has to stay
    // in the balance, or the player would pay and still find the machine locked.
    const std::filesystem::path file = TestStoreFile();
    {
        // The store takes everything but machine 1's marker.
        auto store = Platform::PreferenceStore::Open(file);
        // Exactly the price, so a lack of coins cannot be what stops the purchase. This store is
        // closed at the end of the block, before the run opens the same file.
        store->SetInt(Save::ProgressKey(Save::kSaveId, Save::SavedKeys::Balance), 10000);
        RefuseWritesOf(file, UnlockKey(1));
    }
    LobbyRun run(Machines(2));
    // Replaces the run's own store before the lobby comes up, so that the lobby works on the
    // prepared file.
    run.runtime.OpenPrefs(file);
    run.Open();
    run.carousel().rotateTheCarouselRight();
    run.lobby().Select();
    run.Frames(1);
    EXPECT_EQ(run.StoredBalance(), 10000);
    // Read through a store opened anew, so the check covers what the file holds and not only what
    // the running store answers.
    EXPECT_EQ(Platform::PreferenceStore::Open(file)->GetInt(Save::ProgressKey(Save::kSaveId, Save::SavedKeys::Balance)),
              10000);
    EXPECT_FALSE(run.carousel().chosen()->skin.UNLOCKED);
    // Five digits are shown with a comma, while 9999 and 4321 appear without one.
    EXPECT_EQ(run.Text("Text Balance"), "10,000");
    EXPECT_EQ(run.Text("Caption IG"), "UNLOCK");
}

TEST(CarouselUnlock, TextTemplatesFillEachPlaceholder) {
    // Cost and level go in as plain numbers, a placeholder may occur more than once or stand next
    // to another, and a template without placeholders comes back unchanged.
    EXPECT_EQ(FillUnlockText("#COST# coins or level #LVL#", 500, 7), "500 coins or level 7");
    EXPECT_EQ(FillUnlockText("Locked", 500, 7), "Locked");
    EXPECT_EQ(FillUnlockText("#COST#/#COST# #LVL##LVL#", 1, 2), "1/1 22");
    // A cost that reads like a placeholder is not filled in again.
    EXPECT_EQ(FillUnlockText("#COST#", 0, 3), "0");
}

// Free spins and bonus rounds left on a machine wait there: its cabinet wears
// a badge, and in front it says what waits.
TEST(LobbyOwed, TheCabinetOfAMachineWithRoundsWaitingSaysSo) {
    LobbyRun run(Machines(3, {1, 1, 1}));
    Save::Progress left{1000, 1, 0, 100};
    // The waiting rounds are tied to a machine by its catalogue name, not by its index.
    left.machine = "M1";
    // The first number is the free spins; the second and third are zero, so no bonus rounds are
    // waiting.
    left.owed = {7, 0, 0, 2, 20};
    Save::Save(run.store(), left);
    run.Open();
    CarouselView& view = *run.runtime.world.FindComponent<CarouselView>();
    ASSERT_TRUE(view.owedCaption);
    // Machine 0 is in front at first. The caption speaks for the front machine alone, while the
    // badges show on the cabinets wherever they stand.
    EXPECT_EQ(view.owedCaption->text, "") << "M0 owes nothing";
    ASSERT_EQ(view.owedBadges.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(view.owedBadges[static_cast<std::size_t>(i)]->activeSelf(), i == 1) << i;
    run.carousel().rotateTheCarouselRight();
    run.Frames(1);
    EXPECT_EQ(view.owedCaption->text, "7 FREE SPINS");
    EXPECT_EQ(run.machine(1).name(), "M1");
}

TEST(LobbyOwed, TheCaptionCountsEachKindOnce) {
    struct Case {
        Save::OwedRounds owed;
        const char* caption;
    };
    // The second and third numbers are both bonus rounds and are added: 2 and 1 give 3. Exactly
    // one takes the singular, a kind with none is left out, and two kinds are joined by a plus
    // sign.
    const Case cases[] = {
        {{}, ""},
        {{1, 0, 0, 1, 1}, "1 FREE SPIN"},
        {{7, 0, 0, 1, 1}, "7 FREE SPINS"},
        {{0, 0, 1, 1, 1}, "1 BONUS ROUND"},
        {{0, 2, 1, 1, 1}, "3 BONUS ROUNDS"},
        {{3, 0, 1, 1, 1}, "3 FREE SPINS + 1 BONUS ROUND"},
    };
    for (const Case& c : cases) EXPECT_EQ(OwedCaption(c.owed), c.caption);
}

TEST(LobbySelect, OpensTheMachineInItsSkinAndComesBackWithItInFront) {
    LobbyRun run(Machines(4, {1, 1, 1, 1}));
    run.Open();
    // From 0 one step left wraps to machine 3, whose bets start at 4.
    run.carousel().rotateTheCarouselLeft();
    // Enter reaches the play button because it has the focus when the lobby opens.
    run.Key(Platform::Key::Enter);
    EXPECT_TRUE(run.runtime.scenes.IsLoaded("Machine"));
    EXPECT_FALSE(run.runtime.scenes.IsLoaded("Lobby"));
    EXPECT_EQ(MACHINE_SELECTED::Skin.BetList, (std::vector<int>{4, 100}));
    run.runtime.scenes.Load("Lobby");
    run.Frames(2);
    EXPECT_EQ(run.carousel().ChosenObject, 3);
    EXPECT_EQ(run.Text("Text Machine"), "M3");
    // Two frames of turning would close only 19 percent of the way, so standing at 180 already
    // means the lobby placed machine 3 in front and did not turn to it.
    EXPECT_NEAR(run.WorldAngle(3), 180.f, 1e-2f);
}

TEST(LobbySelect, WithoutMachinesTheLobbySaysSoAndNothingBreaks) {
    // An empty catalogue leaves no index to wrap and no machine to choose. Turning and selecting
    // must then do nothing, and opening neither the machine nor the shop is part of that.
    LobbyRun run({});
    run.Open();
    Platform::SceneObject* message = run.runtime.world.Find("Text Empty");
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->GetComponent<Platform::Text>()->text, "");
    run.carousel().rotateTheCarouselLeft();
    run.carousel().rotateTheCarouselRight();
    run.lobby().Select();
    run.Frames(2);
    EXPECT_FALSE(run.runtime.scenes.IsLoaded("Machine"));
    EXPECT_FALSE(run.runtime.scenes.IsLoaded("Shop"));
}

TEST(LobbyInput, TheBackKeyAsksBeforeEndingTheAppUnlessAnOverlayIsOpen) {
    LobbyRun run(Machines(2));
    run.Open();
    // With the settings open, the back key must neither end the app nor bring up the question.
    run.lobby().Settings();
    run.Frames(1);
    run.Key(Platform::Key::Escape);
    EXPECT_FALSE(run.runtime.quitStatus());
    EXPECT_EQ(run.Text("Text Leave"), "<none>") << "the overlay keeps the back key";
    run.runtime.scenes.Unload("Settings");
    run.Frames(1);
    run.Key(Platform::Key::Escape);
    EXPECT_FALSE(run.runtime.quitStatus()) << "asks first";
    EXPECT_EQ(run.Text("Text Leave"), "Leave Tesk Slots?");
    // The focus starts on NO, so a hasty Enter keeps the game.
    EXPECT_EQ(run.Selected(), "Button No");
    run.runtime.world.Find("Button Yes")->GetComponent<Platform::Button>()->Click();
    run.Frames(1);
    ASSERT_TRUE(run.runtime.quitStatus());
    // The status is empty until the app is asked to end; 0 is then an ordinary exit.
    EXPECT_EQ(*run.runtime.quitStatus(), 0);
}

// Each back key asks; each way of saying no keeps the game, the lobby and its focus.
TEST(LobbyInput, NoByKeyPadOrButtonKeepsTheGame) {
    struct Case {
        const char* how;
        // Both steps take the run as an argument, because each case gets a fresh one that does not
        // exist yet when the table is built.
        std::function<void(LobbyRun&)> ask, answer;
    };
    // The key is captured by value, as the returned function outlives this call.
    const auto key = [](Platform::Key k) { return [k](LobbyRun& run) { run.Key(k); }; };
    const auto pad = [](Platform::PadButton b) {
        return [b](LobbyRun& run) {
            // A frame passes after the press and another after the release, so that a second press
            // of the same button counts as a new one.
            run.runtime.input.Press(b);
            run.Frames(1);
            run.runtime.input.Release(b);
            run.Frames(1);
        };
    };
    // Asking and answering are mixed across keys, pad and click. The same back key that asks also
    // means no, and Enter means no because NO has the focus.
    const Case cases[] = {
        {"Escape twice", key(Platform::Key::Escape), key(Platform::Key::Escape)},
        {"the pad's B twice", pad(Platform::PadButton::B), pad(Platform::PadButton::B)},
        {"Back, then Enter on NO", pad(Platform::PadButton::Back), key(Platform::Key::Enter)},
        {"Escape, then a click on NO", key(Platform::Key::Escape),
         [](LobbyRun& run) {
             run.runtime.world.Find("Button No")->GetComponent<Platform::Button>()->Click();
             run.Frames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        LobbyRun run(Machines(2));
        run.Open();
        c.ask(run);
        ASSERT_EQ(run.Text("Text Leave"), "Leave Tesk Slots?");
        c.answer(run);
        run.Frames(1);
        EXPECT_FALSE(run.runtime.quitStatus());
        EXPECT_EQ(run.Text("Text Leave"), "<none>");
        EXPECT_EQ(run.Selected(), "Button Play");
        // The lobby takes its keys again: the next back key asks again.
        run.Key(Platform::Key::Escape);
        EXPECT_EQ(run.Text("Text Leave"), "Leave Tesk Slots?");
    }
}

// UNLOCK without the coins opens the shop, and leaves it the line that says why.
TEST(LobbySelect, AnUnlockTheCoinsCannotPayTellsTheShopWhy) {
    // A fresh store holds 1000 coins and level 1, so machine 1 can be opened neither by its 12,000
    // coins nor by its level 20.
    LobbyRun run(Machines(2, {1, 20}, {0, 12000}));
    run.Open();
    run.carousel().rotateTheCarouselRight();
    run.Frames(60);
    run.lobby().Select();
    // The line is ready as soon as Select returns, and taking it clears it, so a later visit to
    // the shop does not repeat it.
    EXPECT_EQ(Corvala::Slot::TakeShopReason(), "Not enough coins to unlock M1: it costs 12,000");
    EXPECT_EQ(Corvala::Slot::TakeShopReason(), "") << "said once";
}

// An overlay the lobby has never heard of covers it as the shop does.
TEST(LobbyInput, AnyOverlayKeepsTheBackKeyAndTheShouldersFromTheLobby) {
    LobbyRun run(Machines(3));
    run.runtime.scenes.Register(
        "Daily gift", [](Platform::Scene& scene) { scene.world().CreateObject("Daily gift"); },
        Platform::SceneKind::Overlay);
    run.Open();
    // Additive loading keeps the lobby running beneath, which is what makes its input worth
    // checking.
    run.runtime.scenes.Load("Daily gift", Platform::LoadMode::Additive);
    run.Frames(1);
    const int front = run.carousel().ChosenObject;
    // Without an overlay, the shoulder would be expected to turn the carousel; here the index must
    // still be the same long after the release.
    run.runtime.input.Press(Platform::PadButton::RightShoulder);
    run.Frames(1);
    run.runtime.input.Release(Platform::PadButton::RightShoulder);
    run.Frames(60);
    EXPECT_EQ(run.carousel().ChosenObject, front);
    run.Key(Platform::Key::Escape);
    EXPECT_FALSE(run.runtime.quitStatus());
}

TEST(LobbyFocus, KeptOnTelevisionsAndWithKeysDroppedForTouch) {
    struct Case {
        const char* device;
        bool television, keysOrPad;
        const char* selected;
        Platform::Selectable::NavigationMode navigation;
    };
    using Mode = Platform::Selectable::NavigationMode;
    // Either a television or keys and pad are enough for a focus. With neither, nothing is
    // selected and the buttons cannot be reached by navigation.
    const Case cases[] = {{"television", true, false, "Button Play", Mode::Automatic},
                          {"computer", false, true, "Button Play", Mode::Automatic},
                          {"phone", false, false, "", Mode::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        LobbyRun run(Machines(2));
        run.runtime.device.television = c.television;
        run.runtime.device.keysOrPad = c.keysOrPad;
        run.Open();
        EXPECT_EQ(Lobby::isTv(), c.television);
        EXPECT_EQ(run.Selected(), c.selected);
        EXPECT_EQ(run.runtime.world.Find("Button Shop")->GetComponent<Platform::Button>()->navigation.mode,
                  c.navigation);
        // The ring round the focus goes with it, and is not there for touch.
        const auto ringOn = [&]() -> std::string {
            // Names the control the ring hangs on. No ring gives the same empty name as no
            // selection, so one comparison serves all three devices.
            const Platform::SceneObject* ring = run.runtime.world.Find("Focus Ring");
            return ring ? ring->transform().parent()->gameObject().name() : "";
        };
        EXPECT_EQ(ringOn(), c.selected);
        if (!c.keysOrPad && !c.television) continue;
        // Moving up must leave the play button and take the ring along.
        run.Key(Platform::Key::Up);
        EXPECT_EQ(ringOn(), run.Selected());
        EXPECT_NE(ringOn(), "Button Play");
    }
    // Some television sticks are known by their model only.
    Platform::Runtime runtime{1};
    // Only the model is set on this runtime, without the television flag that the cases above use.
    runtime.device.model = "AFTMM ATF";
    EXPECT_TRUE(Lobby::isTv());
}

}  // namespace
