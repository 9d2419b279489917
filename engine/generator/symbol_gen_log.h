#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/generator/spin_chunks.h"
#include "engine/generator/symbol_log.h"

namespace RavvelFramework {

struct CompiledMachine;
struct SimTally;

// The overall log of a simulation, its symbols' logs and the report text.
class SymbolGenLog : public SymbolLog {
public:
    static constexpr const char* newLine = "\n";

    // One log per symbol of the set, in set order, hooked into the symbol.
    explicit SymbolGenLog(SymbolGen* owner);
    // Unhooks the symbols, so none points at a dropped log.
    ~SymbolGenLog() override;

    std::string summary;
    std::string warning;
    std::vector<std::unique_ptr<SymbolLog>> symbolLogs;
    // Spins played: those asked for and what their awards owed.
    std::int64_t spins = 0;
    // The owed spins a chunk could play after its own (SymbolGen::Setting).
    std::int64_t maxOwedSpins = SpinChunks::kMaxOwedSpins;

    std::int64_t balance() const { return income - totalCost; }
    // Adds the fast engine's sums, whose symbols are `machine`'s ids.
    void Add(const SimTally& tally, const CompiledMachine& machine);
    void Warn(const std::string& line);
    // Warns of free spins and bonuses a chunk could not play out.
    void NoteDropped(std::int64_t freeSpins, std::int64_t bonuses);
    // Writes `summary` and `name` from the logged figures.
    void ProcessResult();
    void ProcessChainMap();
};

}  // namespace RavvelFramework
