/*
 * Keeps the money and the owed free plays of a machine. A spin start resets the round figures and
 * charges the cost, a round start makes new scatter records, and a completed round uses up a free
 * spin or bonus. The charge goes through AddBalance, which updates both balances before listeners
 * hear of the change.
 */
#include "engine/ledger/game_info.h"

#include <cstdint>

#include "engine/core/slot_context.h"
#include "engine/core/slot_mode.h"
#include "engine/ledger/balance_info.h"
#include "engine/ledger/slot_mode_manager.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line_manager.h"
#include "engine/symbols/symbol_manager.h"

namespace RavvelFramework {

namespace {
// 32-bit signed arithmetic that wraps instead of overflowing.
int Wrap(std::int64_t value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }
}  // namespace

GameInfo::GameInfo(SlotContext* machine) : bet(machine ? machine->config.startingBet : 1), slot_(machine) {}

int GameInfo::roundCost() const {
    const std::int64_t perLine = static_cast<std::int64_t>(slot_->currentMode()->costPerLine) * bet;
    // Wrapping the per-line cost first keeps the second product within 64 bits. A line cost of 2,
    // a bet of 5 and 20 active lines give 200.
    return Wrap(static_cast<std::int64_t>(Wrap(perLine)) * slot_->lineManager->currentIndex());
}

void GameInfo::AddBalance(int amount, HitInfo* info) {
    roundBalance = Wrap(static_cast<std::int64_t>(roundBalance) + amount);
    balance = Wrap(static_cast<std::int64_t>(balance) + amount);
    slot_->callbacks.onAddBalance.Raise(BalanceInfo{amount, info});
}

void GameInfo::OnStartSpin() {
    roundBalance = 0;
    roundHits = 0;
    AddBalance(Wrap(-static_cast<std::int64_t>(roundCost())), nullptr);
}

void GameInfo::OnStartRound() {
    slot_->lineManager->allHitHolders.clear();
    scatterHitInfos = std::make_unique<std::vector<std::shared_ptr<HitInfo>>>();
    for (Symbol* symbol : slot_->symbolManager->symbols)
        if (symbol->matchType == MatchType::Scatter)
            scatterHitInfos->push_back(std::make_shared<HitInfo>(slot_, nullptr, symbol));
}

void GameInfo::OnRoundComplete() {
    ++roundsCompleted;
    // An owed item is used up only by a round played in its own mode; free spins won in default
    // mode stay whole until free spin mode begins.
    const SlotModeManager& modes = slot_->modeManager();
    if (bonuses >= 1 && modes.current == &modes.bonusMode) {
        slot_->AddBonus(-1);
        return;
    }
    if (freeSpins >= 1 && modes.current == &modes.freeSpinMode) slot_->AddFreeSpin(-1);
}

}  // namespace RavvelFramework
