#pragma once

#include <string_view>

#include "engine/core/slot_mode.h"
#include "engine/core/symbol_map.h"
#include "engine/util/hide.h"

namespace RavvelFramework {

class SlotContext;

// The machine's three play modes and the one in force.
struct SlotModeManager {
    RAVVEL_HIDE SlotContext* slot = nullptr;
    SlotMode* current = nullptr;
    SlotMode defaultMode;
    SlotMode freeSpinMode;
    SlotMode bonusMode;
    SymbolMap cleanMap;

    void Initialize();
    // "default", "freeSpin" or "bonus", as the machine files name them; "?" for a mode not owned here.
    std::string_view NameOf(const SlotMode* mode) const;
    // To `mode`, or with none to the mode the ledger calls for.
    void SwitchMode(SlotMode* mode);
};

}  // namespace RavvelFramework
