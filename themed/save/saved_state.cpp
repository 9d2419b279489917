/*
 * Keeps the player's progress, owed rounds, switches and bought items in the preference store and
 * checks them on the way back. Progress lives under four integer keys; Save writes them in one
 * transaction with the machine's owed rounds, and Load reads them through Read, which repairs
 * values that make no sense. Values of the wrong type are moved to a backup key rather than simply
 * replaced, and Load and LoadOrStart do this before they read. LoadOrStart also gives a first run
 * its coins. The switches and items are separate text keys outside that transaction.
 */
#include "themed/save/saved_state.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstdio>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/core/log.h"
#include "platform/audio/audio_mixer.h"
#include "platform/store/preference_store.h"

namespace Corvala::Slot {

namespace {

// The progress keys in the order Save writes them, with the field each holds.
constexpr std::pair<const SavedKey*, int Progress::*> kProgressFields[] = {
    {&SavedKeys::Balance, &Progress::balance},
    {&SavedKeys::Level, &Progress::lv},
    {&SavedKeys::Exp, &Progress::exp},
    {&SavedKeys::ExpNext, &Progress::expNext},
};

bool Plausible(const Progress& p) { return p.lv >= 1 && p.exp >= 0 && p.expNext >= 1; }

// A free "<key>.damaged[-n]" for a value no reader takes.
std::string BackupKey(const Platform::PreferenceStore& store, std::string_view key) {
    // Names are tried in turn until one is free: "game1_exp.damaged", then "game1_exp.damaged-2",
    // then "-3", so an earlier backup is not written over.
    std::string backup = std::string(key) + ".damaged";
    for (int n = 2; store.HasKey(backup); ++n) backup = fmt::format("{}.damaged-{}", key, n);
    return backup;
}

// Inside the caller's commit: a stored value that is no 32-bit int moves to
// a backup key, so no write over the key loses it. False when it stays.
bool KeepAsideInt(Platform::PreferenceStore& store, std::string_view key, std::string_view expected) {
    // An absent key and a readable integer both count as success, since neither has anything to
    // rescue.
    if (!store.HasKey(key) || store.FindInt(key)) return true;
    const std::string backup = BackupKey(store, key);
    // Logged before the move, because Describe has to look at the value while it is still under
    // its own key.
    Platform::Log::Write(fmt::format("Saved key \"{}\" holds {}, expected {}; moving it to \"{}\"", key,
                                     store.Describe(key), expected, backup));
    store.MoveKey(key, backup);
    // The key is looked up again rather than taking the move for granted: if it is still there,
    // the caller learns that the old value has not been rescued.
    return !store.HasKey(key);
}

constexpr std::string_view kExpectedCount = "a whole number of 32 bits";

bool KeepAsideProgress(Platform::PreferenceStore& store, std::string_view id) {
    bool kept = true;
    // The call stands to the left of && so that it runs for every key; the other way round, one
    // failure would leave the remaining keys unhandled.
    for (const auto& [key, field] : kProgressFields)
        kept = KeepAsideInt(store, ProgressKey(id, *key), kExpectedCount) && kept;
    return kept;
}

// Changes nothing, so Load and LoadOrStart can ask first and open a transaction only when there is
// something to move.
bool AnyUnreadable(const Platform::PreferenceStore& store, std::string_view id) {
    for (const auto& [key, field] : kProgressFields) {
        const std::string name = ProgressKey(id, *key);
        if (store.HasKey(name) && !store.FindInt(name)) return true;
    }
    return false;
}

// The owed record's fields in their stored order.
constexpr int OwedRounds::*kOwedFields[] = {&OwedRounds::freeSpins, &OwedRounds::bonuses, &OwedRounds::bonusRounds,
                                           &OwedRounds::bet, &OwedRounds::lines};

// The order here must match kOwedFields, which ParseOwed follows; nothing in the text names the
// numbers.
std::string OwedText(const OwedRounds& owed) {
    return fmt::format("{},{},{},{},{}", owed.freeSpins, owed.bonuses, owed.bonusRounds, owed.bet, owed.lines);
}

std::optional<OwedRounds> ParseOwed(std::string_view text) {
    OwedRounds owed;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < std::size(kOwedFields); ++i) {
        // The first number has no comma before it; each later one needs exactly one.
        if (i > 0 && (at == end || *at++ != ',')) return std::nullopt;
        int value = -1;
        // from_chars takes no leading space or plus sign and reports a number too large for an int
        // through ec. A minus sign does parse, so the test for value < 0 below is what refuses
        // "-1".
        const auto [next, ec] = std::from_chars(at, end, value);
        if (ec != std::errc{} || value < 0) return std::nullopt;
        owed.*kOwedFields[i] = value;
        at = next;
    }
    // Text left after the fifth number is refused. So is a record that owes rounds without a bet
    // and lines to play them at: "3,0,0,10,20" is read, "3,0,0,0,20" is not.
    if (at != end || (owed.any() && (owed.bet < 1 || owed.lines < 1))) return std::nullopt;
    return owed;
}

}  // namespace

