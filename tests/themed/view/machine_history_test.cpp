#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "engine/ledger/game_info.h"
#include "engine/machine/ravvel.h"
#include "themed/game/tesk.h"
#include "themed/save/play_figures.h"
#include "themed/save/round_history.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"

namespace {

namespace fs = std::filesystem;
using Corvala::Slot::PlayFigures;
using Corvala::Slot::RoundRecord;
using Corvala::Slot::TeskUI;
using RavvelFramework::Ravvel;

const fs::path kMachineFile = fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";

fs::path ScratchStore() {
    const char* root = std::getenv("TESK_TEST_TMP");
    fs::path dir = root && *root ? fs::path(root) : fs::temp_directory_path() / "tesk_test_tmp";
    dir /= std::string("machine_history.") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir / "prefs.db";
}

// What the test sees of each round, beside the machine's own record.
struct Seen {
    int before = 0;
    int stake = 0;
    int after = 0;
};

// The machine scene on a store file, as one run of the game; the machine
// name is a skin's, as the shell gives it.
struct GameRun {
    Platform::Runtime runtime{11};
    std::vector<Seen> seen;
    // Coins that reached the ledger between two rounds (level-up rewards, bonus rounds).
    std::vector<int> between{0};
    Platform::Connections connections;

    explicit GameRun(const fs::path& store) {
        runtime.OpenPrefs(store);
        Corvala::Slot::StartSession(*runtime.prefs);
        runtime.scenes.Register("Machine", [](Platform::Scene& scene) {
            TeskUI* built = Corvala::Slot::BuildMachineScene(scene.world(), kMachineFile);
            ASSERT_NE(built, nullptr);
            // Before it wakes and loads, as the shell names a skin's machine.
            Platform::World::BuildScope build(scene.world());
            built->tesk->machine = "Tesk Classic";
        });
        runtime.scenes.Register("Lobby", [](Platform::Scene& scene) { scene.world().CreateObject("Lobby"); });
        runtime.scenes.Load("Machine");
        runtime.RunFrame(0.1);
        Ravvel& machine = *view()->slot;
        connections.Listen(machine.callbacks.onSlotStateChange, [this, &machine] {
            if (machine.state() == Ravvel::State::SpinStarting)
                seen.push_back({machine.gameInfo()->balance, machine.gameInfo()->roundCost(), 0});
        });
        connections.Listen(machine.callbacks.onRoundComplete, [this, &machine] {
            seen.back().after = machine.gameInfo()->balance;
            between.push_back(0);
        });
        connections.Listen(machine.callbacks.onAddBalance, [this, &machine](const RavvelFramework::BalanceInfo& info) {
            const Ravvel::State state = machine.state();
            if (state == Ravvel::State::NotStarted || state == Ravvel::State::Idle) between.back() += info.amount;
        });
    }
    TeskUI* view() { return runtime.world.FindComponent<TeskUI>(); }
    RavvelFramework::GameInfo& ledger() { return *view()->slot->gameInfo(); }
    // Presses play every frame (a press during a win display cuts it short) until `rounds` are played.
    void Play(int rounds) {
        for (int i = 0; i < rounds * 200 && static_cast<int>(seen.size()) < rounds; ++i) {
            view()->PressPlay();
            runtime.RunFrame(0.1);
        }
        // The last round ends and the events after it (a level-up's coins) play out.
        for (int i = 0; i < 200 && (seen.empty() || seen.back().after == 0 || view()->slot->isLocked()); ++i)
            runtime.RunFrame(0.1);
    }
};

// The machine writes down every round in the same save as its balance: after
// 60 rounds it holds the last 50, each round's stake and balances as the
// ledger had them, one round's after the next one's before (but for the
// coins of level-ups and bonus rounds between them); a second run on the same
// store finds them and goes on, and the figures count both runs.
TEST(MachineHistory, KeepsTheLastFiftyRoundsAsPlayedAcrossARestart) {
    const fs::path store = ScratchStore();
    std::vector<RoundRecord> kept;
    PlayFigures totals;
    int balance = 0;
    {
        GameRun first(store);
        first.Play(60);
        ASSERT_GE(first.seen.size(), 60u);
        const std::vector<RoundRecord> stored = Corvala::Slot::StoredHistory(*first.runtime.prefs, "Tesk Classic");
        ASSERT_EQ(stored.size(), 50u);
        const std::size_t skip = first.seen.size() - 50;
        for (std::size_t i = 0; i < 50; ++i) {
            const Seen& s = first.seen[skip + i];
            const RoundRecord& r = stored[i];
            EXPECT_EQ(r.before, s.before) << "round " << skip + i + 1;
            EXPECT_EQ(r.stake, s.stake) << "round " << skip + i + 1;
            EXPECT_EQ(r.after, s.after) << "round " << skip + i + 1;
            EXPECT_EQ(r.after, r.before - r.stake + r.won()) << "round " << skip + i + 1;
            EXPECT_EQ(r.grid.size(), 3u);
            EXPECT_EQ(r.lines, 20);
            // Each win keeps the cells that made it: a line's from the first reel on.
            for (const Corvala::Slot::LineWin& win : r.wins) {
                ASSERT_EQ(win.cells.size(), static_cast<std::size_t>(win.chains)) << "round " << skip + i + 1;
                for (std::size_t c = 0; win.line > 0 && c < win.cells.size(); ++c)
                    EXPECT_EQ(win.cells[c][1], static_cast<int>(c));
            }
            if (i > 0) {
                EXPECT_EQ(r.before, stored[i - 1].after + first.between[skip + i]) << "round " << skip + i + 1;
            }
        }
        EXPECT_EQ(stored.back().after, first.ledger().balance);
        // The session and the totals count every round and its coins.
        PlayFigures counted;
        for (const Seen& s : first.seen) counted.AddRound(s.stake, 0);
        const PlayFigures session = Corvala::Slot::StoredFigures(*first.runtime.prefs, "game1_session");
        EXPECT_EQ(session.spins, static_cast<std::int64_t>(first.seen.size()));
        EXPECT_EQ(session.staked, counted.staked);
        int won = 0, largest = 0;
        for (const RoundRecord& r : stored) largest = std::max(largest, r.won());
        for (const RoundRecord& r : stored) won += r.won();
        EXPECT_GE(session.won, won);
        EXPECT_GE(session.largest, largest);
        EXPECT_GT(session.seconds, 0.0);
        totals = Corvala::Slot::StoredFigures(*first.runtime.prefs, "game1_totals");
        EXPECT_EQ(totals.spins, session.spins);
        first.runtime.NotifyQuit();
        balance = first.ledger().balance;
        kept = Corvala::Slot::StoredHistory(*first.runtime.prefs, "Tesk Classic");
        totals = Corvala::Slot::StoredFigures(*first.runtime.prefs, "game1_totals");
    }
    GameRun second(store);
    ASSERT_NE(second.view(), nullptr);
    EXPECT_EQ(second.view()->tesk->recorder().rounds(), kept) << "read back as written";
    EXPECT_EQ(second.ledger().balance, balance) << "the balance goes on from the first run's";
    second.Play(3);
    ASSERT_EQ(second.seen.size(), 3u);
    const std::vector<RoundRecord> stored = Corvala::Slot::StoredHistory(*second.runtime.prefs, "Tesk Classic");
    ASSERT_EQ(stored.size(), 50u);
    EXPECT_EQ(stored[46], kept.back()) << "the first run's last round, three places on";
    EXPECT_EQ(stored[47].before, second.seen[0].before);
    const PlayFigures session = Corvala::Slot::StoredFigures(*second.runtime.prefs, "game1_session");
    const PlayFigures after = Corvala::Slot::StoredFigures(*second.runtime.prefs, "game1_totals");
    EXPECT_EQ(session.spins, 3) << "a new run, a new session";
    EXPECT_EQ(after.spins, totals.spins + 3);
    EXPECT_EQ(after.staked, totals.staked + session.staked);
    EXPECT_EQ(after.won, totals.won + session.won);
    EXPECT_GE(after.seconds, totals.seconds + session.seconds - 0.2);
}

}  // namespace

