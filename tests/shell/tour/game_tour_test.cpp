#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui_rect.h"
#include "platform/ui/button.h"
#include "engine/ledger/game_info.h"
#include "engine/machine/ravvel.h"
#include "platform/core/channel.h"
#include "themed/bonus/tesk_bonus_game.h"
#include "themed/save/saved_state.h"
#include "themed/item_shop/tesk_shop.h"
#include "shell/lobby/lobby_scene.h"
#include "shell/settings/settings_scene.h"
#include "shell/coin_shop/coin_purchases.h"
#include "shell/coin_shop/coin_shop_scene.h"
#include "shell/skins/skin_catalogue.h"
#include "shell/skins/skin_setup.h"
#include "shell/skins/skinned_machine_scene.h"
#include "shell/save/shell_saved_keys.h"
#include "shell_run.h"

namespace {

namespace fs = std::filesystem;
using RavvelFramework::Ravvel;

const fs::path kSource = TESK_SOURCE_DIR;

std::string BalanceKey() {
    return Corvala::Slot::ProgressKey(Corvala::Slot::kSaveId, Corvala::Slot::SavedKeys::Balance);
}

// The whole game as the app puts it together, on a store of the test's own
// with every machine open and coins to spare, played by a restless player:
// into a machine, something under way, out again at a random moment.
struct Tour : ShellRun {
    Platform::Random dice;
    SkinCatalogue skins;
    int machinesLeft = 0;
    // What was under way each time the player left a machine.
    std::map<std::string, int> leftDuring;
    Platform::ScopedConnection hits;
    std::int64_t lastHitFrame = -1000;

    explicit Tour(std::uint64_t seed)
        : ShellRun(seed),
          dice(seed),
          skins(SkinCatalogue::Load(kSource / "data" / "skins.json", SkinNames::Game(kSource / "assets"))) {
        MACHINE_SELECTED::Select({});
        // The hourly coins follow the clock: a still one keeps the tour the same on every run.
        runtime.localClock.Set(*ParsePlayDate("2027-01-03 12:00:00"));
        runtime.OpenPrefs(TestStoreFile());
        Platform::PreferenceStore& store = *runtime.prefs;
        store.SetInt(BalanceKey(), 1000000);
        for (int i = 0; i < static_cast<int>(skins.skins.size()); ++i) MarkUnlocked(store, i);
        InstallSandboxPurchases(runtime, kSource / "data" / "coins.json");
        RegisterLobbyScene(runtime.scenes, skins.skins);
        RegisterShopScene(runtime.scenes);
        RegisterSettingsScene(runtime.scenes);
        RegisterSkinnedMachineScene(runtime.scenes, kSource / "data" / "machines" / "tesk.json");
        runtime.scenes.Load("Lobby");
        Frames(2);
    }
    ~Tour() { MACHINE_SELECTED::Select({}); }

    int Roll(int least, int most) { return dice.Range(least, most + 1); }
    Ravvel* Machine() const {
        Platform::SceneObject* object = runtime.world.Find("Ravvel for Tesk");
        return object ? object->GetComponent<Ravvel>() : nullptr;
    }
    bool InMachine() const { return runtime.scenes.IsLoaded("Machine"); }
    std::string Where() const {
        std::string where;
        for (const char* scene : {"Lobby", "Machine", "Shop", "Settings"})
            if (runtime.scenes.IsLoaded(scene)) where += std::string(scene) + " ";
        if (const Ravvel* m = Machine()) where += std::string("state ") + std::string(RavvelFramework::NameOf(Ravvel::kStateNames, m->state()));
        for (const Platform::Button* button : runtime.world.FindComponents<Platform::Button>())
            where += ", " + button->gameObject().name() + (button->IsInteractable() ? "" : "(off)");
        return where;
    }
    // A tap where a player would tap it; false when nothing of that name shows.
    bool Tap(const std::string& name) {
        Platform::SceneObject* object = runtime.world.Find(name);
        if (!object) return false;
        const glm::vec2 at = Platform::WorldRect(object->transform()).center();
        runtime.input.PointerDown(at);
        Frames(1);
        runtime.input.PointerUp(at);
        Frames(1);
        return true;
    }
    // Any button that shows, as a player poking around would.
    void TapAnything() {
        std::vector<std::string> shown;
        for (const Platform::Button* button : runtime.world.FindComponents<Platform::Button>())
            if (button->IsInteractable()) shown.push_back(button->gameObject().name());
        if (!shown.empty()) Tap(shown[static_cast<std::size_t>(Roll(0, static_cast<int>(shown.size()) - 1))]);
    }
    // Once a spin can start, one that lands these symbols along the middle row.
    void SpinForced(const char* symbol) {
        FramesUntil([this] { return Machine() && Machine()->isIdle(); });
        if (Ravvel* m = Machine()) m->SetManipulation(1, symbol);
        Key(Platform::Key::Space);
    }

