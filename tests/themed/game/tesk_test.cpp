/*
 * Checks what the game adds to the slot engine: experience and levels, the rule for spins the
 * balance cannot pay, bonus hand-overs, the back key, and rounds owed from one visit to the next.
 * The fixture loads the real machine scene on an in-memory store and steps frames of a fixed
 * length. Some tests raise the machine's callbacks themselves to get exact numbers; others press
 * play and compare the outcome with what their own listeners counted. Progress goes in through the
 * store before the scene loads and is read back from it. A press means a spin only on an idle
 * machine, so the tests wait for that before pressing play.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_output.h"
#include "platform/input/key.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/text.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/reels/reel_info.h"
#include "engine/symbols/symbol_manager.h"
#include "engine/util/util.h"
#include "themed/bonus/tesk_bonus_game.h"
#include "themed/game/tesk.h"
#include "themed/popups/tween_sprite.h"
#include "themed/save/saved_state.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"

namespace {

namespace fs = std::filesystem;
using Corvala::Slot::Progress;
using Corvala::Slot::Tesk;
using Corvala::Slot::TeskUI;
using RavvelFramework::Ravvel;

const fs::path kMachineFile = fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";
// The simulated length of one frame in seconds; dividing a duration by it gives the frames to run.
constexpr double kDt = 1.0 / 60.0;

// Every reel alternates Cherry and Bonus, the bonus machine beside it: with
// Cherry forced onto the top row, a round pays Cherry lines along the top and
// bottom rows and five Bonus scatters, whose display comes last.
fs::path CherryAndBonusMachine() {
    const char* tmp = std::getenv("TESK_TEST_TMP");
    const fs::path dir = fs::path(tmp ? tmp : "/tmp") / "tesk_cherry_and_bonus";
    fs::create_directories(dir);
    nlohmann::json machine = nlohmann::json::parse(std::ifstream(kMachineFile));
    // Alternating symbols put a Bonus between two Cherries: with Cherry on top, a reel's three
    // rows read Cherry, Bonus, Cherry. Every reel then adds one scatter in the middle row.
    for (nlohmann::json& strip : machine["reels"])
        for (std::size_t i = 0; i < strip.size(); ++i) strip[i] = i % 2 == 0 ? "Cherry" : "Bonus";
    std::ofstream(dir / "tesk.json") << machine.dump();
    // The bonus machine is looked up beside the machine file, so the shipped one has to be copied
    // along.
    fs::copy_file(kMachineFile.parent_path() / "bonus.json", dir / "bonus.json", fs::copy_options::overwrite_existing);
    return dir / "tesk.json";
}

// The game's machine scene on an in-memory store, with the scenes it opens.
// The machine plays as `machineName` (a skin's name), as the lobby's machines do.
struct Game {
    Platform::Runtime runtime{11};
    // Read each time the Machine scene is built, so a change takes effect with the next load and
    // leaves the open machine alone.
    std::string machineName;

    explicit Game(const Progress* stored = nullptr, const fs::path& machineFile = kMachineFile) {
        // The store has to be filled before the scene loads, because the machine takes its
        // progress from there as it is built.
        if (stored) Corvala::Slot::Save(*runtime.prefs, *stored);
        // The path is captured by copy because the scene is built again by later loads, long after
        // the constructor's argument is gone. The captured `this` ties the fixture to its place:
        // it must not be moved.
        runtime.scenes.Register("Machine", [this, machineFile](Platform::Scene& scene) {
            TeskUI* view = Corvala::Slot::BuildMachineScene(scene.world(), machineFile);
            if (view && view->tesk) view->tesk->machine = machineName;
        });
        // The tests ask only whether these scenes are loaded, so one object in each will do.
        for (const char* name : {"Lobby", "Shop"})
            runtime.scenes.Register(name, [name](Platform::Scene& scene) { scene.world().CreateObject(name); });
        // Load only requests the scene; the frame that follows brings it in.
        runtime.scenes.Load("Machine");
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(kDt);
    }
    // The condition is tested before each frame and once more after the last, so one that already
    // holds runs no frame. The default 2400 frames are 40 simulated seconds.
    bool Until(const std::function<bool()>& done, int maxFrames = 2400) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // isIdle() asks for more than state() does: with an event or a playback in hand the reels'
    // state is already Idle, but the machine is not.
    bool UntilIdle() {
        return Until([this] { return machine().isIdle(); });
    }
    // Back to the lobby and into the machine again, as `name`.
    void Reopen(const std::string& name) {
        // Passing through the lobby closes the old scene, which saves its progress, before a new
        // one is built. References taken from ui(), tesk() or machine() beforehand are invalid
        // afterwards.
        runtime.scenes.Load("Lobby");
        Frames(1);
        machineName = name;
        runtime.scenes.Load("Machine");
        Frames(1);
    }
    // Looked up afresh on each call, as reopening the machine replaces these objects. The Machine
    // scene must be loaded.
    TeskUI& ui() { return *runtime.world.FindComponent<TeskUI>(); }
    Tesk& tesk() { return *runtime.world.FindComponent<Tesk>(); }
    Ravvel& machine() { return *tesk().slot; }
    RavvelFramework::GameInfo& ledger() { return *machine().gameInfo(); }
    Platform::SilentAudio& audio() { return static_cast<Platform::SilentAudio&>(*runtime.audio); }
    int Plays(Corvala::Slot::TeskSound sound) {
        // find() leaves the counts untouched, where operator[] would add an entry for a sound that
        // was never played.
        auto it = audio().plays.find(Corvala::Slot::TeskSoundName(sound));
        return it == audio().plays.end() ? 0 : it->second;
    }
    // What a restart would find, which can differ from the values the running game holds.
    Progress Stored() {
        Progress p;
        Corvala::Slot::Load(*runtime.prefs, p);
        return p;
    }
    // The banner copies on screen with this caption.
    int Banners(const std::string& caption, int* fontSize = nullptr) {
        int count = 0;
        // Hidden copies do not count. `fontSize`, if given, receives the size of the last match
        // and stays as it was when there is none.
        for (Corvala::Slot::TweenSprite* sprite : runtime.world.FindComponents<Corvala::Slot::TweenSprite>())
            if (sprite->gameObject().activeInHierarchy() && sprite->text && sprite->text->text == caption) {
                ++count;
                if (fontSize) *fontSize = sprite->text->fontSize;
            }
        return count;
    }
    RavvelFramework::Symbol* Symbol(const std::string& name) { return machine().symbolManager->GetSymbol(name); }
    // What the machine announces as reel 0 starts, and as a hit is paid.
    void RaiseFirstReelStart() {
        // Announcing the first reel's start is what earns the round its lines; the reels
        // themselves do not turn.
        RavvelFramework::ReelInfo info{machine().reels.front()};
        machine().callbacks.onReelStart.Raise(info);
    }
    RavvelFramework::HitInfo& RaiseHit(const std::string& symbol, int chains) {
        // Held by pointer, so the returned reference stays good when further hits make the vector
        // grow.
        hits.push_back(std::make_unique<RavvelFramework::HitInfo>(&machine(), nullptr, Symbol(symbol)));
        RavvelFramework::HitInfo& hit = *hits.back();
        hit.hitChains = chains;
        // With three rows a reel, r * 3 + 1 is the middle row: holders 1, 4 and 7 for a chain of
        // three. A chain longer than the machine has reels stops at the last reel.
        for (int r = 0; r < chains && r < static_cast<int>(machine().reels.size()); ++r)
            hit.hitHolders.push_back(machine().GetVisibleHolders()[static_cast<std::size_t>(r * 3 + 1)]);
        machine().callbacks.onHitPaid.Raise(hit);
        return hit;
    }
    std::vector<std::unique_ptr<RavvelFramework::HitInfo>> hits;
};

TEST(TeskExperience, RoundsEarnTheirLinesAndEachHitsChain) {
    struct Case {
        const char* what;
        std::vector<int> chains;
        int earned;
    };
    // The second case earns 20 for the lines and 3 + 4 for the chains, 27 in all.
    const Case cases[] = {{"20 lines, no hit", {}, 20}, {"a 3-chain and a 4-chain on 20 lines", {3, 4}, 27}};
    for (const Case& c : cases) {
        // A new game for each case, so that no experience carries over from the one before.
        Game game;
        ASSERT_TRUE(game.UntilIdle());
        ASSERT_EQ(game.machine().lineManager->currentIndex(), 20);
        const int before = game.tesk().data.exp;
        game.RaiseFirstReelStart();
        for (int chain : c.chains) game.RaiseHit("Cherry", chain);
        EXPECT_EQ(game.tesk().data.exp - before, c.earned) << c.what;
        EXPECT_EQ(game.ui().textExp->text, std::to_string(before + c.earned) + " / 100") << c.what;
    }
}

// Played for real: every round earns its lines plus the chains of the hits it pays.
TEST(TeskExperience, PlayedRoundsMatchTheRule) {
    Game game;
    int chains = 0;
    // Declared after the game and so disconnected before the machine goes away.
    Platform::ScopedConnection counting = game.machine().callbacks.onHitPaid.AddListener(
        [&](RavvelFramework::HitInfo& hit) { chains += hit.hitChains; });
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(game.UntilIdle());
        const int before = game.tesk().data.exp;
        // Cleared before the press, so that only this round's hits are counted.
        chains = 0;
        game.ui().PressPlay();
        // Read after the press, which only starts the round; the wait below then ends with exactly
        // that round.
        const int rounds = game.ledger().roundsCompleted;
        ASSERT_TRUE(game.Until([&] { return game.ledger().roundsCompleted > rounds; }));
        // Four rounds stay below the first requirement of 100.
        ASSERT_EQ(game.tesk().data.lv, 1);
        EXPECT_EQ(game.tesk().data.exp - before, 20 + chains) << "round " << round;
    }
}

TEST(TeskLevel, ARoundEndAtTheRequirementGainsOneLevelAndAThousandCoins) {
    struct Case {
        const char* what;
        int exp, expNext;
        Progress after;  // with the balance's gain
    };
    // `after` holds the coins gained, the level, the experience and the next requirement. A level
    // up empties the experience and doubles the requirement, 200 to 400. Doubling 2^30 would give
    // 2^31, one more than an int holds, so the result is capped at INT_MAX.
    const Case cases[] = {
        {"below the requirement", 99, 100, {0, 3, 99, 100}},
        {"250 against 200: the surplus is lost", 250, 200, {1000, 4, 0, 400}},
        {"several levels' worth: still one", 5000, 200, {1000, 4, 0, 400}},
        {"the requirement past 2^31 holds at the largest int", 1 << 30, 1 << 30, {1000, 4, 0, INT_MAX}},
        {"and stays there", INT_MAX, INT_MAX, {1000, 4, 0, INT_MAX}},
    };
    for (const Case& c : cases) {
        // Stored with no experience, so that the machine's start cannot level up before the case
        // is set.
        const Progress stored{5000, 3, 0, c.expNext};
        Game game(&stored);
        ASSERT_TRUE(game.UntilIdle());
        // Set directly and checked by a single call, which shows that one round's end gives one
        // level however large the surplus.
        game.tesk().data.exp = c.exp;
        game.tesk().CheckLevelUp();
        const Corvala::Slot::CorvalaSlotData& data = game.tesk().data;
        EXPECT_EQ(data.lv, c.after.lv) << c.what;
        EXPECT_EQ(data.exp, c.after.exp) << c.what;
        EXPECT_EQ(data.expNext, c.after.expNext) << c.what;
        // Announced coins are kept even before their banner shows.
        game.tesk().Save();
        // The level's coins may still be waiting for the banner to enter the ledger, but the save
        // must already include them.
        EXPECT_EQ(game.Stored().balance, 5000 + c.after.balance) << c.what;
        // The banner takes its turn after those showing (the intro's).
        game.Until([&game] { return game.Banners("Level Up!") > 0; }, 300);
        // The case without a level up waits out all 300 frames, 5 simulated seconds, to show that
        // no banner comes late.
        EXPECT_EQ(game.Banners("Level Up!"), c.after.balance ? 1 : 0) << c.what;
        // By the time the banner is up, the ledger has the coins as well, and the save must not
        // have counted them twice.
        EXPECT_EQ(game.ledger().balance, 5000 + c.after.balance) << c.what;
        EXPECT_EQ(game.Stored(), (Progress{5000 + c.after.balance, data.lv, data.exp, data.expNext})) << c.what;
        EXPECT_EQ(game.ui().textLevel->text, std::to_string(c.after.lv)) << c.what;
    }
}

TEST(TeskLevel, TheLevelUpHoldsTheMachineForItsBanner) {
    // Five short of the requirement: the lines alone earn 20, so the first round reaches at least
    // 115 against 100, whatever it hits.
    const Progress stored{5000, 1, 95, 100};
    Game game(&stored);
    ASSERT_TRUE(game.UntilIdle());
    game.ui().PressPlay();
    ASSERT_TRUE(game.Until([&] { return game.ledger().roundsCompleted == 1; }));
    EXPECT_EQ(game.tesk().data.lv, 2);
    EXPECT_EQ(game.Stored().lv, 2) << "saved with the round";
    game.Frames(2);
    EXPECT_EQ(game.Banners("Level Up!"), 1);
    EXPECT_TRUE(game.machine().isLocked());
    // The banner's time converted to frames, with two to spare for rounding and for the event to
    // end.
    game.Frames(static_cast<int>(Tesk::kLevelUpTime / kDt) + 2);
    EXPECT_FALSE(game.machine().isLocked());
}

TEST(TeskSpinRule, AnUnpaidSpinOpensTheShopWithABeepAndNoDebt) {
    // Five coins against a round cost of 20.
    const Progress poor{5, 1, 0, 100};
    Game game(&poor);
    ASSERT_TRUE(game.UntilIdle());
    ASSERT_EQ(game.ledger().roundCost(), 20);
    game.ui().PressPlay();
    EXPECT_EQ(game.Plays(Corvala::Slot::TeskSound::Beep), 1);
    // The beep is immediate, while the shop is only requested here and opens with the next frame.
    EXPECT_TRUE(game.runtime.scenes.HasPending());
    game.Frames(1);
    EXPECT_TRUE(game.runtime.scenes.IsLoaded("Shop"));
    EXPECT_TRUE(game.runtime.scenes.IsLoaded("Machine")) << "on top";
    EXPECT_EQ(game.machine().state(), Ravvel::State::Idle);
    EXPECT_EQ(game.ledger().balance, 5);

    // With debt allowed the same press plays into debt.
    game.runtime.scenes.Unload("Shop");
    game.Frames(1);
    game.tesk().setting.allowDebt = true;
    game.ui().PressPlay();
    // 5 - 20 = -15: the round is charged in full.
    EXPECT_EQ(game.ledger().balance, -15);
}

TEST(TeskSpinRule, APressWhileTheReelsSpinNeverOpensTheShop) {
    // Exactly one round's cost: the first press leaves 0, so the second comes when no further spin
    // could be paid.
    const Progress stored{20, 1, 0, 100};
    Game game(&stored);
    ASSERT_TRUE(game.UntilIdle());
    game.ui().PressPlay();
    ASSERT_EQ(game.ledger().balance, 0);
    game.Frames(5);
    game.ui().PressPlay();
    game.Frames(1);
    EXPECT_FALSE(game.runtime.scenes.IsLoaded("Shop"));
    EXPECT_EQ(game.Plays(Corvala::Slot::TeskSound::Beep), 0);
}

// Held by an event, the machine takes a press as a cut of the playback, not
// as a spin the balance cannot pay: no shop, no beep.
TEST(TeskSpinRule, APressWhileAnEventHoldsTheMachineOpensNoShop) {
    Game game;
    ASSERT_TRUE(game.UntilIdle());
    game.ledger().balance = 0;
    // A one-second event with nothing to do, there only to keep the machine from being idle.
    game.machine().AddEvent(RavvelFramework::Util::Sequence(1.f, {}, {}));
    game.ui().PressPlay();
    game.Frames(1);
    EXPECT_FALSE(game.runtime.scenes.IsLoaded("Shop"));
    EXPECT_EQ(game.Plays(Corvala::Slot::TeskSound::Beep), 0);
    ASSERT_TRUE(game.UntilIdle());
    game.ui().PressPlay();
    EXPECT_EQ(game.Plays(Corvala::Slot::TeskSound::Beep), 1) << "idle again, the rule holds";
}

TEST(TeskBonus, EachCustomHitQueuesOneHandOver) {
    Game game;
    ASSERT_TRUE(game.UntilIdle());
    game.RaiseHit("Bonus", 3);
    game.RaiseHit("Bonus", 4);
    game.RaiseHit("Cherry", 3);
    // The number of rounds follows the number of Bonus hits, not their chains of 3 and 4, and the
    // Cherry hit adds none.
    EXPECT_EQ(game.tesk().bonusRoundsOwed(), 2);
    EXPECT_EQ(game.machine().queuedEventCount(), 0u) << "the hand-overs wait for the round's end";
    game.machine().callbacks.onRoundComplete.Raise();
    EXPECT_EQ(game.machine().queuedEventCount(), 1u) << "one at a time";
    // The machine stays locked from the first hand-over into the second, so a single wait covers
    // both rounds.
    ASSERT_TRUE(game.Until([&] { return !game.machine().isLocked(); }, 6000)) << "each hand-over ends with its round";
    EXPECT_EQ(game.ui().bonusGame->activations, 2);
    EXPECT_EQ(game.tesk().bonusRoundsOwed(), 0);
}

TEST(TeskBackKey, LeavesForTheLobbyWithProgressSavedAndClosesThePayTableFirst) {
    const Progress stored{5000, 2, 10, 200};
    Game game(&stored);
    ASSERT_TRUE(game.UntilIdle());
    game.ui().TogglePayTable();
    ASSERT_TRUE(game.ui().payTableOpen());
    // The open pay table uses up this press. The key is released in a frame of its own, so that
    // what follows counts as a new press.
    game.runtime.input.Press(Platform::Key::Escape);
    game.Frames(1);
    game.runtime.input.Release(Platform::Key::Escape);
    game.Frames(1);
    EXPECT_FALSE(game.ui().payTableOpen());
    EXPECT_TRUE(game.runtime.scenes.IsLoaded("Machine"));

    // Changed in the ledger only, so the 7000 found in the store below can come only from the save
    // made on leaving.
    game.ledger().balance = 7000;
    // A pad's B backs out as Escape does.
    game.runtime.input.Press(Platform::PadButton::B);
    // One frame to notice the button and ask for the lobby, one more to load it.
    game.Frames(2);
    EXPECT_TRUE(game.runtime.scenes.IsLoaded("Lobby"));
    EXPECT_FALSE(game.runtime.scenes.IsLoaded("Machine"));
    EXPECT_EQ(game.Stored(), (Progress{7000, 2, 10, 200}));
}

// A panel the machine has never heard of, pushed over it, keeps Space and the
// back key from it until it is popped.
TEST(TeskBackKey, AnyOverlayKeepsTheSpinAndTheBackKeyFromTheMachine) {
    const Progress stored{5000, 2, 10, 200};
    Game game(&stored);
    ASSERT_TRUE(game.UntilIdle());
    // A bare object without components: what keeps the keys away must be the overlay itself, not
    // anything the machine knows about the panel.
    Platform::SceneObject& gift = game.runtime.world.CreateObject("Daily gift");
    game.runtime.scenes.PushOverlay(gift);
    game.Frames(1);
    for (Platform::Key key : {Platform::Key::Space, Platform::Key::Escape}) {
        game.runtime.input.Press(key);
        game.Frames(1);
        game.runtime.input.Release(key);
        game.Frames(1);
    }
    EXPECT_EQ(game.ledger().balance, 5000) << "no spin";
    EXPECT_TRUE(game.runtime.scenes.IsLoaded("Machine"));

    game.runtime.scenes.PopOverlay(gift);
    game.Frames(1);
    game.runtime.input.Press(Platform::Key::Space);
    game.Frames(1);
    // The same key does spin now, which shows that the overlay was what held it back before.
    EXPECT_LT(game.ledger().balance, 5000) << "uncovered, Space spins";
}

// A press during the playback cuts only the display: the bonus round that a
// later scatter won still plays, and every hit's chain is earned once.
TEST(TeskBonus, APressThatCutsThePlaybackKeepsTheBonusRoundAndEveryHitsExperience) {
    struct Case {
        const char* what;
        bool press;
    };
    for (const Case c : {Case{"cut short at its first display", true}, Case{"shown in full", false}}) {
        Game game(nullptr, CherryAndBonusMachine());
        ASSERT_TRUE(game.UntilIdle()) << c.what;
        int paid = 0, paidChains = 0, shown = 0;
        // Payment and display are counted apart, because a press may cut the displays but must not
        // touch what was paid.
        Platform::ScopedConnection paying =
            game.machine().callbacks.onHitPaid.AddListener([&](RavvelFramework::HitInfo& hit) {
                ++paid;
                paidChains += hit.hitChains;
            });
        Platform::ScopedConnection showing =
            game.machine().callbacks.onProcessHit.AddListener([&](RavvelFramework::HitInfo&) { ++shown; });
        // Forces Cherry onto row 0, the top one, so the result does not hang on chance.
        game.machine().SetManipulation(0, std::string_view("Cherry"));
        const int before = game.tesk().data.exp;
        game.ui().PressPlay();
        ASSERT_TRUE(game.Until([&] { return shown >= 1; })) << c.what;
        // At least the top line, the bottom line and the scatter.
        ASSERT_GE(paid, 3) << "Cherry lines and the Bonus scatter, " << c.what;
        ASSERT_EQ(game.tesk().bonusRoundsOwed(), 1) << c.what;
        // The whole round is paid before its first display.
        const int roundChains = paidChains, roundHits = paid;
        if (c.press) game.ui().PressPlay();
        // Done once the bonus round has come and gone, or once a second round has begun without it.
        ASSERT_TRUE(game.Until(
            [&] {
                // During the playback state() is already Idle, so leaving that state means the
                // reels have started again.
                return (game.ui().bonusGame->activations == 1 && game.machine().isIdle()) ||
                       game.machine().state() != Ravvel::State::Idle;
            },
            6000))
            << c.what;
        EXPECT_EQ(game.ui().bonusGame->activations, 1) << c.what;
        EXPECT_EQ(game.ledger().roundsCompleted, 1) << "the press started no round, " << c.what;
        EXPECT_EQ(game.tesk().data.exp - before, 20 + roundChains) << c.what;
        EXPECT_EQ(game.tesk().bonusRoundsOwed(), 0) << c.what;
        // The cut stops at the one display already begun; left alone, each paid hit is shown once.
        EXPECT_EQ(shown, c.press ? 1 : roundHits) << c.what;
    }
}

// Free spins left on a machine wait for it, at the bet and lines they were won at.
TEST(TeskOwedRounds, FreeSpinsLeftOnAMachineResumeThereAtTheirBetAndLines) {
    Game game;
    game.Reopen("Ocean");
    ASSERT_TRUE(game.UntilIdle());
    ASSERT_TRUE(game.ui().SetBet(2));
    RavvelFramework::LineManager& lines = *game.machine().lineManager;
    for (int i = lines.currentIndex() - 1; i >= 7; --i) lines.SwitchLine(i, false, true, true);
    ASSERT_EQ(lines.currentIndex(), 7);
    game.machine().AddFreeSpin(7);
    // Seven free spins at bet 5 on 7 lines. SetBet(2) chose the bet by its index, and 5 is the bet
    // that index stands for.
    const Corvala::Slot::OwedRounds owed{7, 0, 0, 5, 7};

    game.Reopen("Candy");
    EXPECT_EQ(Corvala::Slot::StoredOwed(*game.runtime.prefs, "Ocean"), owed) << "kept as the scene was left";
    ASSERT_TRUE(game.UntilIdle());
    EXPECT_EQ(game.ledger().freeSpins, 0) << "another machine owes nothing";
    EXPECT_EQ(game.machine().lineManager->currentIndex(), 20);
    // Opening a third machine makes Candy save as it closes, and that save must not clear what
    // Ocean is owed.
    game.Reopen("Pharaoh");
    EXPECT_EQ(Corvala::Slot::StoredOwed(*game.runtime.prefs, "Ocean"), owed) << "and left alone by it";

    game.Reopen("Ocean");
    // Restored by the time the scene has run its first frame, before a round could be played at
    // another bet.
    EXPECT_EQ(game.ledger().freeSpins, 7);
    EXPECT_EQ(game.ledger().bet, 5);
    EXPECT_EQ(game.ui().betIndex(), 2);
    EXPECT_EQ(game.machine().lineManager->currentIndex(), 7);
    // They play by themselves, from the first round on.
    ASSERT_TRUE(game.Until([&] { return game.machine().state() == Ravvel::State::Idle; }));
    EXPECT_EQ(game.machine().currentMode(), &game.machine().modes.freeSpinMode);
    const int balance = game.ledger().balance;
    ASSERT_TRUE(game.Until([&] { return game.ledger().roundsCompleted == 1; }));
    // The round may win something, so the balance may rise but must not fall.
    EXPECT_GE(game.ledger().balance, balance) << "a free spin costs nothing";
    const int left = game.ledger().freeSpins;
    // One of the seven is used up; the round may also have won new ones, so 6 is a lower limit and
    // not an exact count.
    EXPECT_GE(left, 6);
    EXPECT_EQ(Corvala::Slot::StoredOwed(*game.runtime.prefs, "Ocean").freeSpins, left) << "saved with the round";
    // The count is emptied by hand instead of playing it out; saving must then remove the record
    // rather than store zeros.
    game.ledger().freeSpins = 0;
    game.tesk().Save();
    EXPECT_FALSE(game.runtime.prefs->HasKey(Corvala::Slot::OwedKey("Ocean"))) << "nothing owed, no record";
}

TEST(TeskOwedRounds, AnOwedBonusRoundPlaysWhenItsMachineOpens) {
    Progress stored{5000, 1, 0, 100};
    // Saving files the owed rounds under this name, so they are picked up only when a machine of
    // that name opens.
    stored.machine = "Ocean";
    // One bonus round, won at bet 2 on 9 lines.
    stored.owed = {0, 0, 1, 2, 9};
    Game game(&stored);
    game.Reopen("Ocean");
    // Still owed when the scene has just opened: the count drops as the round is played, not as it
    // is loaded.
    EXPECT_EQ(game.tesk().bonusRoundsOwed(), 1);
    EXPECT_EQ(game.ledger().bet, 2);
    EXPECT_EQ(game.machine().lineManager->currentIndex(), 9);
    // Waiting for idle as well lets the hand-over finish, so that the record is gone and the
    // winnings are saved before the checks.
    ASSERT_TRUE(game.Until([&] { return game.ui().bonusGame->activations == 1 && game.machine().isIdle(); }, 6000));
    EXPECT_EQ(game.tesk().bonusRoundsOwed(), 0);
    EXPECT_FALSE(game.runtime.prefs->HasKey(Corvala::Slot::OwedKey("Ocean")));
    EXPECT_EQ(game.Stored().balance, game.ledger().balance) << "its wins kept with its end";
}

}  // namespace