namespace {

// The round and its balance reach the store together: the round's save
// refused keeps neither, and its retry writes both.
TEST(MachineHistory, ARoundIsKeptInTheSameCommitAsItsBalance) {
    const fs::path store = ScratchStore();
    GameRun run(store);
    run.Play(2);
    Platform::PreferenceStore& prefs = *run.runtime.prefs;
    const auto storedRounds = [&] { return Corvala::Slot::StoredHistory(prefs, "Tesk Classic"); };
    ASSERT_EQ(storedRounds().size(), 2u);
    // From the last reel's stop, the next commit is the round's save: it is refused.
    bool armed = false;
    int refused = 0;
    Platform::Connections stops;
    stops.Listen(run.view()->slot->callbacks.onReelStop, [&](const RavvelFramework::ReelInfo& info) {
        if (info.isLastReel()) armed = true;
    });
    prefs.SetCommitFault([&] {
        if (!armed) return false;
        armed = false;
        ++refused;
        return true;
    });
    int stakeSaved = 0;
    stops.Listen(run.view()->slot->callbacks.onRoundComplete, [&] { stakeSaved = prefs.GetInt("game1_balance"); });
    run.Play(3);
    ASSERT_EQ(run.seen.size(), 3u);
    ASSERT_EQ(refused, 1);
    // Before the retry, a second later.
    EXPECT_EQ(storedRounds().size(), 2u) << "the refused save keeps no round";
    EXPECT_EQ(stakeSaved, run.seen.back().before - run.seen.back().stake) << "nor its balance";
    for (int i = 0; i < 20; ++i) run.runtime.RunFrame(0.1);
    const std::vector<RoundRecord> rounds = storedRounds();
    ASSERT_EQ(rounds.size(), 3u) << "the retry keeps the round";
    EXPECT_EQ(rounds.back().after, run.seen.back().after);
    EXPECT_EQ(prefs.GetInt("game1_balance"), run.ledger().balance) << "and the balance, together";
}

// A stored history that does not read back is one log line, the machine
// plays on, and its next round writes a sound history over it.
TEST(MachineHistory, ADamagedHistoryIsALineAndIsWrittenOverByTheNextRound) {
    const fs::path store = ScratchStore();
    {
        auto prefs = Platform::PreferenceStore::Open(store);
        prefs->SetString("game1_history_Tesk Classic", "{\"v\":1,\"rounds\":[{\"time\":\"yesterday\"}]}");
    }
    Platform::Log::Capture log;
    GameRun run(store);
    EXPECT_TRUE(run.view()->tesk->recorder().rounds().empty());
    int lines = 0;
    for (const std::string& line : log.Lines())
        lines += line.find("Saved history \"game1_history_Tesk Classic\": round 1 left out, \"time\"") == 0;
    EXPECT_EQ(lines, 1);
    run.Play(1);
    EXPECT_EQ(Corvala::Slot::StoredHistory(*run.runtime.prefs, "Tesk Classic").size(), 1u);
}

}  // namespace
