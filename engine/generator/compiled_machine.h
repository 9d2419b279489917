#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/symbols/symbol.h"

namespace RavvelFramework {

class Ravvel;
class SlotMode;

// A loaded machine flattened into plain tables, so that evaluators (the
// exact counter, a fast simulator) never touch scene objects in their inner
// loops. Symbols are small integer ids: the index in the symbol set, with any
// symbol found on a strip but outside the set (the default symbol) appended.
struct CompiledMachine {
    using Id = std::uint8_t;
    // Pay tables longer than this are cut; no machine needs more entries
    // than reels × rows.
    static constexpr int kMaxPays = 16;
    static constexpr int kMaxSymbols = 250;
    // A ruling-symbol value that means "the chain is broken".
    static constexpr Id kBroken = 255;

    struct SymbolInfo {
        std::string name;
        const Symbol* source = nullptr;
        std::array<std::int32_t, kMaxPays> pays{};
        int payCount = 0;
        int minChains = -1;
        MatchType matchType = MatchType::Normal;
        PayType payType = PayType::Normal;

        // The pay for `chains` (>= 1), longer chains paying the last entry.
        std::int32_t PayAmount(int chains) const {
            if (payCount == 0) return 0;
            int index = chains - 1;
            if (index >= payCount) index = payCount - 1;
            if (index < 0) index = 0;
            return pays[static_cast<std::size_t>(index)];
        }
        bool IsHit(int chains) const { return minChains != -1 && chains >= minChains; }
    };

    struct Mode {
        // strips[reel][position], after the mode's swaps.
        std::vector<std::vector<Id>> strips;
        int costPerLine = 0;
        // All lines count, switched on or not, as the simulator books it.
        std::int64_t costPerSpin = 0;
    };

    struct LineInfo {
        int order = 0;
        // rows[reel]: the visible row (0 = top) the line reads on that reel.
        std::vector<int> rows;
        // False when the path leaves the visible rows: such a line never wins.
        bool valid = true;
    };

    enum ModeIndex { kDefault = 0, kFreeSpin = 1, kBonus = 2 };

    int reels = 0;
    int rows = 0;
    int stripLength = 0;
    std::vector<SymbolInfo> symbols;
    std::array<Mode, 3> modes;
    std::vector<LineInfo> lines;
    std::vector<Id> scatters;
    // Ways machines: a chain pays once, on its longest form.
    bool alternativeLineCheck = false;

    // nextRuler[c * symbols.size() + h]: the ruling symbol after cell `c`
    // joins a chain ruled by `h` (the first non-wild takes over), or kBroken.
    std::vector<Id> nextRuler;

    // The window of `stops` (one per reel) in `mode`: reel r at stop p shows
    // strip entries p, p+1, … (wrapping) on rows 0.. top first.
    // Result is window[reel][row].
    std::vector<std::vector<Id>> Window(int mode, const std::vector<int>& stops) const;
};

// Flattens `machine`. Throws std::runtime_error when it cannot be represented
// (more symbols than ids, strips of unequal length, no reels).
CompiledMachine CompileMachine(const Ravvel& machine);

}  // namespace RavvelFramework
