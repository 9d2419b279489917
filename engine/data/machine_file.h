#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/effects/slot_effect_manager.h"
#include "engine/debug/slot_debug.h"
#include "engine/layout/slot_config.h"
#include "engine/layout/slot_layouter.h"
#include "engine/ledger/slot_mode.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/symbols/symbol.h"
#include "engine/symbols/symbol_manager.h"

namespace RavvelFramework {

// A machine file as parsed and checked, before a machine is built from it;
// symbols are still referred to by name.
struct MachineFile {
    struct SymbolEntry {
        std::string name;
        std::string sprite;
        std::string backgroundSprite;
        std::string pays = "0,0,0,0,0";
        PayType payType = PayType::Normal;
        MatchType matchType = MatchType::Normal;
        float frequency = 50.f;
        int minCountPerReel = 0;
    };
    struct LineEntry {
        int order = 0;
        int row = 0;
        std::string path = "0";
        LoopMode loopMode = LoopMode::Stay;
    };
    struct ModeEntry {
        SlotMode mode;
        std::vector<std::pair<std::string, std::string>> swaps;  // from, to
    };
    struct HitEffectEntry {
        SymbolHitEffect effect;
        std::string ifSymbolMatches;
    };

    std::string name;
    SlotConfig config;
    SlotLayouter layout;
    std::string defaultSymbol;
    SortMode sortMode = SortMode::None;
    std::vector<SymbolEntry> symbols;
    std::vector<std::vector<std::string>> strips;
    std::vector<LineEntry> lines;
    ColorGradient gradient;
    ModeEntry defaultMode, freeSpinMode, bonusMode;
    SlotEffectManager effects;
    std::vector<HitEffectEntry> symbolHitEffects;
    SlotDebug debug;
};

// Parses and checks a machine file's text; faults go to `errors`.
MachineFile ParseMachineFile(std::string_view text, const std::string& source, std::vector<std::string>& errors);

}  // namespace RavvelFramework
