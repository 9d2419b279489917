/*
 * Picks the play mode in force and dresses the strips for it. Initialize must come first: it saves
 * the symbol map that later swaps start from and sets default mode. SwitchMode builds on that map
 * and tells listeners afterwards.
 */
#include "engine/ledger/slot_mode_manager.h"

#include "engine/core/slot_context.h"
#include "engine/ledger/balance_info.h"
#include "engine/ledger/game_info.h"
#include "engine/symbols/symbol_manager.h"

namespace RavvelFramework {

void SlotModeManager::Initialize() {
    cleanMap = slot->symbolManager->GetSymbolMap();
    current = &defaultMode;
}

std::string_view SlotModeManager::NameOf(const SlotMode* mode) const {
    if (mode == &defaultMode) return "default";
    if (mode == &freeSpinMode) return "freeSpin";
    if (mode == &bonusMode) return "bonus";
    return "?";
}

void SlotModeManager::SwitchMode(SlotMode* mode) {
    if (!mode) {
        const GameInfo& ledger = *slot->gameInfo();
        // With no bonus and 2 free spins owed, bonus mode falls to free spin mode and stays there;
        // with no free spins either, it falls on to default.
        mode = current;
        // Each step sees the result of the one before: bonuses first, then free spins.
        if (mode == &bonusMode && ledger.bonuses == 0) mode = &freeSpinMode;
        if (mode == &freeSpinMode) {
            if (ledger.bonuses >= 1) {
                mode = &bonusMode;
            } else if (ledger.freeSpins == 0) {
                mode = &defaultMode;
            }
        }
        if (mode == &defaultMode) {
            if (ledger.bonuses >= 1) {
                mode = &bonusMode;
            } else if (ledger.freeSpins >= 1) {
                mode = &freeSpinMode;
            }
        }
    }
    if (mode == current) return;
    // Swaps start from the clean map, not the current strips, so those of the mode being left do
    // not pile up.
    slot->symbolManager->ApplySymbolMap(&cleanMap, &mode->symbolSwaps);
    SlotMode* previous = current;
    current = mode;
    slot->callbacks.onSlotModeChange.Raise(SlotModeInfo{previous});
}

}  // namespace RavvelFramework
