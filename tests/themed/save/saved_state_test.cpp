/*
 * Checks how progress, the rounds a machine still owes and the mute switches are written to a
 * preference store and read back. The tests write through the save functions or straight to the
 * raw keys, then read from the other side, so the key names and text formats are pinned along with
 * the round trip. Log output is captured too, since the wording of a save line and the number of
 * complaints about damaged data are part of what is checked. Tests that need a store open their
 * own: one uses a file to prove that data outlives a reopen, the others stay in memory.
 */
#include "themed/save/saved_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"

namespace fs = std::filesystem;
using Platform::PreferenceStore;

namespace Corvala::Slot {
namespace {

// The folder is named after the running test, so this works only inside a test body, where
// current_test_info() is not null. An unset or empty TESK_TEST_TMP falls back to the system's temp
// folder. The folder is emptied first, so a database left by an earlier run cannot make a test
// pass.
fs::path ScratchFile() {
    const char* root = std::getenv("TESK_TEST_TMP");
    fs::path dir = root && *root ? fs::path(root) : fs::temp_directory_path() / "tesk_test_tmp";
    dir /= std::string("saved_state.") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir / "prefs.db";
}

// The keys are spelled out here rather than taken from SavedKeys: renaming one would orphan the
// progress players already have, and must fail this test.
TEST(SavedState, ProgressRoundTripsUnderTheLiteralKeysAcrossReopen) {
    const fs::path file = ScratchFile();
    const Progress saved{123456, 27, 5, std::numeric_limits<int>::max()};
    // The opened store is a temporary that ends with this statement, so the reads below come from
    // a second opening of the file.
    Save(*PreferenceStore::Open(file), saved);

    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->GetInt("game1_balance", -1), 123456);
    EXPECT_EQ(store->GetInt("game1_lv", -1), 27);
    EXPECT_EQ(store->GetInt("game1_exp", -1), 5);
    EXPECT_EQ(store->GetInt("game1_expNext", -1), std::numeric_limits<int>::max());
    Progress loaded;
    Load(*store, loaded);
    EXPECT_EQ(loaded, saved);

    // Another id keeps its own keys.
    Progress other;
    Load(*store, other, "game2");
    EXPECT_EQ(other, Progress{});
}

// scripts/kill-check.sh reads these lines: every state that can reach the store is logged first.
TEST(SavedState, EverySaveLogsOneLineWithWhatItWrites) {
    auto store = PreferenceStore::OpenInMemory();
    Platform::Log::Capture capture;
    Save(*store, {980, 2, 20, 200});
    Save(*store, {-5, 1, 0, std::numeric_limits<int>::max()}, "game2");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Saving game1: balance 980, lv 2, exp 20, expNext 200",
                                                         "Saving game2: balance -5, lv 1, exp 0, expNext 2147483647"}));

    // A save whose commit never happens was still logged.
    capture.Clear();
    // The inner Save joins this transaction, and the exception undoes it: the balance stays at the
    // 980 saved first, while the log line is already out.
    EXPECT_THROW(store->Transaction([&] {
        Save(*store, {1, 1, 1, 1});
        throw std::runtime_error("crash before the commit");
    }),
                 std::runtime_error);
    EXPECT_EQ(store->GetInt("game1_balance"), 980);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Saving game1: balance 1, lv 1, exp 1, expNext 1"}));
}

