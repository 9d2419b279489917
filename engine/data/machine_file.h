#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/slot_config.h"
#include "engine/core/slot_mode.h"
#include "engine/effects/slot_effect_manager.h"
#include "engine/layout/slot_layouter.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/slot_debug.h"
#include "engine/symbols/symbol.h"
#include "engine/symbols/symbol_manager.h"

namespace RavvelFramework {

// The largest machine a file may describe (docs/machine-format.md, "Limits"):
// every machine the loader accepts is small enough to build, play, simulate
// and draw.
struct MachineFileLimits {
    static constexpr std::size_t kFileBytes = std::size_t{16} << 20;
    static constexpr int kReels = 16;
    // Visible rows, and each of the two hidden row counts.
    static constexpr int kRows = 16;
    static constexpr int kStripLength = 1000;
    static constexpr int kSymbols = 256;
    static constexpr int kLines = 20000;
    // Pay entries, path steps, symbol swaps, hit effects, gradient keys.
    static constexpr int kListEntries = 256;
};

// A machine file as parsed and checked, before a machine is built from it;
// symbols are still referred to by name.
struct MachineFile {
    struct SymbolEntry {
        std::string name;
        SymbolDefinition definition;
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
    std::vector<LineDefinition> lines;
    ColorGradient gradient;
    ModeEntry defaultMode, freeSpinMode, bonusMode;
    SlotEffectManager effects;
    std::vector<HitEffectEntry> symbolHitEffects;
    SlotDebug debug;
};

// Parses and checks a machine file's text; faults go to `errors`.
MachineFile ParseMachineFile(std::string_view text, const std::string& source, std::vector<std::string>& errors);

}  // namespace RavvelFramework
