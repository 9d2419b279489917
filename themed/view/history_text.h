#pragma once

#include <cstdint>
#include <string>

namespace RavvelFramework {
class SymbolManager;
}

namespace Corvala::Slot {

struct LineWin;
struct RoundRecord;

// "12-25 12:00:03   Bet 2 x 20   Stake 40   Won 90   Balance 3136 → 13,186".
std::string RoundTitle(const RoundRecord& round);
// A win as the player sees it: "Line 3 ×3: 10", "3 FREE SPIN symbols".
std::string WinText(const LineWin& win, const RavvelFramework::SymbolManager* symbols);
// The round's first wins, how many more, and the free spins and bonus rounds it won; "No win".
std::string WinsText(const RoundRecord& round, const RavvelFramework::SymbolManager* symbols);

}  // namespace Corvala::Slot
