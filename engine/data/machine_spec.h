/*
 * Describes a whole machine as plain values, which ParseMachine returns together with the faults
 * it appends to `errors`. Strips, swaps, the default symbol and hit effects refer to symbols by
 * text, to be matched with SymbolSpec::name, so no symbol object has to exist yet. A spec is
 * returned even when there are faults, so `errors` decides whether it may be used.
 */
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

// A machine file after parsing and checking, with symbols still by name.
struct MachineSpec {
    struct SymbolSpec {
        std::string name;
        std::string sprite;
        std::string backgroundSprite;
        // Kept as the comma list from the file, not as numbers.
        std::string pays = "0,0,0,0,0";
        PayType payType = PayType::Normal;
        MatchType matchType = MatchType::Normal;
        float frequency = 50.f;
        int minCountPerReel = 0;
    };
    struct LineSpec {
        int order = 0;
        int row = 0;
        std::string path = "0";
        LoopMode loopMode = LoopMode::Stay;
    };
    struct ModeSpec {
        SlotMode mode;
        std::vector<std::pair<std::string, std::string>> swaps;  // from, to
    };
    // Pairs an effect with the name of the symbol it is tied to, until that symbol exists.
    struct HitEffectSpec {
        SymbolHitEffect effect;
        std::string ifSymbolMatches;
    };

    std::string name;
    SlotConfig config;
    SlotLayouter layout;
    std::string defaultSymbol;
    SortMode sortMode = SortMode::None;
    std::vector<SymbolSpec> symbols;
    std::vector<std::vector<std::string>> strips;
    std::vector<LineSpec> lines;
    ColorGradient gradient;
    ModeSpec defaultMode, freeSpinMode, bonusMode;
    SlotEffectManager effects;
    std::vector<HitEffectSpec> symbolHitEffects;
    SlotDebug debug;
};

// Parses and checks a machine file's text; faults go to `errors`.
MachineSpec ParseMachine(std::string_view text, const std::string& source, std::vector<std::string>& errors);

}  // namespace RavvelFramework
