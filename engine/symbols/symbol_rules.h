#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/symbol_map.h"
#include "engine/symbols/symbol.h"

// The pay and swap rules of a machine, written once. The scene engine's
// symbols, records and strip rewrites apply them to live objects; the
// compiled machine builds its tables from them, and the fast simulator and
// the exact count read only those tables (docs/engine.md).
namespace RavvelFramework::Rules {

// Whether a cell can stand in a chain ruled by `ruler`; `same` when the two
// are one symbol. A scatter never chains; a wild joins anything but a scatter.
constexpr bool CanMatch(MatchType cell, MatchType ruler, bool same) {
    if (cell == MatchType::Scatter || ruler == MatchType::Scatter) return false;
    if (same) return true;
    return ruler == MatchType::Wild || cell == MatchType::Wild;
}

// Whether a cell that joins the chain becomes its ruler: a wild rules only
// until the first non-wild.
constexpr bool TakesOver(MatchType cell, MatchType ruler) {
    return ruler == MatchType::Wild && cell != MatchType::Wild;
}

// The first chain length that pays anything; -1 when none does.
inline int MinChains(const std::vector<std::int32_t>& pays) {
    for (std::size_t i = 0; i < pays.size(); ++i)
        if (pays[i] != 0) return static_cast<int>(i) + 1;
    return -1;
}

// A chain (or a scatter count) hits from the first length that pays on.
constexpr bool IsHit(int minChains, int chains) { return minChains != -1 && chains >= minChains; }

// The pay for `chains` (>= 1): longer chains than the table pay its last
// entry, an empty table pays nothing.
inline std::int32_t PayAmount(const std::vector<std::int32_t>& pays, int chains) {
    if (pays.empty()) return 0;
    const std::size_t index = std::min(static_cast<std::size_t>(std::max(chains - 1, 0)), pays.size() - 1);
    return pays[index];
}

// What a strip entry holds under a mode's swaps: the rules in list order,
// each applied to the result of the one before.
template <class S>
S* Swapped(S* symbol, const std::vector<SymbolSwapper>& swaps) {
    for (const SymbolSwapper& rule : swaps)
        if (symbol == rule.from) symbol = rule.to;
    return symbol;
}

}  // namespace RavvelFramework::Rules