    bool BonusRunning() const {
        const auto* bonus = runtime.world.FindComponent<Corvala::Slot::TeskBonusGame>(true);
        return bonus && bonus->running();
    }
    void FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 900 && !done(); ++i) Frames(1);
    }
    void NoteWhatIsUnderWay() {
        const Ravvel* m = Machine();
        const auto* items = runtime.world.FindComponent<Corvala::Slot::TeskShop>(true);
        if (m && m->state() >= Ravvel::State::SpinStarting && m->state() <= Ravvel::State::SpinStopping)
            ++leftDuring["a spin"];
        if (runtime.time.frameCount() - lastHitFrame < 120) ++leftDuring["a win on show"];
        if (BonusRunning()) ++leftDuring["the bonus round"];
        if (items && items->isOpen()) ++leftDuring["the item shop"];
        if (runtime.scenes.IsLoaded("Shop")) ++leftDuring["the coin shop"];
    }

    // Something under way in the machine, then out at a random moment of it.
    void VisitMachine() {
        if (Ravvel* m = Machine())
            hits = m->callbacks.onProcessHit.AddListener(
                [this](RavvelFramework::HitInfo&) { lastHitFrame = runtime.time.frameCount(); });
        Frames(Roll(0, 200));
        using Step = std::function<void()>;
        const Step kinds[] = {
            [this] { Key(Platform::Key::Space); },                    // a plain spin
            [this] {  // many hits: the playback
                SpinForced("Cherry");
                FramesUntil([this] { return runtime.time.frameCount() == lastHitFrame; });
            },
            [this] {
                SpinForced("Bonus");
                FramesUntil([this] { return BonusRunning(); });
            },
            [this] { SpinForced("FreeSpin"); },
            [this] { Tap("Button Item Shop"), Frames(Roll(0, 30)), TapAnything(); },
            [this] { Tap("Button Shop"), Frames(Roll(1, 20)), Tap("Button Product 1"), Tap("Button Confirm"); },
            [this] { TapAnything(); },
            [this] { Key(Platform::Key::Escape); },
        };
        for (int steps = Roll(1, 4); steps > 0 && InMachine(); --steps) {
            kinds[Roll(0, static_cast<int>(std::size(kinds)) - 1)]();
            Frames(Roll(0, 240));
        }
        // Out, however the player gets there: the lobby button, or back past whatever is open.
        NoteWhatIsUnderWay();
        if (Roll(0, 1) == 0) Tap("Button Lobby");
        // An overlay still opening lets the key go by; a player presses again.
        for (int presses = 0; InMachine() && presses < 20; ++presses) Key(Platform::Key::Escape), Frames(20);
        Frames(1);
        if (!InMachine()) ++machinesLeft;
    }
    void VisitLobby() {
        Frames(Roll(0, 60));
        for (int steps = Roll(0, 3); steps > 0 && !InMachine(); --steps) {
            const int pick = Roll(0, 3);
            if (pick == 0) Tap(Roll(0, 1) ? "Button Left" : "Button Right");
            if (pick == 1) Tap("Button Settings"), Frames(Roll(0, 30)), Tap("Button Close");
            if (pick == 2) Tap("Button Shop"), Frames(Roll(0, 30)), Tap("Button Close");
            if (pick == 3) Tap("Button Hourly");
            Frames(Roll(0, 40));
        }
        for (int presses = 0; !InMachine() && presses < 10; ++presses) {
            Key(Platform::Key::Escape);  // an overlay left open
            // With none, the back key asks to leave the game: the player stays.
            Tap("Button No");
            Tap("Button Play");
            Frames(2);
        }
    }
};

// Twenty times round the game, left at random moments: nothing reaches what
// a scene change destroyed (the sanitizers watch), and the player's coins
// stay where the store says.
TEST(GameTour, TwentyTimesRoundTheGameLeavingAtRandomMoments) {
    // A seed whose tour leaves during every moment checked below: what the screens do decides
    // the path a seed walks, so a change to them may call for another.
    Tour tour(20270105);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        tour.VisitLobby();
        ASSERT_TRUE(tour.InMachine()) << "PLAY opens a machine";
        tour.VisitMachine();
        ASSERT_FALSE(tour.InMachine()) << "the back key or the lobby button leaves: " << tour.Where();
    }
    EXPECT_EQ(tour.machinesLeft, 20);
    for (const char* moment : {"a spin", "a win on show", "the bonus round", "the item shop", "the coin shop"})
        EXPECT_GT(tour.leftDuring[moment], 0) << "the tour left a machine during " << moment;
    tour.Frames(120);
    EXPECT_GT(tour.runtime.prefs->GetInt(BalanceKey(), -1), 0);
}

}  // namespace
