#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/generator/symbol_log.h"

namespace RavvelFramework {

// The figures a run of simulated spins adds to the report, as plain integer
// sums: tallies of chunks played apart add up to the same totals in any
// order, so a report cannot depend on how the chunks were shared out.
struct SimTally {
    struct Counts {
        std::int64_t hits = 0;
        std::int64_t income = 0;
        std::array<std::int64_t, SymbolLog::maxLoggedChains> chainMap{};

        void Add(const Counts& other);
    };

    std::int64_t spins = 0;
    std::int64_t totalCost = 0;
    std::int64_t freeSpins = 0;
    std::int64_t bonuses = 0;
    // Still owed when a chunk gave up playing them out.
    std::int64_t droppedFreeSpins = 0;
    std::int64_t droppedBonuses = 0;
    Counts overall;
    // By compiled symbol id.
    std::vector<Counts> symbols;

    void Add(const SimTally& other);
};

}  // namespace RavvelFramework