std::string ProgressKey(std::string_view id, const SavedKey& key) { return std::string(id) + std::string(key.name); }

std::string OwedKey(std::string_view machine, std::string_view id) {
    return ProgressKey(id, SavedKeys::Owed) + std::string(machine);
}

OwedRounds StoredOwed(const Platform::PreferenceStore& store, std::string_view machine, std::string_view id) {
    const std::string key = OwedKey(machine, id);
    if (!store.HasKey(key)) return {};
    // An absent record returned silently above; from here on, a value that does not parse is
    // logged and counts as nothing owed.
    const std::string text = store.GetString(key, SavedKeys::Owed.textDefault);
    if (const std::optional<OwedRounds> owed = ParseOwed(text)) return *owed;
    Platform::Log::Write(fmt::format("Saved owed rounds \"{}\" hold \"{}\": expected free spins, bonuses, bonus "
                                     "rounds, bet and lines as five whole numbers of 0 or more separated by commas, "
                                     "bet and lines at least 1; nothing is owed",
                                     key, text));
    return {};
}

bool Save(Platform::PreferenceStore& store, const Progress& progress, std::string_view id) {
    // Logged before the commit, so every state that can reach the store is in the log (scripts/kill-check.sh).
    std::string line = fmt::format("Saving {}: balance {}, lv {}, exp {}, expNext {}", id, progress.balance,
                                   progress.lv, progress.exp, progress.expNext);
    const OwedRounds& owed = progress.owed;
    if (progress.machine && owed.any())
        line += fmt::format(", owed freeSpins {}, bonuses {}, bonusRounds {}, bet {}, lines {} on \"{}\"",
                            owed.freeSpins, owed.bonuses, owed.bonusRounds, owed.bet, owed.lines, *progress.machine);
    Platform::Log::Info(line);
    return store.Transaction([&] {
        // Runs inside the same transaction as the writes and ahead of them, since SetInt on the
        // same key would otherwise replace the unreadable value.
        KeepAsideProgress(store, id);
        for (const auto& [key, field] : kProgressFields) store.SetInt(ProgressKey(id, *key), progress.*field);
        // What the machine owes goes with the balance: a crash keeps both or neither.
        if (!progress.machine) return;
        // With nothing owed the key is deleted rather than left, or rounds already played would be
        // owed again at the next load. Without a machine the lambda has returned above, and no
        // owed record is touched.
        if (owed.any())
            store.SetString(OwedKey(*progress.machine, id), OwedText(owed));
        else if (store.HasKey(OwedKey(*progress.machine, id)))
            store.DeleteKey(OwedKey(*progress.machine, id));
    });
}

namespace {

// The stored record over `progress`, validated; each repair adds its line to `lines`.
Progress Read(const Platform::PreferenceStore& store, const Progress& progress, std::string_view id,
              std::vector<std::string>* lines) {
    // Starts from the caller's values, which also carries over the machine whose owed rounds are
    // read at the end.
    Progress loaded = progress;
    loaded.balance = store.GetInt(ProgressKey(id, SavedKeys::Balance), SavedKeys::Balance.intDefault);
    // The balance is left out here because it falls back to its fixed default, while an absent
    // level field keeps the value the caller passed in.
    for (const auto& [key, field] : kProgressFields)
        if (key != &SavedKeys::Balance) loaded.*field = store.GetInt(ProgressKey(id, *key), progress.*field);
    if (loaded.balance < 0) {
        // Logged before the balance is set to 0, so the line shows the stored number.
        // StoredProgress passes null to leave these lines out.
        if (lines)
            lines->push_back(
                fmt::format("Saved key \"{}\" holds the balance {}, expected no fewer than 0 coins; "
                            "reading it as 0",
                            ProgressKey(id, SavedKeys::Balance), loaded.balance));
        loaded.balance = 0;
    }
    // Runs on the merged result, so values that came from the caller are checked as well as stored
    // ones.
    if (!Plausible(loaded)) {
        if (lines)
            lines->push_back(fmt::format(
                "Saved progress \"{}\" has level {}, experience {} and requirement {}, which cannot be right; "
                "starting again from level {}, experience {} and requirement {}",
                id, loaded.lv, loaded.exp, loaded.expNext, SavedKeys::Level.intDefault, SavedKeys::Exp.intDefault,
                SavedKeys::ExpNext.intDefault));
        // The three fields are replaced together: with level 0 and experience 50, the experience
        // goes too, since it counts towards a level that was not valid. The balance stays.
        const Progress first;
        loaded.lv = first.lv;
        loaded.exp = first.exp;
        loaded.expNext = first.expNext;
    }
    if (loaded.machine) loaded.owed = StoredOwed(store, *loaded.machine, id);
    return loaded;
}

}  // namespace