// What a machine owes goes with the balance in one commit, under its own key;
// other machines' records stay as they are.
TEST(SavedOwed, KeptWithTheBalanceInOneCommitUnderTheMachinesName) {
    auto store = PreferenceStore::OpenInMemory();
    Progress ocean{900, 2, 30, 200};
    ocean.machine = "Ocean Treasure";
    // In order: free spins, bonuses, bonus rounds, bet, lines. The log line and the stored text
    // below keep the same order.
    ocean.owed = {7, 0, 1, 5, 20};
    Progress candy{900, 2, 30, 200};
    candy.machine = "Candy";
    candy.owed = {0, 2, 0, 1, 3};
    Platform::Log::Capture capture;
    Save(*store, ocean);
    // Both saves share the game1 balance and level keys, but the owed key ends in the machine's
    // name, so this one leaves the ocean record standing.
    Save(*store, candy);
    EXPECT_EQ(capture.Lines(),
              (std::vector<std::string>{"Saving game1: balance 900, lv 2, exp 30, expNext 200, owed freeSpins 7, "
                                        "bonuses 0, bonusRounds 1, bet 5, lines 20 on \"Ocean Treasure\"",
                                        "Saving game1: balance 900, lv 2, exp 30, expNext 200, owed freeSpins 0, "
                                        "bonuses 2, bonusRounds 0, bet 1, lines 3 on \"Candy\""}));
    EXPECT_EQ(store->GetString("game1_owed_Ocean Treasure"), "7,0,1,5,20");
    Progress loaded;
    // The machine has to be set before Load, because it chooses which owed record is read.
    loaded.machine = "Ocean Treasure";
    Load(*store, loaded);
    EXPECT_EQ(loaded, ocean);
    EXPECT_EQ(StoredOwed(*store, "Candy"), candy.owed);

    // Nothing owed any more: the record goes in the same commit, the other stays.
    ocean.owed = {};
    capture.Clear();
    Save(*store, ocean);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Saving game1: balance 900, lv 2, exp 30, expNext 200"}));
    EXPECT_FALSE(store->HasKey("game1_owed_Ocean Treasure"));
    EXPECT_EQ(StoredOwed(*store, "Candy"), candy.owed);
    // A save without a machine leaves every record alone.
    Save(*store, Progress{800, 2, 30, 200});
    EXPECT_EQ(StoredOwed(*store, "Candy"), candy.owed);

    // A commit that never happens keeps the old record with the old balance.
    candy.balance = 1;
    candy.owed.bonuses = 5;
    EXPECT_THROW(store->Transaction([&] {
        Save(*store, candy);
        throw std::runtime_error("crash before the commit");
    }),
                 std::runtime_error);
    // 800 comes from the save without a machine, and 2 from candy's first save: balance and record
    // roll back together, never one without the other.
    EXPECT_EQ(store->GetInt("game1_balance"), 800);
    EXPECT_EQ(StoredOwed(*store, "Candy").bonuses, 2);
}

// A record counts only as exactly five whole numbers, none negative, without spaces, each within
// int range. Rounds that are owed also need a bet and lines above 0, so "3,0,0,0,20" is refused
// while "0,0,0,0,0" is a valid way to owe nothing. A key that is present with an empty text counts
// as damaged, not as absent.
TEST(SavedOwed, ARecordThatDoesNotReadBackOwesNothingWithOneLine) {
    struct Case {
        const char* text;
        OwedRounds owed;
    };
    const Case cases[] = {
        {"3,0,0,10,20", {3, 0, 0, 10, 20}},
        {"0,0,0,0,0", {}},
        {"", {}},
        {"3,0,0,10", {}},
        {"3,0,0,10,20,1", {}},
        {"3,0,0,10,x", {}},
        {"-3,0,0,10,20", {}},
        {"3,0,0,0,20", {}},
        {"3,0,0,10,0", {}},
        {" 3,0,0,10,20", {}},
        {"99999999999,0,0,10,20", {}},
    };
    for (const Case& c : cases) {
        auto store = PreferenceStore::OpenInMemory();
        store->SetString(OwedKey("M"), c.text);
        Platform::Log::Capture capture;
        EXPECT_EQ(StoredOwed(*store, "M"), c.owed) << c.text;
        // A refused record and a valid all-zero one both come back with nothing owed, so the zero
        // text has to be told apart by its spelling.
        const bool sound = c.owed.any() || std::string(c.text) == "0,0,0,0,0";
        ASSERT_EQ(capture.Lines().size(), sound ? 0u : 1u) << c.text;
        if (!sound) {
            EXPECT_NE(capture.Lines()[0].find("\"game1_owed_M\" hold \"" + std::string(c.text) + "\""),
                      std::string::npos)
                << capture.Lines()[0];
        }
    }
}

TEST(SavedState, AbsentKeysGiveTheTableDefaults) {
    auto store = PreferenceStore::OpenInMemory();
    // The balance falls back to 0; the level record keeps what is in memory.
    Progress progress{777, 3, 40, 400};
    Load(*store, progress);
    EXPECT_EQ(progress, (Progress{0, 3, 40, 400}));
    // Pins the first-run values, which the other tests rely on when they compare with Progress{}
    // or expect level 1, 0, 100.
    EXPECT_EQ(Progress{}, (Progress{0, 1, 0, 100}));

    EXPECT_FALSE(StoredMute(*store, SavedKeys::Bgm));
    EXPECT_FALSE(StoredMute(*store, SavedKeys::Sfx));
}

