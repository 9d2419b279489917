/*
 * Adds one tally into another field by field, which turns the threads' separate results into the
 * run's totals.
 */
#include "engine/generator/sim_tally.h"

#include <algorithm>

namespace RavvelFramework {

void SimTally::Counts::Add(const Counts& other) {
    hits += other.hits;
    income += other.income;
    for (std::size_t k = 0; k < chainMap.size(); ++k) chainMap[k] += other.chainMap[k];
}

void SimTally::Add(const SimTally& other) {
    spins += other.spins;
    totalCost += other.totalCost;
    freeSpins += other.freeSpins;
    bonuses += other.bonuses;
    droppedFreeSpins += other.droppedFreeSpins;
    droppedBonuses += other.droppedBonuses;
    overall.Add(other.overall);
    // A fresh tally has no symbol slots, so it grows first; slots beyond the other's size keep
    // their sums.
    if (symbols.size() < other.symbols.size()) symbols.resize(other.symbols.size());
    for (std::size_t i = 0; i < other.symbols.size(); ++i) symbols[i].Add(other.symbols[i]);
}

}  // namespace RavvelFramework
