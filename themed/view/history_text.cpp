#include "themed/view/history_text.h"

#include <fmt/format.h>

#include "platform/core/number_text.h"
#include "engine/symbols/symbol.h"
#include "engine/symbols/symbol_manager.h"
#include "themed/save/round_history.h"

namespace Corvala::Slot {

namespace {
// At most this many wins are spelt out on a round's line.
constexpr std::size_t kWinsShown = 3;
}  // namespace

// A win as the player sees it: a skin repaints the symbols, so a paying one
// goes by its line and chain, a free-spin or bonus symbol by what it does.
std::string WinText(const LineWin& w, const RavvelFramework::SymbolManager* symbols) {
    const RavvelFramework::Symbol* symbol = symbols ? symbols->GetSymbol(w.symbol) : nullptr;
    using RavvelFramework::PayType;
    const PayType type = symbol ? symbol->payType : PayType::Normal;
    if (type == PayType::FreesSpin) return fmt::format("{} FREE SPIN symbols", w.chains);
    if (type == PayType::Bonus || type == PayType::Custom) return fmt::format("{} BONUS symbols", w.chains);
    const std::string where = w.line > 0 ? fmt::format("Line {}", w.line) : "Scatter";
    return fmt::format("{} \u00d7{}: {}", where, w.chains, Platform::GroupedNumber(w.coins));
}

std::string WinsText(const RoundRecord& round, const RavvelFramework::SymbolManager* symbols) {
    std::string text;
    for (std::size_t i = 0; i < round.wins.size() && i < kWinsShown; ++i) {
        if (!text.empty()) text += "    ";
        text += WinText(round.wins[i], symbols);
    }
    if (round.wins.size() > kWinsShown) text += fmt::format("    and {} more", round.wins.size() - kWinsShown);
    if (round.freeSpinsWon > 0) text += fmt::format("    +{} FREE SPINS", round.freeSpinsWon);
    if (round.bonusRoundsWon > 0)
        text += round.bonusRoundsWon > 1 ? fmt::format("    +{} BONUS ROUNDS", round.bonusRoundsWon)
                                         : std::string("    +BONUS ROUND");
    return text.empty() ? "No win" : text;
}

std::string RoundTitle(const RoundRecord& round) {
    // "12-25 12:00:03": the year goes, the page shows the last days at most.
    const std::string time = round.time.size() > 5 ? round.time.substr(5) : round.time;
    const std::string stake = round.stake > 0 ? fmt::format("Stake {}", Platform::GroupedNumber(round.stake)) : "FREE SPIN";
    return fmt::format("{}   Bet {} x {}   {}   Won {}   Balance {} \u2192 {}", time, Platform::GroupedNumber(round.bet), round.lines,
                       stake, Platform::GroupedNumber(round.won()), Platform::GroupedNumber(round.before), Platform::GroupedNumber(round.after));
}

}  // namespace Corvala::Slot
