#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "themed/save/saved_state.h"

namespace Platform {
class PreferenceStore;
}

namespace Corvala::Slot {

// What the player has played: over this run of the game (the session) and
// since the first start (the totals), in every machine.
struct PlayFigures {
    std::int64_t spins = 0;
    std::int64_t staked = 0;
    std::int64_t won = 0;
    // The largest single win: a round's coins or a bonus round's.
    std::int64_t largest = 0;
    // Seconds spent at the machines.
    double seconds = 0.0;

    void AddRound(int stake, int won);
    void AddWin(int won);
    bool operator==(const PlayFigures&) const = default;
};

inline constexpr int kFiguresVersion = 1;

// "game1_totals" and "game1_session".
std::string TotalsKey(std::string_view id = kSaveId);
std::string SessionKey(std::string_view id = kSaveId);

// "1,<spins>,<staked>,<won>,<largest>,<seconds>": the version, then whole
// numbers of 0 or more (the seconds with up to one decimal).
std::string FiguresText(const PlayFigures& figures);
std::optional<PlayFigures> ParseFigures(std::string_view text);

// The figures under `key`; none stored, or a value that does not read back
// (with one log line), gives zeros.
PlayFigures StoredFigures(const Platform::PreferenceStore& store, const std::string& key);
void StoreFigures(Platform::PreferenceStore& store, const std::string& key, const PlayFigures& figures);
// A new run of the game begins a new session: its figures go.
void StartSession(Platform::PreferenceStore& store, std::string_view id = kSaveId);

// "1:02:03" or "2:03", for the pages.
std::string PlayedTime(double seconds);

}  // namespace Corvala::Slot
