#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/saved_key.h"

namespace Platform {
class AudioMixer;
class PreferenceStore;
}  // namespace Platform

namespace Corvala::Slot {

using Platform::SavedKey;
using Platform::StoredAs;

// The keys of the machine's game: its progress, mute switches, item shop and
// owed rounds (docs/saved-state.md lists every layer's keys).
inline constexpr SavedKey kSavedKeys[] = {
    {"_balance", StoredAs::Int, 0},
    {"_lv", StoredAs::Int, 1},
    {"_exp", StoredAs::Int, 0},
    {"_expNext", StoredAs::Int, 100},
    {"BGM", StoredAs::String, 0, "NO_MUTE"},
    {"SFX", StoredAs::String, 0, "NO_MUTE"},
    // The item shop's purchases: item ids separated by commas, in the order bought.
    {"items_owned", StoredAs::String, 0, ""},
    // "_owed_" + machine (skin) name, after the save id: the rounds that
    // machine owes, "freeSpins,bonuses,bonusRounds,bet,lines"; absent: none.
    {"_owed_", StoredAs::String, 0, ""},
    // The turbo switch beside the spin button: "ON" or "OFF".
    {"Turbo", StoredAs::String, 0, "OFF"},
    // The autoplay panel's last choices (themed/autoplay/autoplay_rules.h).
    {"autoplay", StoredAs::String, 0, ""},
    // The settings' "Reduce motion" switch: "ON" or "OFF".
    {"ReduceMotion", StoredAs::String, 0, "OFF"},
    // "_history_" + machine (skin) name, after the save id: its last rounds
    // (themed/save/round_history.h); absent: none played.
    {"_history_", StoredAs::String, 0, ""},
    // The player's figures since the first start and in this run of the
    // game (themed/save/play_figures.h); absent: none.
    {"_totals", StoredAs::String, 0, ""},
    {"_session", StoredAs::String, 0, ""},
};

namespace SavedKeys {
inline constexpr const SavedKey& Balance = kSavedKeys[0];
inline constexpr const SavedKey& Level = kSavedKeys[1];
inline constexpr const SavedKey& Exp = kSavedKeys[2];
inline constexpr const SavedKey& ExpNext = kSavedKeys[3];
inline constexpr const SavedKey& Bgm = kSavedKeys[4];
inline constexpr const SavedKey& Sfx = kSavedKeys[5];
inline constexpr const SavedKey& ItemsOwned = kSavedKeys[6];
inline constexpr const SavedKey& Owed = kSavedKeys[7];
inline constexpr const SavedKey& Turbo = kSavedKeys[8];
inline constexpr const SavedKey& Autoplay = kSavedKeys[9];
inline constexpr const SavedKey& ReduceMotion = kSavedKeys[10];
inline constexpr const SavedKey& History = kSavedKeys[11];
inline constexpr const SavedKey& Totals = kSavedKeys[12];
inline constexpr const SavedKey& Session = kSavedKeys[13];
}  // namespace SavedKeys

// The only save id in use.
inline constexpr std::string_view kSaveId = "game1";
// What a first run starts with, written where no balance is stored.
inline constexpr int kFirstRunBalance = 1000;
inline constexpr std::string_view kMuted = "MUTE";
inline constexpr std::string_view kNotMuted = "NO_MUTE";
inline constexpr std::string_view kSwitchedOn = "ON";
inline constexpr std::string_view kSwitchedOff = "OFF";

// What a machine owes the player: free spins, rounds of the engine's bonus
// mode and bonus rounds (hand-overs to the bonus machine) won and not yet
// played, with the bet and lines they are played at.
struct OwedRounds {
    int freeSpins = 0;
    int bonuses = 0;
    int bonusRounds = 0;
    int bet = 0;
    int lines = 0;
    bool any() const { return freeSpins > 0 || bonuses > 0 || bonusRounds > 0; }
    bool operator==(const OwedRounds&) const = default;
};

// A machine's progress: its ledger's balance and the player's level record.
struct Progress {
    int balance = SavedKeys::Balance.intDefault;
    int lv = SavedKeys::Level.intDefault;
    int exp = SavedKeys::Exp.intDefault;
    int expNext = SavedKeys::ExpNext.intDefault;
    // The machine (skin name) whose owed rounds go with this record; without
    // one, Save and Load leave every machine's owed rounds alone.
    std::optional<std::string> machine;
    OwedRounds owed;
    bool operator==(const Progress&) const = default;
};

// id + the key's suffix, e.g. "game1_lv".
std::string ProgressKey(std::string_view id, const SavedKey& key);
// id + "_owed_" + machine, e.g. "game1_owed_Tesk Classic".
std::string OwedKey(std::string_view machine, std::string_view id = kSaveId);
// The rounds `machine` owes, none when its record is absent. A record that
// does not read back (a damaged or edited store) owes nothing, with one log line.
OwedRounds StoredOwed(const Platform::PreferenceStore& store, std::string_view machine, std::string_view id = kSaveId);

// Writes the four progress keys (balance, level, experience, requirement) in
// one commit: a crash never leaves a mix of two saves. With a machine, the
// same commit writes what it owes (or deletes its record when it owes
// nothing). Logs one line first, "Saving game1: balance 980, lv 1, exp 20,
// expNext 100", followed by ", owed freeSpins 7, bonuses 0, bonusRounds 1,
// bet 5, lines 20 on \"Tesk Classic\"" when the machine owes rounds. A key holding a
// value that is no 32-bit int is moved to "<key>.damaged" in the same commit,
// with a line, instead of being written over. True when the commit was kept
// (inside a group: nothing failed so far).
bool Save(Platform::PreferenceStore& store, const Progress& progress, std::string_view id = kSaveId);
// Reads the balance (0 when absent) and, where stored, the level record over
// the one in `progress`. The one validation of the stored record, for the
// machine and the lobby alike: a value that is no 32-bit int (a text, a
// float, NULL, more than 32 bits) is moved to "<key>.damaged" with one line
// naming the key and what it held, and read as absent; a negative balance
// reads as 0 with a line; a level record that cannot be right (level below
// 1, negative experience, requirement below 1) gives the first run's record
// instead, with one line. With a machine, reads what it owes too. False
// when a value that is no int could not be
// moved aside (the store cannot be written): nothing may be saved over it.
bool Load(Platform::PreferenceStore& store, Progress& progress, std::string_view id = kSaveId);
// Load, after writing a first run's record (1000 coins) where no balance is
// stored; a store that cannot take it still gives the first run's record.
bool LoadOrStart(Platform::PreferenceStore& store, Progress& progress, std::string_view id = kSaveId);
// The stored record as Load reads and repairs it (the first run's level
// record where none is stored), without a line and without moving anything:
// for the screens that show it again and again.
Progress StoredProgress(const Platform::PreferenceStore& store, std::string_view id = kSaveId);
// Its balance; a first run's coins when none is stored (its first write was refused).
int StoredBalance(const Platform::PreferenceStore& store);
// Writes the balance alone (one commit, or the caller's group), keeping a
// value that is no int aside first; true when it was kept.
bool StoreBalance(Platform::PreferenceStore& store, int balance);
// Deletes the progress keys and then every other key: the next start is a first run.
void DeleteSave(Platform::PreferenceStore& store, std::string_view id = kSaveId);

// "BGM" or "SFX": none when the key is absent (the machine then leaves the
// mixer alone); any text but "NO_MUTE" counts as muted.
std::optional<bool> StoredMute(const Platform::PreferenceStore& store, const SavedKey& key);
void StoreMute(Platform::PreferenceStore& store, const SavedKey& key, bool muted);
// "Turbo": on only when it holds "ON"; off when absent.
bool StoredTurbo(const Platform::PreferenceStore& store);
void StoreTurbo(Platform::PreferenceStore& store, bool on);
// Sets the mixer's music ("VolumeBGM") or effects ("VolumeSE") level from the
// stored switch: -80 dB when muted, 0 dB when not; without a stored switch
// the mixer keeps its own level.
void ApplyStoredMute(Platform::AudioMixer& mixer, const Platform::PreferenceStore& store, const SavedKey& key);

// "ReduceMotion": on only when it holds "ON" (absent, "OFF" or anything else: full motion).
bool StoredReduceMotion(const Platform::PreferenceStore& store);
void StoreReduceMotion(Platform::PreferenceStore& store, bool reduced);

// An item id: lowercase ASCII letters, digits and "_", not empty.
bool IsItemId(std::string_view text);
// "items_owned": the ids in the order bought, each once. Pieces that are no
// id (a damaged or edited store) are left out with one log line; spaces
// around an id are fine.
std::vector<std::string> StoredItems(const Platform::PreferenceStore& store);
void StoreItems(Platform::PreferenceStore& store, const std::vector<std::string>& ids);

// The next level's requirement: twice `expNext`, held at the largest int
// instead of wrapping negative.
int DoubledRequirement(int expNext);

}  // namespace Corvala::Slot
