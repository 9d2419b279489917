/*
 * Runs the game on a store file and checks buying coins from the click to the saved balance, along
 * with the focus and input rules of the shop scene. Game wires the store, the sandbox purchase
 * service, the crediting object and the scenes; tests then open a scene, lay the shop over it and
 * drive it through pointer, keys and pad. A purchase is first recorded as pending and then
 * credited together with the new balance in one commit, which Committed watches from a second
 * connection. Refused writes and restarts check that coins are neither lost nor paid twice.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/core/log.h"
#include "platform/input/key.h"
#include "platform/purchase/sandbox_purchase_service.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "engine/ledger/balance_info.h"
#include "engine/ledger/game_info.h"
#include "engine/machine/ravvel.h"
#include "themed/save/saved_state.h"
#include "themed/sounds/tesk_sounds.h"
#include "shell/notice/store_notice.h"
#include "shell/coin_shop/coin_purchases.h"
#include "shell/coin_shop/coin_shop.h"
#include "shell/coin_shop/coin_shop_scene.h"
#include "shell/skins/skin_setup.h"
#include "shell/skins/skinned_machine_scene.h"
#include "shell_run.h"

namespace {

namespace fs = std::filesystem;
using Platform::PreferenceStore;

const fs::path kMachineFile = fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";
// The order gives the button numbers: "Button Product 3" buys "big", 5000 coins. Id and coins also
// appear in the stored record, as in "pending,big,5000".
const std::vector<Platform::CoinProduct> kProducts = {{"small", "Pouch", 100, "$0.99", "coin_pack_1"},
                                                      {"mid", "Bag", 600, "$4.99", "coin_pack_2"},
                                                      {"big", "Chest", 5000, "$9.99", "coin_pack_3"}};

std::string BalanceKey() {
    return Corvala::Slot::ProgressKey(Corvala::Slot::kSaveId, Corvala::Slot::SavedKeys::Balance);
}

// Picks what the scene name "Machine" loads: the full scene from kMachineFile for RealMachine, the
// plain one otherwise.
enum class Beneath { Lobby, PlainMachine, RealMachine };

// One run of the game on a store file: the sandbox selling kProducts, the
// shop, a small lobby ("Text Balance", "Button Play"), and either the real
// machine scene or a plain one with only a play button.
struct Game : ShellRun {
    fs::path file;
    int playClicks = 0;

    explicit Game(fs::path storeFile, Beneath machine = Beneath::PlainMachine)
        : ShellRun(7), file(std::move(storeFile)) {
        // The machine selection is held outside this object, so it is cleared here and again in
        // the destructor to keep one test's choice from reaching the next.
        MACHINE_SELECTED::Select({});
        runtime.OpenPrefs(file);
        // Needs the prefs opened above, since it is built on *runtime.prefs and keeps its purchase
        // records in that store.
        runtime.purchases =
            std::make_unique<Platform::SandboxPurchaseService>(*runtime.prefs, runtime.localClock, kProducts);
        AddPurchaseCrediting(runtime);
        AddStoreNotice(runtime);
        RegisterShopScene(runtime.scenes);
        // The loaders and the button listener capture `this`, so a Game must stay at the address
        // where it was built.
        runtime.scenes.Register("Lobby", [this](Platform::Scene& scene) {
            Platform::World& world = scene.world();
            world.CreateObject("Text Balance").AddComponent<Platform::Text>();
            // Fills the text from the store while the scene loads, so a starting balance has to be
            // written before Open.
            world.Find("Text Balance")->AddComponent<RefreshBalance>()->Refresh();
            Base(world);
        });
        if (machine == Beneath::RealMachine)
            RegisterSkinnedMachineScene(runtime.scenes, kMachineFile);
        else
            runtime.scenes.Register("Machine", [this](Platform::Scene& scene) { Base(scene.world()); });
    }
    ~Game() { MACHINE_SELECTED::Select({}); }

    // "Button Play" over the whole screen, with the focus, and the event system.
    void Base(Platform::World& world) {
        Platform::SceneObject& play = world.CreateObject("Button Play");
        // 1920 x 1080 centred on (960, 540) covers the canvas, so a click that slips past the shop
        // raises playClicks wherever it lands.
        play.transform().SetSizeDelta({1920.f, 1080.f});
        play.transform().SetLocalPosition({960.f, 540.f, 0.f});
        auto* button = play.AddComponent<Platform::Button>();
        button->onClick.AddListener([this] { ++playClicks; });
        world.CreateObject("EventSystem").AddComponent<Platform::EventSystem>()->SetSelectedGameObject(button);
    }
    void Open(const char* scene) {
        runtime.scenes.Load(scene);
        Frames(2);
    }
    void OpenShop() {
        runtime.scenes.Load("Shop", Platform::LoadMode::Additive);
        Frames(2);
    }
    // Goes through pointer input at the object's centre and not through the button itself, so
    // whatever lies on top gets the click. A missing object ends only this function: the test is
    // marked failed but runs on.
    void Click(const std::string& name) {
        Platform::SceneObject* object = runtime.world.Find(name);
        ASSERT_NE(object, nullptr) << name;
        ClickAt(Platform::WorldRect(object->transform()).center());
    }
    // Down and up fall in separate frames, so a click takes two frames in all.
    void ClickAt(glm::vec2 at) {
        runtime.input.PointerDown(at);
        Frames(1);
        runtime.input.PointerUp(at);
        Frames(1);
    }
    // Waits at most 1200 frames, 20 seconds at 60 frames a second, and returns false when the time
    // runs out or no machine is in the scene.
    bool UntilIdle() {
        for (int i = 0; i < 1200; ++i) {
            if (auto* m = Machine(); m && m->isIdle()) return true;
            Frames(1);
        }
        return false;
    }
    bool Shown(const std::string& name) { return runtime.world.Find(name) != nullptr; }
    shop& Crediting() { return *runtime.world.Find("Coin Purchases")->GetComponent<shop>(); }
    // Null in the lobby and in the plain machine scene; Ledger() dereferences the result, so it
    // needs the real machine loaded.
    RavvelFramework::Ravvel* Machine() {
        Platform::SceneObject* object = runtime.world.Find("Ravvel for Tesk");
        return object ? object->GetComponent<RavvelFramework::Ravvel>() : nullptr;
    }
    int Ledger() { return Machine()->gameInfo()->balance; }
    // -1 means no saved balance. This reads through the game's own store object; use Committed to
    // see what has reached the file.
    int Stored() { return runtime.prefs->GetInt(BalanceKey(), -1); }
    std::vector<Platform::PurchaseService::Record> Records() { return runtime.purchases->Records(); }
};

// A second connection: it sees only what the game has committed.
struct Committed {
    std::unique_ptr<PreferenceStore> store;
    explicit Committed(const fs::path& file) : store(PreferenceStore::Open(file)) {}
    int balance() const { return store->GetInt(BalanceKey(), -1); }
    // A record reads state,product,coins, for example "credited,big,5000".
    std::string record(const std::string& id) const { return store->GetString("purchase_" + id, "<none>"); }
};

// In the third case INT_MAX - 5 + 100 would overflow an int, so the sum stops at 2147483647.
TEST(CoinCredit, InTheLobbyTheStoreAndTheBalanceTextGetTheCoinsHeldAtTheLargestInt) {
    struct Case {
        int stored;
        int reward;
        int expected;
        const char* shown;
    };
    for (const Case& c : {Case{250, 100, 350, "350"}, Case{250, 0, 250, "250"},
                          Case{INT_MAX - 5, 100, INT_MAX, "2,147,483,647"}}) {
        SCOPED_TRACE(c.stored);
        Game game(TestStoreFile());
        game.runtime.prefs->SetInt(BalanceKey(), c.stored);
        game.Open("Lobby");
        Platform::Log::Capture log;
        game.Crediting().PurchaseSuccsess(c.reward);
        EXPECT_TRUE(log.Contains("Rewarded: " + std::to_string(c.reward)));
        EXPECT_EQ(game.Stored(), c.expected);
        EXPECT_EQ(game.Text("Text Balance"), c.shown);
        EXPECT_EQ(game.Selected(), "Button Play") << "a crediting object without buttons leaves the focus";
    }
}

TEST(CoinCredit, InTheMachineTheLedgerGetsTheCoinsHeldAtTheLargestInt) {
    Game game(TestStoreFile(), Beneath::RealMachine);
    game.Open("Machine");
    ASSERT_TRUE(game.UntilIdle());
    game.Crediting().PurchaseSuccsess(0);
    // A fresh store starts the machine with 1000 coins, the base of the sums here and below: 1000
    // + 0, then + 250.
    EXPECT_EQ(game.Ledger(), 1000);
    game.Crediting().PurchaseSuccsess(250);
    EXPECT_EQ(game.Ledger(), 1250);
    EXPECT_EQ(game.Stored(), 1250) << "a balance change between rounds is saved at once";
    // Written straight into the ledger to start 5 below the limit; adding 100 must then stop at
    // INT_MAX.
    game.Machine()->gameInfo()->balance = INT_MAX - 5;
    game.Crediting().PurchaseSuccsess(100);
    EXPECT_EQ(game.Ledger(), INT_MAX);
}

TEST(CoinCredit, AMachinePurchaseIsSavedInTheCommitThatMarksItCredited) {
    Game game(TestStoreFile(), Beneath::RealMachine);
    game.Open("Machine");
    ASSERT_TRUE(game.UntilIdle());
    game.OpenShop();
    const Committed committed(game.file);
    ASSERT_EQ(committed.balance(), 1000);
    // After the controller's own save: what the file holds while the credit runs.
    std::optional<int> balanceDuring;
    std::string recordDuring;
    // The listener runs inside the credit, before its commit. The optional stays empty if it never
    // fires, which then fails the comparison with 1000. The connection is declared after game and
    // the captured variables, so it is released before them.
    Platform::ScopedConnection peek =
        game.Machine()->callbacks.onAddBalance.AddListener([&](const RavvelFramework::BalanceInfo&) {
            balanceDuring = committed.balance();
            recordDuring = committed.record(game.Records().at(0).purchase.transactionId);
        });
    game.Click("Button Product 3");
    game.Click("Button Confirm");
    ASSERT_EQ(game.Records().size(), 1u);
    const std::string id = game.Records()[0].purchase.transactionId;
    // During the credit the file still holds the old balance and the pending mark; afterwards it
    // holds 6000 and the credited mark. A run that ends in between therefore leaves a purchase the
    // next start can pay.
    EXPECT_EQ(balanceDuring, 1000);
    EXPECT_EQ(recordDuring, "pending,big,5000");
    EXPECT_EQ(game.Ledger(), 6000);
    EXPECT_EQ(committed.balance(), 6000);
    EXPECT_EQ(committed.record(id), "credited,big,5000");
    EXPECT_EQ(game.Text("Text Credited"), "+5000 coins");
    // The shop's read-out counts the coins in as they land.
    EXPECT_EQ(game.Text("Text Shop Coins"), "1000");
    game.Frames(120);
    EXPECT_EQ(game.Text("Text Shop Coins"), "6000");
}

TEST(CoinCredit, AMachineCreditTheStoreRefusesLeavesTheLedgerAndIsPaidOnceAtTheNextStart) {
    const fs::path file = TestStoreFile();
    std::string id;
    {
        Game game(file, Beneath::RealMachine);
        game.Open("Machine");
        ASSERT_TRUE(game.UntilIdle());
        game.OpenShop();
        // The purchase is recorded; the commit that credits it is refused.
        RefuseWritesOf(file, BalanceKey());
        game.Click("Button Product 3");
        game.Click("Button Confirm");
        game.Frames(2);
        ASSERT_EQ(game.Records().size(), 1u);
        id = game.Records()[0].purchase.transactionId;
        EXPECT_FALSE(game.Records()[0].credited);
        EXPECT_EQ(game.Ledger(), 1000) << "the coins left the ledger with the refused commit";
        EXPECT_EQ(game.Text("Text Store Notice"), "Could not save: try again");
        EXPECT_EQ(game.Text("Text Credited"), "<none>");
        // The store takes writes again; the next save (a stake) must not carry the refused credit.
        sqlite3* db = nullptr;
        // The refusal consists of triggers in the database file, so they are dropped through a
        // connection of their own.
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "DROP TRIGGER refuse_INSERT; DROP TRIGGER refuse_UPDATE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // Had the refused 5000 stayed in the ledger, this save would write 5999 and the restart
        // would pay the same purchase on top, giving 10999.
        game.Machine()->updateBalance(-1);
        game.Frames(2);
        EXPECT_EQ(Committed(file).balance(), 999);
    }
    // The next start pays the pending purchase, once.
    Game next(file, Beneath::RealMachine);
    next.Open("Machine");
    next.Frames(2);
    EXPECT_EQ(next.Ledger(), 999 + 5000);
    EXPECT_EQ(Committed(file).balance(), 999 + 5000);
    EXPECT_EQ(Committed(file).record(id), "credited,big,5000");
}

TEST(CoinShopScene, WhileCommitsFailNoPurchaseIsTakenAndTheScreenSaysSo) {
    for (const char* scene : {"Lobby", "Machine"}) {
        SCOPED_TRACE(scene);
        Game game(TestStoreFile(), Beneath::RealMachine);
        game.Open(scene);
        if (std::string(scene) == "Machine") {
            ASSERT_TRUE(game.UntilIdle());
        }
        game.OpenShop();
        bool refuse = true;
        // Refuses every commit, not just writes of the balance as RefuseWritesOf does in the test
        // above, so even the pending record cannot be written.
        game.runtime.prefs->SetCommitFault([&] { return refuse; });
        // The confirmed purchase cannot be recorded: nothing is charged or credited, and the player is told.
        game.Click("Button Product 3");
        game.Click("Button Confirm");
        game.Frames(2);
        EXPECT_TRUE(game.Records().empty());
        EXPECT_EQ(game.Text("Text Store Notice"), "Could not save: try again");
        // While the store keeps refusing, the shop takes no purchase at all.
        game.Click("Button Product 1");
        game.Click("Button Confirm");
        EXPECT_TRUE(game.Records().empty());
        EXPECT_EQ(game.Text("Text Store Notice"), "Could not save: try again");
        EXPECT_EQ(game.Text("Text Credited"), "<none>");
        // The store takes writes again: the next try clears the line and purchases go through.
        refuse = false;
        // First the time until the store is tried again, then the time the line stays up. The cast
        // cuts fractions of a frame, which the 2 extra frames make up for.
        game.Frames(static_cast<int>(StoreNotice::kRetryTime * 60) + 2);
        game.Frames(static_cast<int>(StoreNotice::kShowTime * 60) + 2);
        EXPECT_EQ(game.Text("Text Store Notice"), "<none>");
        game.Click("Button Product 1");
        game.Click("Button Confirm");
        game.Frames(2);
        ASSERT_EQ(game.Records().size(), 1u);
        EXPECT_TRUE(game.Records()[0].credited);
        // 1000 + 100. In the lobby no balance had been saved, so a missing one counts as 1000
        // there too.
        EXPECT_EQ(Committed(game.file).balance(), 1100);
    }
}

TEST(CoinCredit, APendingPurchaseIsCreditedOnceAtTheNextStartAndACreditedOneNever) {
    for (const char* scene : {"Lobby", "Machine"}) {
        SCOPED_TRACE(scene);
        const fs::path file = TestStoreFile();
        {
            auto store = PreferenceStore::Open(file);
            Corvala::Slot::Save(*store, {250, 1, 0, 100});
            // What a run killed between recording a purchase and crediting it leaves.
            store->SetString("purchase_sandbox-5-1", "pending,big,5000");
            // Already credited, so its 600 must not count: 250 + 5000 gives 5250, not 5850.
            store->SetString("purchase_sandbox-5-2", "credited,mid,600");
        }
        // The second run finds the first record marked credited; paying it again would show 10250.
        for (int run = 0; run < 2; ++run) {
            Game game(file, Beneath::RealMachine);
            game.Open(scene);
            game.Frames(2);
            if (std::string(scene) == "Machine") {
                EXPECT_EQ(game.Ledger(), 5250);
            }
            EXPECT_EQ(game.Stored(), 5250) << "run " << run;
            EXPECT_EQ(game.runtime.prefs->GetString("purchase_sandbox-5-1"), "credited,big,5000");
        }
    }
}

TEST(CoinShopScene, EveryControlIsReachedWithKeysAndTheFocusStaysInside) {
    Game game(TestStoreFile());
    game.runtime.prefs->SetInt(BalanceKey(), 250);
    game.Open("Lobby");
    game.OpenShop();
    EXPECT_EQ(game.Selected(), "Button Product 1");
    EXPECT_EQ(game.Text("Label Coin Shop"), "Coin Shop");
    EXPECT_EQ(game.Text("Text Shop Coins"), "250");
    // Starts on product 1. The ends of the row hold the focus, and Up from the close button leads
    // to product 2, not back to product 3 where the walk left the row.
    const std::pair<Platform::Key, const char*> walk[] = {
        {Platform::Key::Left, "Button Product 1"},  {Platform::Key::Right, "Button Product 2"},
        {Platform::Key::Right, "Button Product 3"}, {Platform::Key::Right, "Button Product 3"},
        {Platform::Key::Down, "Button Close"},      {Platform::Key::Down, "Button Close"},
        {Platform::Key::Up, "Button Product 2"},    {Platform::Key::Up, "Button Product 2"},
    };
    for (const auto& [key, expected] : walk) {
        game.Key(key);
        EXPECT_EQ(game.Selected(), expected);
    }
    game.Key(Platform::Key::Enter);
    EXPECT_EQ(game.Selected(), "Button Confirm");
    EXPECT_EQ(game.Text("Text Confirm"), "Bag: 600 coins ($4.99)");
    EXPECT_EQ(game.Text("Text Sandbox"), "Sandbox store: no real money is charged.");
    game.Key(Platform::Key::Right);
    EXPECT_EQ(game.Selected(), "Button Cancel");
    game.Key(Platform::Key::Down);
    EXPECT_EQ(game.Selected(), "Button Cancel") << "the confirmation keeps the focus";
    game.Key(Platform::Key::Escape);
    EXPECT_FALSE(game.Shown("Button Confirm"));
    EXPECT_TRUE(game.runtime.scenes.IsLoaded("Shop")) << "Escape closes the confirmation first";
    // A cancelled confirmation returns to the product it was opened from, while a completed
    // purchase moves the focus to product 1.
    EXPECT_EQ(game.Selected(), "Button Product 2");
    // The first Enter opens the confirmation for product 2, the second presses its confirm button:
    // 250 + 600 = 850.
    game.Key(Platform::Key::Enter);
    game.Key(Platform::Key::Enter);
    EXPECT_EQ(game.Stored(), 850);
    EXPECT_EQ(game.Text("Text Balance"), "850");
    EXPECT_EQ(game.Text("Text Credited"), "+600 coins");
    EXPECT_EQ(game.Selected(), "Button Product 1") << "after a credit";
    game.Frames(120);  // the coins land on the shop's read-out
    EXPECT_EQ(game.Text("Text Shop Coins"), "850");
    game.Key(Platform::Key::Escape);
    EXPECT_FALSE(game.runtime.scenes.IsLoaded("Shop"));
    EXPECT_EQ(game.Selected(), "Button Play");
    EXPECT_EQ(game.playClicks, 0);
}

TEST(CoinShopScene, ThePadsBAndCancelCloseTheConfirmationWithoutBuying) {
    Game game(TestStoreFile());
    game.Open("Lobby");
    game.OpenShop();
    game.Click("Button Product 1");
    ASSERT_TRUE(game.Shown("Button Confirm"));
    // Press and release get a frame each, so B is no longer held when the next click comes.
    game.runtime.input.Press(Platform::PadButton::B);
    game.Frames(1);
    game.runtime.input.Release(Platform::PadButton::B);
    game.Frames(1);
    EXPECT_FALSE(game.Shown("Button Confirm"));
    game.Click("Button Product 1");
    game.Click("Button Cancel");
    EXPECT_FALSE(game.Shown("Button Confirm"));
    EXPECT_TRUE(game.runtime.scenes.IsLoaded("Shop"));
    EXPECT_TRUE(game.Records().empty());
    EXPECT_EQ(game.Stored(), -1) << "nothing written";
}

TEST(CoinShopScene, TheBackdropTakesEveryClickMeantForTheSceneBeneath) {
    Game game(TestStoreFile());
    game.Open("Machine");
    game.OpenShop();
    // Two points near opposite corners and the centre; the play button beneath spans the canvas,
    // so each of them would count if let through.
    for (const glm::vec2 at : {glm::vec2{20.f, 20.f}, glm::vec2{960.f, 540.f}, glm::vec2{1900.f, 1060.f}})
        game.ClickAt(at);
    EXPECT_EQ(game.playClicks, 0);
    EXPECT_TRUE(game.runtime.scenes.IsLoaded("Shop"));
}

TEST(CoinShopScene, ACreditPlaysThePurchaseSound) {
    Game game(TestStoreFile());
    // The reference cast throws if the runtime uses another audio output, so the test cannot read
    // counts from the wrong type.
    auto& audio = dynamic_cast<Platform::SilentAudio&>(*game.runtime.audio);
    const std::string clip = Corvala::Slot::TeskSoundName(Corvala::Slot::TeskSound::Purchase);
    audio.AddClip(clip, {});
    game.Open("Lobby");
    game.OpenShop();
    game.Click("Button Product 1");
    EXPECT_EQ(audio.plays[clip], 0);
    game.Click("Button Confirm");
    EXPECT_EQ(audio.plays[clip], 1);
}

TEST(CoinShopExit, TheFocusGoesToButtonPlayOnlyWithAControllerOrKeys) {
    struct Case {
        bool keysOrPad;
        std::vector<std::string> controllers;
        const char* focus;
    };
    // Either the key or pad flag or a connected controller is enough for the focus; the last case
    // has neither.
    for (const Case& c : {Case{true, {}, "Button Play"}, Case{false, {"Pad"}, "Button Play"}, Case{false, {}, ""}}) {
        SCOPED_TRACE(c.focus);
        Game game(TestStoreFile());
        game.runtime.device.keysOrPad = c.keysOrPad;
        game.runtime.input.SetConnectedControllers(c.controllers);
        game.Open("Machine");
        game.OpenShop();
        // Closed with the pointer, so the result hangs on the two settings above and not on a key
        // press.
        game.Click("Button Close");
        game.Frames(1);  // the scene goes at the next frame's start
        EXPECT_FALSE(game.runtime.scenes.IsLoaded("Shop"));
        EXPECT_EQ(game.Selected(), c.focus);
    }
}

TEST(CoinShopExit, WithoutButtonPlayTheShopStillCloses) {
    Game game(TestStoreFile());
    game.runtime.input.SetConnectedControllers({"Pad"});
    game.Open("Machine");
    // The connected pad makes the shop want a focus target on closing, as in the test above. The
    // button stays in the world but is inactive, so closing has to cope without it.
    game.runtime.world.Find("Button Play")->SetActive(false);
    game.OpenShop();
    game.Key(Platform::Key::Escape);
    EXPECT_FALSE(game.runtime.scenes.IsLoaded("Shop"));
}

}  // namespace
