#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "themed/save/saved_state.h"

namespace Platform {
class PreferenceStore;
}

namespace Corvala::Slot {

// One win of a round: a payline's chain, or a scatter's count (line 0).
struct LineWin {
    int line = 0;
    std::string symbol;
    int chains = 0;
    // Coins paid; free spins and bonus rounds pay none.
    int coins = 0;
    // The cells that made it, as {row, reel} in the grid.
    std::vector<std::array<int, 2>> cells;
    bool operator==(const LineWin&) const = default;
};

// A finished round as the history keeps it.
struct RoundRecord {
    // Local time as "YYYY-MM-DD HH:MM:SS".
    std::string time;
    // The play mode's name ("default", "freeSpin"...).
    std::string mode;
    int bet = 0;
    int lines = 0;
    // Coins the spin took: 0 for a free spin.
    int stake = 0;
    // The symbols that stood, row by row from the top, each row left to right.
    std::vector<std::vector<std::string>> grid;
    std::vector<LineWin> wins;
    int freeSpinsWon = 0;
    int bonusesWon = 0;
    int bonusRoundsWon = 0;
    int before = 0;
    int after = 0;

    // The coins of every win, saturated.
    int won() const;
    bool operator==(const RoundRecord&) const = default;
};

inline constexpr int kHistoryVersion = 1;
// Rounds kept per machine; older ones go.
inline constexpr std::size_t kHistoryLength = 50;

// id + "_history_" + machine, e.g. "game1_history_Tesk Classic".
std::string HistoryKey(std::string_view machine, std::string_view id = kSaveId);

nlohmann::ordered_json RoundJson(const RoundRecord& round);
// The stored value: {"v":1,"rounds":[...]}, oldest first, on one line.
std::string HistoryText(const std::vector<RoundRecord>& rounds);

struct HistoryRead {
    std::vector<RoundRecord> rounds;
    // One line per fault: a value that is no history, or a round left out.
    std::vector<std::string> faults;
};
// Reads a stored value; `key` names it in the fault lines. A round that does
// not read back is left out; a value of another version or form gives none.
HistoryRead ParseHistory(std::string_view text, std::string_view key);

// Adds `round` at the end, dropping the oldest beyond kHistoryLength.
void AppendRound(std::vector<RoundRecord>& rounds, RoundRecord round);

// The machine's rounds, none when absent; each fault is logged once.
std::vector<RoundRecord> StoredHistory(const Platform::PreferenceStore& store, std::string_view machine,
                                       std::string_view id = kSaveId);
// Writes the machine's rounds (in the caller's commit, if any).
void StoreHistory(Platform::PreferenceStore& store, std::string_view machine, const std::vector<RoundRecord>& rounds,
                  std::string_view id = kSaveId);

}  // namespace Corvala::Slot
