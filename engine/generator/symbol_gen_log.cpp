/*
 * Collects the totals of a simulation, overall and per symbol, and turns them into report text.
 * The constructor hooks one log onto each symbol of the set; hits then arrive one at a time during
 * play, or as a finished tally through Add. ProcessResult comes after all of that: it writes the
 * headline figures, sorts the symbol logs and has ProcessChainMap append the tables and the
 * warnings. It appends to the summary, so it should run once per log.
 */
#include "engine/generator/symbol_gen_log.h"

#include <algorithm>
#include <cstdint>

#include "engine/generator/compiled_machine.h"
#include "engine/generator/sim_tally.h"
#include "engine/generator/spin_chunks.h"
#include "engine/generator/symbol_gen.h"
#include "engine/generator/text_columns.h"
#include "engine/symbols/symbol.h"
#include "engine/symbols/symbol_manager.h"

namespace RavvelFramework {

// The base gets a null symbol because this log stands for the whole machine. Symbols only borrow
// their log pointer; symbolLogs owns the objects, which stay at the same address when the vector
// grows or is sorted.
SymbolGenLog::SymbolGenLog(SymbolGen* owner) : SymbolLog(nullptr, owner) {
    for (Symbol* symbol : gen->symbolManager()->symbols) {
        symbolLogs.push_back(std::make_unique<SymbolLog>(symbol, owner));
        symbol->log = symbolLogs.back().get();
    }
}

// Clears just the pointers that still lead to this object's logs, so a log hooked on later is left
// alone. The symbols must outlive this object, as they are written to here.
SymbolGenLog::~SymbolGenLog() {
    for (const auto& log : symbolLogs)
        if (log->symbol && log->symbol->log == log.get()) log->symbol->log = nullptr;
}

void SymbolGenLog::Add(const SimTally& tally, const CompiledMachine& machine) {
    auto add = [](SymbolLog& into, const SimTally::Counts& from) {
        into.hits += from.hits;
        into.income += from.income;
        for (std::size_t k = 0; k < into.chainMap.size(); ++k) into.chainMap[k] += from.chainMap[k];
    };
    add(*this, tally.overall);
    totalCost += tally.totalCost;
    freeSpins += tally.freeSpins;
    bonuses += tally.bonuses;
    spins += tally.spins;
    // Compiled ids are matched to logs by their source symbol, not by position. Checking both
    // sizes keeps the id within the machine's list and the tally's.
    for (const auto& symbolLog : symbolLogs)
        for (std::size_t id = 0; id < machine.symbols.size() && id < tally.symbols.size(); ++id)
            if (machine.symbols[id].source == symbolLog->symbol) add(*symbolLog, tally.symbols[id]);
    NoteDropped(tally.droppedFreeSpins, tally.droppedBonuses);
}

void SymbolGenLog::Warn(const std::string& line) { warning = warning.empty() ? line : warning + newLine + line; }

// The two amounts are sums over all chunks, while the limit quoted in the message applies to each
// chunk. A run that dropped nothing adds no warning.
void SymbolGenLog::NoteDropped(std::int64_t freeSpins, std::int64_t bonuses) {
    if (freeSpins == 0 && bonuses == 0) return;
    Warn("Awards never ran out: " + std::to_string(freeSpins) + " free spins and " + std::to_string(bonuses) +
         " bonuses still owed after " + std::to_string(maxOwedSpins) + " extra spins were dropped");
}

void SymbolGenLog::ProcessResult() {
    summary += "Win rate:  " + Ratio(income, totalCost) + "    ( Final balance: " + std::to_string(balance()) +
               "  Profit: " + std::to_string(income) + "  Cost: " + std::to_string(totalCost) + " )" + newLine;
    summary += "Hit rate:  " + Ratio(hits, spins) + "   ( Total Hits: " + std::to_string(hits) + " )" + newLine;
    // Shares are taken of the spins actually played, extra ones included. If a free spin saves 50,
    // then 120 of them show 6000 saved.
    summary += "FreeSpins:  " + Percentage(freeSpins, spins, 0) + "   ( Total FreeSpins: " + std::to_string(freeSpins) +
               "  Cost saved: " + std::to_string(gen->CostSaved(gen->freeSpinMode(), freeSpins)) + " )" + newLine;
    summary += "Bonuses:  " + Percentage(bonuses, spins, 0) + "   ( Total Bonuses: " + std::to_string(bonuses) +
               "  Cost saved: " + std::to_string(gen->CostSaved(gen->bonusMode(), bonuses)) + " )" + newLine + newLine;

    // Stable, so equal keys keep the symbol-set order and a run reads the same every time.
    auto descending = [this](std::int64_t SymbolLog::*key) {
        std::stable_sort(symbolLogs.begin(), symbolLogs.end(),
                         [key](const auto& a, const auto& b) { return (*a).*key > (*b).*key; });
    };
    // Sorting has to precede ProcessChainMap, which prints rows and raises warnings in the order
    // of this vector.
    switch (gen->setting.sortMode) {
        case SymbolGen::SortMode::Profit:
            descending(&SymbolLog::income);
            break;
        case SymbolGen::SortMode::Hits:
            descending(&SymbolLog::hits);
            break;
        case SymbolGen::SortMode::Count:
            descending(&SymbolLog::count);
            break;
        case SymbolGen::SortMode::None:
            break;
    }
    ProcessChainMap();
    name = "Summary   ( Result of " + std::to_string(spins) + " spins )";
}

void SymbolGenLog::ProcessChainMap() {
    // The index is the chain length, so the longest chains come first; lengths that never occurred
    // are left out.
    for (int k = maxLoggedChains - 1; k >= 0; --k) {
        const std::int64_t n = chainMap[static_cast<std::size_t>(k)];
        if (n == 0) continue;
        summary += "[x" + std::to_string(k) + "] " + Percentage(n, hits, 1) + "   ( Total Hits: " + std::to_string(n) +
                   " )" + newLine;
    }
    summary += newLine;

    std::string table = std::string("[Symbol]    -    [Profit]    -    [Hits]") + newLine + newLine;
    // The clamp keeps the index inside chainMap: a machine with more reels than the map can hold
    // is checked against its last entry.
    const int maxChain = std::clamp(gen->reelLength(), 0, maxLoggedChains - 1);
    for (const auto& log : symbolLogs) {
        const Symbol& symbol = *log->symbol;
        std::string label = symbol.name();
        if (gen->setting.showSymbolCounts) label.append("[").append(std::to_string(log->count)).append("]");
        std::string shares = Percentage(log->hits, hits, 1) + "  =   ";
        for (int k = maxLoggedChains - 1; k >= 0; --k) {
            const std::int64_t n = log->chainMap[static_cast<std::size_t>(k)];
            // Shares are of all hits, not of this symbol's own. With 200 hits in the run, a symbol
            // with 10 hits, 4 of them x5, shows 5% and then 2% for x5.
            if (n != 0) shares += "[x" + std::to_string(k) + "] " + Percentage(n, hits, 1) + "   ";
        }
        // Guaranteed symbols are there by design; the rest should reach the longest chain.
        if (log->chainMap[static_cast<std::size_t>(maxChain)] == 0 && symbol.minCountPerReel == 0)
            Warn(symbol.name() + " never scored max chains[x" + std::to_string(maxChain) + "]");
        table += PadRight(label, 20) + " " + PadRight(Percentage(log->income, income, 1), 12) + " " +
                 PadRight(shares, 50) + newLine;
    }
    // Warnings go in last because the loop above can still add some; those about dropped awards
    // were noted before this method ran.
    summary += table + newLine + warning;
}

}  // namespace RavvelFramework
