#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/symbols/symbol.h"
#include "engine/symbols/symbol_rules.h"

namespace RavvelFramework {

class Ravvel;
class SlotMode;

// A loaded machine flattened into plain tables, so that evaluators (the
// exact counter, a fast simulator) never touch scene objects in their inner
// loops. Symbols are small integer ids: the index in the symbol set, with any
// symbol found on a strip but outside the set (the default symbol) appended.
struct CompiledMachine {
    // A byte: the fast engine's tables stay small and its loops tight.
    using Id = std::uint8_t;
    static constexpr int kMaxSymbols = 255;
    // A ruling-symbol value that means "the chain is broken".
    static constexpr Id kBroken = 255;

    // A machine that plays but is past the sizes the tables hold (more
    // symbols than ids, tables too large for memory); the reference engine
    // still plays it.
    struct TooLarge : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    struct SymbolInfo {
        std::string name;
        const Symbol* source = nullptr;
        // The whole list: a scatter may pay a count as high as reels × rows.
        std::vector<std::int32_t> pays;
        int minChains = -1;
        MatchType matchType = MatchType::Normal;
        PayType payType = PayType::Normal;

        std::int32_t PayAmount(int chains) const { return Rules::PayAmount(pays, chains); }
        bool IsHit(int chains) const { return Rules::IsHit(minChains, chains); }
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

    // The mode of a simulated spin, owed bonuses before owed free spins,
    // and the owed round it uses up.
    static ModeIndex TakeOwedSpin(int& owedFreeSpins, int& owedBonuses) {
        if (owedBonuses >= 1) {
            --owedBonuses;
            return kBonus;
        }
        if (owedFreeSpins >= 1) {
            --owedFreeSpins;
            return kFreeSpin;
        }
        return kDefault;
    }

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

// Flattens `machine`. Throws CompiledMachine::TooLarge past kMaxSymbols, and
// std::runtime_error when it cannot be represented (strips of unequal
// length, no reels), which the loader never lets through.
CompiledMachine CompileMachine(const Ravvel& machine);

}  // namespace RavvelFramework