// Level, experience and requirement stand or fall together: with {2, -1, 200} only the experience
// is bad, yet all three become 1, 0, 100.
TEST(SavedState, DamagedLevelRecordFallsBackToTheFirstRunWithOneLine) {
    struct Case {
        const char* what;
        int lv, exp, expNext;
        bool kept;
    };
    const Case cases[] = {
        {"sound", 4, 0, 800, true},
        {"largest requirement", 30, 12, std::numeric_limits<int>::max(), true},
        {"level 0", 0, 10, 100, false},
        {"negative level", -3, 10, 100, false},
        {"negative experience", 2, -1, 200, false},
        {"requirement 0", 2, 10, 0, false},
        {"negative requirement", 26, 10, std::numeric_limits<int>::min(), false},
    };
    for (const Case& c : cases) {
        auto store = PreferenceStore::OpenInMemory();
        // Save writes the values unchecked, which lets it plant the damaged ones; the check sits
        // in Load. The capture starts afterwards, so Save's own line is not counted.
        Save(*store, {500, c.lv, c.exp, c.expNext});
        Platform::Log::Capture capture;
        // The nines match neither the stored values nor the defaults, so a field that Load fails
        // to set shows up.
        Progress progress{0, 9, 9, 9};
        Load(*store, progress);
        // The balance is kept either way.
        const Progress expected = c.kept ? Progress{500, c.lv, c.exp, c.expNext} : Progress{500, 1, 0, 100};
        EXPECT_EQ(progress, expected) << c.what;
        EXPECT_EQ(capture.Lines().size(), c.kept ? 0u : 1u) << c.what;
        if (!c.kept) {
            EXPECT_TRUE(capture.Contains("Saved progress \"game1\"")) << c.what;
        }
    }
}

// The wipe covers the whole store, including keys that Save never writes, such as the skin, the
// mute switch and the date.
TEST(SavedState, DeleteSaveLeavesTheStoreEmpty) {
    auto store = PreferenceStore::OpenInMemory();
    Save(*store, {1, 2, 3, 4});
    store->SetFloat("skin3_unlocked", 0.f);
    StoreMute(*store, SavedKeys::Bgm, true);
    store->SetString("PlayDate", "2027-01-03 12:00:00");
    DeleteSave(*store);
    for (const char* key :
         {"game1_balance", "game1_lv", "game1_exp", "game1_expNext", "skin3_unlocked", "BGM", "PlayDate"})
        EXPECT_FALSE(store->HasKey(key)) << key;
}

TEST(SavedState, MuteSwitchesUseTheirKeys) {
    auto store = PreferenceStore::OpenInMemory();
    StoreMute(*store, SavedKeys::Bgm, true);
    StoreMute(*store, SavedKeys::Sfx, false);
    EXPECT_EQ(store->GetString("BGM"), "MUTE");
    EXPECT_EQ(store->GetString("SFX"), "NO_MUTE");
    EXPECT_EQ(StoredMute(*store, SavedKeys::Bgm), true);
    EXPECT_EQ(StoredMute(*store, SavedKeys::Sfx), false);
    // Any text but "NO_MUTE" is muted.
    store->SetString("SFX", "no_mute");
    EXPECT_EQ(StoredMute(*store, SavedKeys::Sfx), true);
}

// kMost / 2 is 1073741823, the largest value that still doubles within int, giving 2147483646. One
// more would give 2147483648, so it stops at kMost.
TEST(SavedState, RequirementDoublesAndSaturatesInsteadOfWrapping) {
    constexpr int kMost = std::numeric_limits<int>::max();
    EXPECT_EQ(DoubledRequirement(100), 200);
    // Level 25's requirement from 100 doubling each level, and the next.
    EXPECT_EQ(DoubledRequirement(100 << 23), 100 << 24);
    // 100 << 24 is 1677721600; doubled it would be 3355443200, past the int limit of 2147483647.
    EXPECT_EQ(DoubledRequirement(100 << 24), kMost);
    EXPECT_EQ(DoubledRequirement(kMost / 2), kMost - 1);
    EXPECT_EQ(DoubledRequirement(kMost / 2 + 1), kMost);
    EXPECT_EQ(DoubledRequirement(kMost), kMost);
}

}  // namespace
}  // namespace Corvala::Slot