bool Load(Platform::PreferenceStore& store, Progress& progress, std::string_view id) {
    // A value no reader takes is kept aside before anything is read, so the next save cannot lose it.
    bool safe = true;
    if (AnyUnreadable(store, id)) store.Transaction([&] { safe = KeepAsideProgress(store, id); });
    // The store is asked again after the transaction, so the result is true only if no unreadable
    // value is left under the progress keys.
    safe = safe && !AnyUnreadable(store, id);
    std::vector<std::string> lines;
    // Read only repairs the copy in memory; the corrected values reach the store with a later
    // Save.
    progress = Read(store, progress, id, &lines);
    for (const std::string& line : lines) Platform::Log::Write(line);
    return safe;
}

Progress StoredProgress(const Platform::PreferenceStore& store, std::string_view id) {
    return Read(store, Progress{}, id, nullptr);
}

bool LoadOrStart(Platform::PreferenceStore& store, Progress& progress, std::string_view id) {
    bool safe = true;
    if (AnyUnreadable(store, id)) store.Transaction([&] { safe = KeepAsideProgress(store, id); });
    // A balance that was just moved aside also counts as absent, so that player gets the first
    // run's coins. When the move failed, nothing new is written here.
    if (safe && !store.HasKey(ProgressKey(id, SavedKeys::Balance))) {
        // The coins of a first run, beside whatever level record is stored.
        Progress first = progress;
        // Fills in the stored level fields first, because Save writes all four keys and would
        // otherwise put the caller's values over them. The balance is set after this call, as Load
        // would replace it.
        Load(store, first, id);
        first.balance = kFirstRunBalance;
        Save(store, first, id);
        // A store that cannot be written still plays a first run's coins.
        if (!store.HasKey(ProgressKey(id, SavedKeys::Balance))) {
            progress = first;
            return true;
        }
    }
    // The first run's record is read back through the same path as any other. The earlier result
    // is joined in, so a failed move is still reported.
    return Load(store, progress, id) && safe;
}

int StoredBalance(const Platform::PreferenceStore& store) {
    // No balance yet is a first run, whose coins a refused first write must not lose.
    if (!store.HasKey(ProgressKey(kSaveId, SavedKeys::Balance))) return kFirstRunBalance;
    // Goes through Read, so a negative stored balance comes back as 0.
    return StoredProgress(store).balance;
}

bool StoreBalance(Platform::PreferenceStore& store, int balance) {
    return store.Transaction([&] {
        const std::string key = ProgressKey(kSaveId, SavedKeys::Balance);
        // The new balance is written only once the key is free or holds an integer; if the old
        // value could not be moved, it stays and the write is skipped.
        if (KeepAsideInt(store, key, kExpectedCount)) store.SetInt(key, balance);
    });
}

void DeleteSave(Platform::PreferenceStore& store, std::string_view id) {
    store.Transaction([&] {
        for (const auto& [key, field] : kProgressFields) store.DeleteKey(ProgressKey(id, *key));
        store.DeleteAll();
    });
}

// The channel is chosen by the address of `key`, so pass the SavedKeys object itself: a copy of
// Bgm would set "VolumeSE". With nothing stored the mixer keeps its present volume.
void ApplyStoredMute(Platform::AudioMixer& mixer, const Platform::PreferenceStore& store, const SavedKey& key) {
    if (const std::optional<bool> muted = StoredMute(store, key))
        mixer.SetFloat(&key == &SavedKeys::Bgm ? "VolumeBGM" : "VolumeSE",
                       *muted ? Platform::AudioMixer::kSilentDecibels : 0.f);
}

std::optional<bool> StoredMute(const Platform::PreferenceStore& store, const SavedKey& key) {
    if (!store.HasKey(key.name)) return std::nullopt;
    // Any text other than kNotMuted reads as muted. An absent key has returned nullopt above, so
    // callers can tell "never set" from "not muted".
    return store.GetString(key.name, key.textDefault) != kNotMuted;
}

