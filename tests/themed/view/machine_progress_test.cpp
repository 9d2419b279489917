/*
 * Runs the machine scene on a store each test can read back, checking that saved progress reaches
 * the ledger and that ledger changes reach the store. Session fills the store, opens the scene and
 * steps frames at 60 a second; the tests then change the ledger or play a round and compare the
 * stored record with it. A last test runs the demo scene on a bare runtime and expects no saved
 * balance.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/text.h"
#include "engine/ledger/game_info.h"
#include "engine/machine/ravvel.h"
#include "themed/save/saved_state.h"
#include "themed/view/demo_scene.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"

namespace {

namespace fs = std::filesystem;
using Corvala::Slot::Progress;
using Corvala::Slot::TeskUI;

const fs::path kMachineFile = fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";

// The machine scene on an in-memory store that a test may fill first.
struct Session {
    Platform::Runtime runtime{7};

    explicit Session(const Progress* stored = nullptr) {
        // Must come before the scene loads, or the machine would open without this progress.
        if (stored) Corvala::Slot::Save(*runtime.prefs, *stored);
        Corvala::Slot::RegisterMachineScene(runtime.scenes, kMachineFile);
        runtime.scenes.Register("Lobby", [](Platform::Scene& scene) { scene.world().CreateObject("Lobby"); });
        runtime.scenes.Load("Machine");
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(1.0 / 60.0);
    }
    // Looked up on each call because changing scenes removes the view; null once the machine scene
    // is gone.
    TeskUI* view() { return runtime.world.FindComponent<TeskUI>(); }
    // Needs the machine scene open: the view is dereferenced unchecked.
    RavvelFramework::GameInfo& ledger() { return *view()->slot->gameInfo(); }
    // Reads the store, not the scene, so it still works after the view is gone.
    Progress stored() {
        Progress p;
        Corvala::Slot::Load(*runtime.prefs, p);
        return p;
    }
};

TEST(MachineProgress, FirstRunWritesTheStartingCoinsAndAStoredBalanceReachesTheLedger) {
    Session first;
    EXPECT_EQ(first.stored(), (Progress{1000, 1, 0, 100}));
    // The fallback of -1 keeps a missing key from passing as 100.
    EXPECT_EQ(first.runtime.prefs->GetInt("game1_expNext", -1), 100) << "the whole record, in one commit";
    EXPECT_EQ(first.ledger().balance, 1000);

    const Progress stored{5432, 6, 70, 3200};
    Session again(&stored);
    EXPECT_EQ(again.ledger().balance, 5432);
    EXPECT_EQ(again.view()->tesk->data, stored);
    ASSERT_TRUE(again.view()->textMoney);
    EXPECT_EQ(again.view()->textMoney->text, "5432");
}

TEST(MachineProgress, TheStakeAndEachRoundAreSaved) {
    const Progress stored{5000, 2, 10, 200};
    Session session(&stored);
    // Waits at most 600 frames, 10 s, for the machine to be idle before the press.
    for (int i = 0; i < 600 && !session.view()->slot->isIdle(); ++i) session.Frames(1);
    session.view()->PressPlay();
    session.Frames(1);
    // Mid-spin, the stake is stored already.
    ASSERT_EQ(session.ledger().roundsCompleted, 0);
    ASSERT_LT(session.ledger().balance, 5000);
    EXPECT_EQ(session.stored().balance, session.ledger().balance);
    for (int i = 0; i < 600 && session.ledger().roundsCompleted < 1; ++i) session.Frames(1);
    ASSERT_GE(session.ledger().roundsCompleted, 1);
    // Relies on the round's result: a win of exactly the stake would bring the balance back to
    // 5000.
    EXPECT_NE(session.ledger().balance, 5000);
    const Corvala::Slot::CorvalaSlotData& data = session.view()->tesk->data;
    // 10 stored plus 20 for the lines makes 30; hits can only add to it.
    EXPECT_GE(data.exp, 30) << "20 lines and any hits";
    // Level 2 and its requirement of 200 stay as they were only while exp remains below 200.
    EXPECT_EQ(session.stored(), (Progress{session.ledger().balance, 2, data.exp, 200}));
}

// Coins that arrive between rounds are kept by leaving the scene or quitting.
TEST(MachineProgress, LeavingTheSceneAndQuittingSaveTheBalance) {
    for (const bool quit : {false, true}) {
        const Progress stored{5000, 3, 0, 400};
        Session session(&stored);
        // Set directly with no round played, so no stake or result can have saved the 6000.
        session.ledger().balance = 6000;
        if (quit) {
            // No frame follows, so the save has to happen within this call.
            session.runtime.NotifyQuit();
        } else {
            session.runtime.scenes.Load("Lobby");
            session.Frames(1);
            ASSERT_EQ(session.view(), nullptr);
        }
        EXPECT_EQ(session.stored(), (Progress{6000, 3, 0, 400})) << (quit ? "quit" : "left");
    }
}

// The demo's machines are not the player's: they neither read nor write progress.
TEST(MachineProgress, DemoMachinesLeaveTheStoreAlone) {
    Platform::Runtime runtime{7};
    const fs::path machines = fs::path(TESK_SOURCE_DIR) / "data" / "machines";
    Corvala::Slot::RegisterDemoScene(runtime.scenes, {kMachineFile, machines / "bonus.json", machines / "ways.json"});
    runtime.scenes.Load("Demo");
    for (int i = 0; i < 300; ++i) runtime.RunFrame(1.0 / 60.0);
    ASSERT_NE(runtime.world.FindComponent<TeskUI>(), nullptr);
    runtime.NotifyQuit();
    EXPECT_FALSE(runtime.prefs->HasKey("game1_balance"));
}

}  // namespace
