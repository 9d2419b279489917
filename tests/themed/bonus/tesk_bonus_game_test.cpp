/*
 * Checks the bonus round from the main machine's paid Bonus hit to the winnings in its ledger. A
 * helper builds a bonus machine whose result is fixed, and a fixture writes it beside a copy of
 * tesk.json, builds the scene from that folder and steps the frames by hand. The tests announce a
 * hit and then the round's end through the machine's callbacks, since the round is handed over
 * only at that end, and run frames until the machine unlocks. The last test does without the
 * fixture and checks which bonus machine file is loaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_output.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/symbols/symbol_manager.h"
#include "fixtures/machines.h"
#include "themed/bonus/tesk_bonus_game.h"
#include "themed/game/tesk.h"
#include "themed/popups/tween_sprite.h"
#include "themed/save/saved_state.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using RavvelFramework::Ravvel;

const fs::path kMachines = fs::path(TESK_SOURCE_DIR) / "data" / "machines";

// A three-reel, one-row bonus machine that spins by itself and always lands
// `strips` (one symbol a reel). Cherry pays 20 for three, A, B and C nothing.
json BonusMachine(const std::vector<std::string>& strips) {
    const json symbols = json::array({{{"name", "Cherry"}, {"pays", "0,0,20"}, {"sprite", "cherry"}},
                                      {{"name", "A"}, {"pays", "0,0,0"}, {"sprite", "coin"}},
                                      {{"name", "B"}, {"pays", "0,0,0"}, {"sprite", "gold"}},
                                      {{"name", "C"}, {"pays", "0,0,0"}, {"sprite", "diamond"}}});
    json reels = json::array();
    // Four copies of one symbol make the stop position irrelevant: wherever a reel halts, its
    // single row shows that symbol.
    for (const std::string& symbol : strips) reels.push_back(json::array({symbol, symbol, symbol, symbol}));
    json machine = TestSupport::MachineJson(3, 1, symbols, reels, TestSupport::TopRowLine(), TestSupport::FreeModes());
    machine["modes"]["default"] = {{"forcePlay", true}, {"costPerLine", 0}, {"autoStopTime", 0.3}};
    // The tests count completed rounds exactly, so the bonus machine must not start one before it
    // is handed over to.
    machine["config"]["autoActivate"] = false;
    machine["config"]["autoStartRound"] = false;
    // The loaded machine's scene object carries this name; the lookup test overwrites it to tell
    // which file was taken.
    machine["name"] = "Bonus";
    return machine;
}

// The game's machine scene with `bonus` beside it, at bet 10 on 5 lines.
struct Game {
    Platform::Runtime runtime{9};
    Corvala::Slot::TeskUI* ui = nullptr;

    // Each test passes a `name` of its own, so that tests run side by side do not overwrite each
    // other's bonus.json.
    explicit Game(const json& bonus, const std::string& name) {
        const fs::path dir = fs::path(std::getenv("TESK_TEST_TMP") ? std::getenv("TESK_TEST_TMP") : "/tmp") / name;
        fs::create_directories(dir);
        // The folder may remain from an earlier run, and copy_file throws on an existing target
        // unless told to overwrite.
        fs::copy_file(kMachines / "tesk.json", dir / "tesk.json", fs::copy_options::overwrite_existing);
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the scene reads it.
        std::ofstream(dir / "bonus.json") << bonus.dump();
        ui = Corvala::Slot::BuildMachineScene(runtime.world, dir / "tesk.json");
        EXPECT_TRUE(ui && ui->bonusGame) << "the bonus machine loads";
        Frames(1);
        while (!machine().isIdle() && runtime.time.frameCount() < 2000) Frames(1);
        ledger().bet = 10;
        RavvelFramework::LineManager& lines = *machine().lineManager;
        for (int i = lines.currentIndex() - 1; i >= 5; --i) lines.SwitchLine(i, false, true, true);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(1.0 / 60.0);
    }
    Corvala::Slot::Tesk& tesk() { return *ui->tesk; }
    Corvala::Slot::TeskBonusGame& bonus() { return *ui->bonusGame; }
    Ravvel& machine() { return *ui->slot; }
    Ravvel& bonusMachine() { return *bonus().bonusSlot; }
    RavvelFramework::GameInfo& ledger() { return *machine().gameInfo(); }
    // What the machine announces as a Bonus hit is paid, and as its round ends.
    void RaiseCustomHit() {
        // Raised without a spin, so the balance moves only by what the bonus round pays.
        hits.push_back(std::make_unique<RavvelFramework::HitInfo>(&machine(), nullptr,
                                                                  machine().symbolManager->GetSymbol("Bonus")));
        hits.back()->hitChains = 3;
        machine().callbacks.onHitPaid.Raise(*hits.back());
    }
    void EndRound() { machine().callbacks.onRoundComplete.Raise(); }
    std::string Focused() {
        // With no event system or nothing selected the name is empty, so a comparison fails
        // instead of reading through null.
        auto* events = runtime.world.FindComponent<Platform::EventSystem>();
        return events && events->currentSelected() ? events->currentSelected()->gameObject().name() : "";
    }
    // Returns true at once if the machine is not locked, so the round's end must be raised first.
    // The default 3000 frames are 50 simulated seconds.
    bool UntilUnlocked(int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && machine().isLocked(); ++i) Frames(1);
        return !machine().isLocked();
    }
    // Owns the raised hits for the whole test. Declared after the runtime, they are destroyed
    // before the machine they point to.
    std::vector<std::unique_ptr<RavvelFramework::HitInfo>> hits;
};

TEST(TeskBonusGame, ACustomHitPlaysOneRoundWhoseWinsReachTheMainLedger) {
    Game game(BonusMachine({"Cherry", "Cherry", "Cherry"}), "bonus_cherries");
    ASSERT_EQ(game.ledger().roundCost(), 50);
    const int before = game.ledger().balance;
    game.RaiseCustomHit();
    game.EndRound();
    // The hand-over is a queued event of the machine and needs frames to begin.
    game.Frames(2);
    ASSERT_TRUE(game.bonus().running());
    EXPECT_TRUE(game.bonus().gameObject().activeSelf());
    EXPECT_TRUE(game.machine().isLocked()) << "the main machine waits in its hand-over";
    EXPECT_EQ(game.Focused(), "Button Bonus Play");
    ASSERT_TRUE(game.UntilUnlocked());
    // The main machine's round cost of 50 is the base, and three cherries pay 20 times that: 1000.
    // The bonus round itself takes nothing off.
    EXPECT_EQ(game.ledger().balance, before + 50 * 20);
    EXPECT_EQ(game.bonusMachine().gameInfo()->roundsCompleted, 1);
    EXPECT_FALSE(game.bonus().gameObject().activeSelf());
    EXPECT_EQ(game.Focused(), "Button Play");
    EXPECT_EQ(game.bonus().totalText->text, "1000");
}

TEST(TeskBonusGame, TwoCustomHitsPlayTwoRoundsAndARoundWithoutWinsPaysNothing) {
    Game game(BonusMachine({"A", "B", "C"}), "bonus_blanks");
    const int before = game.ledger().balance;
    // The cast holds only while the runtime's audio is the silent one, which counts plays by sound
    // name. Being a reference, it shows later plays too.
    auto& plays = static_cast<Platform::SilentAudio&>(*game.runtime.audio).plays;
    // Both hits come before a single round end, so the two rounds must follow one another from one
    // hand-over to the next.
    game.RaiseCustomHit();
    game.RaiseCustomHit();
    game.EndRound();
    ASSERT_TRUE(game.UntilUnlocked(6000));
    EXPECT_EQ(game.bonus().activations, 2);
    EXPECT_EQ(game.bonusMachine().gameInfo()->roundsCompleted, 2);
    EXPECT_EQ(game.ledger().balance, before);
    EXPECT_EQ(game.bonus().totalText->text, "NO WIN");
    EXPECT_EQ(plays["audioBonus"], 2) << "each round with its sound";
    EXPECT_GT(plays["audioSpinBonus"], 0) << "new symbols tick as the bonus reels turn";
}

// A bonus round's wins are kept with its end: a save while it plays (leaving,
// quitting, or the last one before a kill) keeps it owed and its wins out, so
// it is played again rather than paid twice or lost.
TEST(TeskBonusGame, ARoundCutOffMidwayIsOwedAgainWithoutItsWins) {
    Game game(BonusMachine({"Cherry", "Cherry", "Cherry"}), "bonus_cut_off");
    // Owed rounds are stored under the machine's name, so it has to be set before the round's end
    // saves them.
    game.tesk().machine = "Ocean";
    const int before = game.ledger().balance;
    game.RaiseCustomHit();
    game.EndRound();
    EXPECT_EQ(Corvala::Slot::StoredOwed(*game.runtime.prefs, "Ocean").bonusRounds, 1) << "saved with its round";
    // Going one frame at a time stops in the gap between the win's payment and the round's end,
    // the only time this case can be seen.
    for (int i = 0; i < 3000 && game.ledger().balance == before; ++i) game.Frames(1);
    ASSERT_EQ(game.ledger().balance, before + 1000) << "the win is in the ledger";
    ASSERT_EQ(game.bonusMachine().gameInfo()->roundsCompleted, 0) << "mid-round";
    game.tesk().Save();
    Corvala::Slot::Progress stored;
    Corvala::Slot::Load(*game.runtime.prefs, stored);
    // The ledger already shows 1000 more, but the save must hold the win back as long as the round
    // is still owed.
    EXPECT_EQ(stored.balance, before);
    EXPECT_EQ(Corvala::Slot::StoredOwed(*game.runtime.prefs, "Ocean").bonusRounds, 1);

    ASSERT_TRUE(game.UntilUnlocked());
    Corvala::Slot::Load(*game.runtime.prefs, stored);
    EXPECT_EQ(stored.balance, before + 1000) << "kept with the round's end";
    EXPECT_FALSE(game.runtime.prefs->HasKey(Corvala::Slot::OwedKey("Ocean")));
}

// Free spins cost nothing; a bonus round won in them pays like a paid spin's.
TEST(TeskBonusGame, PaysOnTheDefaultModesCostDuringFreeSpins) {
    Game game(BonusMachine({"Cherry", "Cherry", "Cherry"}), "bonus_free");
    // Only the mode is switched, no free spin is played. A base taken from the current round cost
    // would be 0 and turn every bonus win into 0.
    game.machine().modes.current = &game.machine().modes.freeSpinMode;
    ASSERT_EQ(game.ledger().roundCost(), 0);
    EXPECT_EQ(game.bonus().PayBase(), 50);
}

}  // namespace

// A machine file in a folder of its own plays bonus.json beside it, else the
// shipped data's; with neither, one line says the bonus round is off.
TEST(TeskBonusGame, TheBonusMachineIsFoundBesideTheFileThenInTheShippedData) {
    struct Case {
        const char* name;
        bool beside;
        bool shipped;
        const char* plays;  // the bonus machine's name; empty: no bonus round
    };
    const Case cases[] = {{"both", true, true, "Beside"},
                          {"shipped_only", false, true, "Shipped"},
                          {"beside_only", true, false, "Beside"},
                          {"neither", false, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::path(std::getenv("TESK_TEST_TMP") ? std::getenv("TESK_TEST_TMP") : "/tmp") /
                             "bonus_lookup" / c.name;
        // A bonus.json left by an earlier run would spoil the cases without one, and the copy
        // below throws if its target exists.
        fs::remove_all(dir);
        fs::create_directories(dir / "elsewhere");
        fs::create_directories(dir / "data");
        const fs::path machineFile = dir / "elsewhere" / "mine.json";
        fs::copy_file(kMachines / "tesk.json", machineFile);
        json beside = BonusMachine({"A", "B", "C"}), shipped = BonusMachine({"A", "B", "C"});
        beside["name"] = "Beside";
        shipped["name"] = "Shipped";
        if (c.beside) std::ofstream(dir / "elsewhere" / "bonus.json") << beside.dump();
        if (c.shipped) std::ofstream(dir / "data" / "bonus.json") << shipped.dump();

        // Must exist before the scene is built, as the lookup reports while loading.
        Platform::Log::Capture log;
        Platform::Runtime runtime{9};
        Corvala::Slot::TeskUI* ui =
            Corvala::Slot::BuildMachineScene(runtime.world, machineFile, nullptr, dir / "data" / "bonus.json");
        ASSERT_TRUE(ui);
        // The machine's own note of its first save aside.
        std::vector<std::string> lines;
        for (const std::string& line : log.Lines())
            if (line.rfind("Saving ", 0) != 0) lines.push_back(line);
        if (*c.plays) {
            ASSERT_TRUE(ui->bonusGame);
            EXPECT_EQ(ui->bonusGame->bonusSlot->gameObject().name(), c.plays);
            // A bonus machine found in either place is no cause for a message.
            EXPECT_EQ(lines, std::vector<std::string>{});
        } else {
            EXPECT_FALSE(ui->bonusGame);
            ASSERT_EQ(lines.size(), 1u);
            // The whole line is compared, both searched paths included, so a change of its wording
            // has to be made here too.
            EXPECT_EQ(lines[0], machineFile.string() + ": no bonus machine beside it (" +
                                          (dir / "elsewhere" / "bonus.json").string() +
                                          ") or in the shipped data (" + (dir / "data" / "bonus.json").string() +
                                          "); the bonus round is off");
        }
    }
}
