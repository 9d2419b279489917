#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/random.h"
#include "engine/core/slot_mode.h"
#include "engine/generator/rtp_trace.h"
#include "engine/generator/spin_chunks.h"
#include "engine/generator/symbol_gen_log.h"
#include "engine/generator/window_line_check.h"
#include "engine/ledger/game_info.h"

namespace RavvelFramework {

class HitInfo;
class Line;
class LineManager;
class Ravvel;
class Symbol;
class SymbolManager;

// The payout simulator: plays many spins on the machine's current strips
// without animation, following the free-spin and bonus modes, and leaves a
// text report in `log`. It works on the live machine's symbols, lines and
// their evaluation records, and restores the machine's state at the end.
//
// Spins come in chunks, each from its own stream and paying out its own
// awards before it ends (spin_chunks.h), so the report is the same whichever
// engine plays it and however many threads share the chunks. The reference
// engine plays literally on the live records; the fast one on compiled tables.
class SymbolGen {
public:
    enum class SortMode { None = 0, Profit = 1, Hits = 2, Count = 3 };

    struct Setting {
        std::int64_t spinsPerTry = 10000;
        SortMode sortMode = SortMode::None;
        bool showSymbolCounts = true;
        // The owed spins a chunk may play after its own before dropping the rest (spin_chunks.h).
        std::int64_t maxOwedSpins = SpinChunks::kMaxOwedSpins;
        // Read by nothing here; kept with the settings it travels with.
        bool confirmGeneration = true;
    };

    enum class Engine { Reference, Fast };
    using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

    explicit SymbolGen(Ravvel& machine) : slot(&machine) {}

    Ravvel* slot;
    Setting setting;
    std::uint64_t seed = 0;
    Engine engine = Engine::Reference;
    // Fast engine only; at least 1.
    int threads = 1;
    // The engine that played the last run: the fast engine leaves machines
    // too large for its tables to the reference, which gives the same report.
    Engine played = Engine::Reference;
    // Spins played so far and asked for, from the calling thread.
    Progress progress;
    // With a step, `trace` gets the running return every that many spins.
    int traceStep = 0;
    RtpTrace trace;
    std::unique_ptr<SymbolGenLog> log;
    // The simulated ledger: only its free-spin and bonus counters and its scatter records are used.
    std::unique_ptr<GameInfo> gameInfo;

    void Simulate();
    // All lines count, switched on or not.
    int CostPerSpin(const SlotMode& mode) const;
    // The saving of one spin in `mode` against the default mode.
    int NewCostPerSpin(const SlotMode& mode) const;
    // The saving of `items` spins in `mode`.
    std::int64_t CostSaved(const SlotMode& mode, std::int64_t items) const {
        return std::int64_t{NewCostPerSpin(mode)} * items;
    }

    LineManager* lineManager() const;
    SymbolManager* symbolManager() const;
    int reelLength() const;
    int rows() const;
    int symbolsPerReel() const;
    const std::vector<Line*>& lines() const;
    const SlotMode& defaultMode() const;
    const SlotMode& freeSpinMode() const;
    const SlotMode& bonusMode() const;

private:
    using Strips = std::vector<std::vector<Symbol*>>;

    void Init();
    void ParseReels();
    void PlayReference();
    // False, with nothing played, when the machine is too large for the fast engine.
    bool PlayFast();
    void Spin(Platform::Random& random);
    void ProcessHit(HitInfo& info);

    std::vector<Symbol*> symbolsOnPath_;
    // The visible row of the line being evaluated, per reel.
    std::vector<int> pathRows_;
    bool alternativeLineCheck_ = false;
    WindowLineCheck lineCheck_;
    // Strips as each mode's swaps make them; the plain mode is the unswapped strip.
    SlotMode plainMode_;
    std::map<const SlotMode*, Strips> reelMap_;
    const Strips* reels_ = nullptr;
    // The visible window of the spin, reel by reel, top row first.
    Strips scores_;
    // Per mode, a stop below each strip's length; the spin's stops.
    std::map<const SlotMode*, Platform::BoundBatches> stopDraws_;
    std::vector<std::size_t> stops_;
};

}  // namespace RavvelFramework
