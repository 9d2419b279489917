#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/generator/symbol_gen.h"

namespace RavvelFramework::Tools {

// The most spins a run takes: far beyond any run's time, and far from
// overflowing the 64-bit sums.
inline constexpr std::int64_t kMaxSpins = 1'000'000'000'000'000;

struct SimulateOptions {
    std::string file;
    std::int64_t spins = SymbolGen::Setting{}.spinsPerTry;
    // None: a seed from the system's entropy, reported on `err`.
    std::optional<std::uint64_t> seed;
    SymbolGen::SortMode sort = SymbolGen::SortMode::None;
    std::string engine = "fast";
    // Fast engine; 0 means one per core.
    int threads = 0;
    bool json = false;
    // An SVG of the running return, when set.
    std::string plot;
    // Draw a progress bar on `err` (a terminal) for runs over a second.
    bool progressBar = false;
};

// The --sort and --engine words, and the sort mode of a --sort word.
std::vector<std::string> SortOptions();
std::vector<std::string> EngineOptions();
SymbolGen::SortMode SortFromOption(const std::string& word);

// `ravvel simulate`: plays the machine's spins on its current strips and
// prints the report's heading, then its body; with `json`, the same figures
// as one JSON object. The same file, spins and seed give the same bytes
// whatever the engine and threads. The speed goes to `err` as one line.
// Returns 0, or 1 with a line on `err`.
int SimulateMachine(const SimulateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace RavvelFramework::Tools
