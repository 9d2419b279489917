#pragma once

#include <cstdint>
#include <functional>

#include "engine/generator/compiled_machine.h"
#include "engine/generator/rtp_trace.h"
#include "engine/generator/sim_tally.h"
#include "engine/generator/spin_chunks.h"

namespace RavvelFramework {

// The simulator's fast path: the same spins as the reference, drawn from the
// same chunk streams, judged on compiled tables and shared out over threads.
class FastSimulator {
public:
    // Called on the calling thread with the spins played so far and the total asked for.
    using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

    explicit FastSimulator(const CompiledMachine& machine) : machine_(machine) {}

    // The owed spins a chunk may play after its own before dropping the rest.
    std::int64_t maxOwedSpins = SpinChunks::kMaxOwedSpins;

    struct Result {
        SimTally tally;
        RtpTrace trace;
    };

    // `spins` spins in chunks, plus what each chunk's awards owe; `threads`
    // of at least 1. With `traceStep`, the running return every that many spins.
    Result Run(std::uint64_t seed, std::int64_t spins, int threads, int traceStep = 0,
               const Progress& progress = {}) const;

private:
    const CompiledMachine& machine_;
};

}  // namespace RavvelFramework