void StoreMute(Platform::PreferenceStore& store, const SavedKey& key, bool muted) {
    store.SetString(key.name, muted ? kMuted : kNotMuted);
}

bool StoredTurbo(const Platform::PreferenceStore& store) {
    // Only the exact text "ON" switches it on; "on" or any other text reads as off.
    return store.GetString(SavedKeys::Turbo.name, SavedKeys::Turbo.textDefault) == "ON";
}

void StoreTurbo(Platform::PreferenceStore& store, bool on) { store.SetString(SavedKeys::Turbo.name, on ? "ON" : "OFF"); }
bool StoredReduceMotion(const Platform::PreferenceStore& store) {
    return store.GetString(SavedKeys::ReduceMotion.name, SavedKeys::ReduceMotion.textDefault) == kSwitchedOn;
}

void StoreReduceMotion(Platform::PreferenceStore& store, bool reduced) {
    store.SetString(SavedKeys::ReduceMotion.name, reduced ? kSwitchedOn : kSwitchedOff);
}

bool IsItemId(std::string_view text) {
    // Commas and spaces are outside the allowed set, which lets StoreItems join ids with commas
    // and StoredItems split and trim them without breaking one. Empty text is refused separately,
    // since all_of is true for an empty range.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

namespace {

// No item list holds a control character: a key that gives this back holds no text.
constexpr std::string_view kNoText = "\x01";

bool HoldsOtherThanText(const Platform::PreferenceStore& store, std::string_view key) {
    // HasKey is needed as well, because an absent key would also give the fallback back.
    return store.HasKey(key) && store.GetString(key, kNoText) == kNoText;
}

}  // namespace

std::vector<std::string> StoredItems(const Platform::PreferenceStore& store) {
    if (HoldsOtherThanText(store, SavedKeys::ItemsOwned.name))
        Platform::Log::Write(
            fmt::format("Saved key \"{}\" holds {}, expected a text of item ids; reading no items, "
                        "and the next purchase keeps it aside",
                        SavedKeys::ItemsOwned.name, store.Describe(SavedKeys::ItemsOwned.name)));
    const std::string text = store.GetString(SavedKeys::ItemsOwned.name, SavedKeys::ItemsOwned.textDefault);
    std::vector<std::string> ids;
    int junk = 0;
    // The views cut from here point into `text`, which therefore has to outlive the loop; only
    // accepted ids are copied out.
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        std::string_view piece = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::size_t first = piece.find_first_not_of(' ');
        piece = first == std::string_view::npos ? std::string_view()
                                                : piece.substr(first, piece.find_last_not_of(' ') - first + 1);
        // From " a_1,,B,a_1" the list is just a_1: the empty piece and "B" count as junk, and the
        // repeat is dropped without being counted. A comma at the very end adds no piece, as the
        // loop stops once the rest is empty.
        if (!IsItemId(piece))
            ++junk;
        else if (std::find(ids.begin(), ids.end(), piece) == ids.end())
            ids.emplace_back(piece);
    }
    if (junk > 0)
        Platform::Log::Write(
            fmt::format("Saved items \"{}\" hold \"{}\": left out {} piece(s) that are no item id "
                        "(expected ids of a-z, 0-9 and _ separated by commas)",
                        SavedKeys::ItemsOwned.name, text, junk));
    return ids;
}

void StoreItems(Platform::PreferenceStore& store, const std::vector<std::string>& ids) {
    const std::string_view key = SavedKeys::ItemsOwned.name;
    // The move has to come before SetString below, which writes to the same key.
    if (HoldsOtherThanText(store, key)) {
        const std::string backup = BackupKey(store, key);
        Platform::Log::Write(fmt::format("Saved key \"{}\" holds {}, expected a text of item ids; moving it to \"{}\"",
                                         key, store.Describe(key), backup));
        store.MoveKey(key, backup);
    }
    store.SetString(SavedKeys::ItemsOwned.name, fmt::format("{}", fmt::join(ids, ",")));
}

int DoubledRequirement(int expNext) {
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    // Compared with half the limit because doubling first could overflow, which is undefined for
    // int. 1073741823 still doubles to 2147483646; 1073741824 gives the limit, 2147483647.
    if (expNext > kMost / 2) return kMost;
    if (expNext < kLeast / 2) return kLeast;
    return expNext * 2;
}

}  // namespace Corvala::Slot
