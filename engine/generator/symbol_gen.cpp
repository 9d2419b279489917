/*
 * Simulates many spins on the live machine and fills a log that becomes the payout report.
 * Simulate runs the whole sequence: a fresh log and ledger, the strips each mode sees, then the
 * spins, by compiled tables or one by one on the live records, and last the report text. In the
 * one-by-one path each chunk seeds its own random stream, Spin fills the window and judges
 * scatters and lines, and ProcessHit logs and resets each record. The addresses of the mode
 * objects key the strips and stop draws, so those objects must stay put from ParseReels to the
 * last spin.
 */
#include "engine/generator/symbol_gen.h"

#include <algorithm>

#include "platform/core/random.h"
#include "engine/generator/compiled_machine.h"
#include "engine/generator/fast_simulator.h"
#include "engine/generator/report_number.h"
#include "engine/generator/spin_chunks.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/symbols/symbol.h"
#include "engine/symbols/symbol_manager.h"
#include "engine/symbols/symbol_rules.h"

namespace RavvelFramework {

LineManager* SymbolGen::lineManager() const { return slot->lineManager; }
SymbolManager* SymbolGen::symbolManager() const { return slot->symbolManager; }
int SymbolGen::reelLength() const { return slot->config.reelLength; }
int SymbolGen::rows() const { return slot->config.rows; }
int SymbolGen::symbolsPerReel() const { return slot->config.symbolsPerReel; }
const std::vector<Line*>& SymbolGen::lines() const { return slot->lineManager->lines; }
const SlotMode& SymbolGen::defaultMode() const { return slot->modes.defaultMode; }
const SlotMode& SymbolGen::freeSpinMode() const { return slot->modes.freeSpinMode; }
const SlotMode& SymbolGen::bonusMode() const { return slot->modes.bonusMode; }

// Multiplies in 64 bits before WrapInt brings the product back to int. At 2 per line on 25 lines a
// spin costs 50.
int SymbolGen::CostPerSpin(const SlotMode& mode) const {
    return WrapInt(static_cast<std::int64_t>(mode.costPerLine) * static_cast<std::int64_t>(lines().size()));
}

// Works from the difference per line: default 2, mode 0 and 25 lines give 50. A mode dearer than
// the default gives a negative saving.
int SymbolGen::NewCostPerSpin(const SlotMode& mode) const {
    const int saving = WrapInt(static_cast<std::int64_t>(defaultMode().costPerLine) - mode.costPerLine);
    return WrapInt(static_cast<std::int64_t>(saving) * static_cast<std::int64_t>(lines().size()));
}

void SymbolGen::Init() {
    slot->Validate();
    const std::size_t reelCount = slot->reels.size();
    scores_.assign(reelCount, std::vector<Symbol*>(static_cast<std::size_t>(std::max(rows(), 0)), nullptr));
    for (Line* line : lines()) line->OnGenInit();
    // The old log goes first: its destructor unhooks it from the symbols before the new log's
    // constructor hooks its own entries in.
    log.reset();
    log = std::make_unique<SymbolGenLog>(this);
    log->maxOwedSpins = setting.maxOwedSpins;
}

void SymbolGen::ParseReels() {
    reelMap_.clear();
    stopDraws_.clear();
    plainMode_ = SlotMode{};
    const SlotMode* const modes[] = {&plainMode_, &defaultMode(), &freeSpinMode(), &bonusMode()};
    for (const SlotMode* mode : modes) {
        Strips strips;
        for (const Reel* reel : slot->reels) {
            std::vector<Symbol*> strip;
            strip.reserve(reel->symbols.size());
            for (Symbol* s : reel->symbols) {
                s = Rules::Swapped(s, mode->symbolSwaps);
                // Only the plain pass counts, so a symbol's count is its copies on the unswapped
                // strips, not a sum over all four passes.
                if (mode == &plainMode_ && s && s->log) ++s->log->count;
                strip.push_back(s);
            }
            strips.push_back(std::move(strip));
        }
        // Lengths are read before the strips are moved into the map below. They keep reel order,
        // which lets Spin take stops_[r] as the stop of reel r.
        std::vector<std::uint64_t> lengths;
        for (const auto& strip : strips) lengths.push_back(strip.size());
        stopDraws_.insert_or_assign(mode, Platform::BoundBatches(std::move(lengths)));
        reelMap_[mode] = std::move(strips);
    }
}

void SymbolGen::Spin(Platform::Random& random) {
    lineManager()->allHitHolders.clear();
    lineCheck_.Clear();

    const SlotMode* const modes[] = {&defaultMode(), &freeSpinMode(), &bonusMode()};
    // The result indexes the array above, so the array has to keep the order in which TakeOwedSpin
    // numbers the modes.
    const SlotMode* mode = modes[CompiledMachine::TakeOwedSpin(gameInfo->freeSpins, gameInfo->bonuses)];
    log->totalCost += CostPerSpin(*mode);
    reels_ = &reelMap_.at(mode);

    std::vector<std::shared_ptr<HitInfo>>& scatters = *gameInfo->scatterHitInfos;
    // Every stop drawn at once, as the fast engine draws them, so both play the same spins.
    stops_.resize(reels_->size());
    random.BelowEach(stopDraws_.at(mode), stops_.data());
    for (std::size_t r = 0; r < reels_->size(); ++r) {
        const std::vector<Symbol*>& strip = (*reels_)[r];
        std::vector<Symbol*>& window = scores_[r];
        // An empty strip has no cell to read, so its stop is ignored and the reel shows nulls.
        if (strip.empty()) {
            std::fill(window.begin(), window.end(), nullptr);
            continue;
        }
        // The window reads the strip downward in rising order.
        std::size_t p = stops_[r];
        // The position wraps at the strip's end: with 5 positions, stop 4 and 3 rows the window
        // shows positions 4, 0 and 1. Scatters count per cell, so two on one reel add 2.
        for (Symbol*& cell : window) {
            Symbol* s = strip[p];
            for (const auto& scatter : scatters)
                if (scatter->hitSymbol == s) ++scatter->hitChains;
            cell = s;
            p = p + 1 == strip.size() ? 0 : p + 1;
        }
    }

    // Scatters can be judged only here, once the cells of every reel have been counted.
    for (const auto& scatter : scatters) {
        scatter->DecideScatterHit();
        ProcessHit(*scatter);
    }

    const int visibleRows = static_cast<int>(scores_.empty() ? 0 : scores_.front().size());
    for (Line* line : lines()) {
        // A path with fewer entries than there are reels would be read past its end below.
        if (!line->pathsComputed || line->paths.size() < scores_.size()) continue;
        bool inside = true;
        for (std::size_t r = 0; r < scores_.size() && inside; ++r) {
            const int row = line->paths[r];
            inside = row >= 0 && row < visibleRows;
            if (inside) {
                symbolsOnPath_[r] = scores_[r][static_cast<std::size_t>(row)];
                pathRows_[r] = row;
            }
        }
        // A path that leaves the visible window never hits, as in play.
        if (!inside) continue;
        HitInfo& info = *line->hitInfo();
        info.ParseChains(symbolsOnPath_, nullptr);
        // Accept is asked only about hits. A refused one is reset, so ProcessHit finds nothing to
        // log.
        if (alternativeLineCheck_ && info.isHit() &&
            !lineCheck_.Accept(scores_, pathRows_, info.hitChains, info.hitSymbol))
            info.Reset();
        ProcessHit(info);
    }
}

void SymbolGen::ProcessHit(HitInfo& info) {
    if (info.isHit()) {
        log->LogHit(info);
        // A symbol outside the set has no log to count in.
        if (info.hitSymbol->log) info.hitSymbol->log->LogHit(info);
    }
    // Misses are reset too, because the next spin adds its scatter cells to whatever the record
    // still holds.
    info.Reset();
}

// With 10000 spins there are three chunks, of 4096, 4096 and 1808 spins, and progress reports
// 4096, 8192 and 10000. Zero or negative spins give no chunk at all.
void SymbolGen::PlayReference() {
    const std::int64_t total = setting.spinsPerTry;
    std::int64_t played = 0, droppedFreeSpins = 0, droppedBonuses = 0;
    for (std::int64_t chunk = 0, chunks = SpinChunks::Count(total); chunk < chunks; ++chunk) {
        Platform::Random random(SpinChunks::Seed(seed, static_cast<std::uint64_t>(chunk)));
        // The recorder takes a remainder by its step, so it gets at least 1 even when tracing is
        // off.
        RtpTrace::Recorder recorder(std::max(traceStep, 1));
        auto play = [&] {
            // The log holds running totals, so one spin's own figures are the difference across
            // the call.
            const std::int64_t income = log->income, cost = log->totalCost;
            Spin(random);
            ++played;
            if (traceStep > 0) recorder.Spin(log->income - income, log->totalCost - cost);
        };
        gameInfo->freeSpins = gameInfo->bonuses = 0;
        const int count = SpinChunks::SpinsOf(total, chunk);
        for (int i = 0; i < count; ++i) play();
        // Awards won during these extra spins lengthen the loop as well, which is why it needs the
        // cap.
        for (std::int64_t extra = 0;
             (gameInfo->bonuses >= 1 || gameInfo->freeSpins >= 1) && extra < setting.maxOwedSpins; ++extra)
            play();
        // Leftovers are added up here because the next chunk sets both counters back to zero.
        droppedFreeSpins += std::max(gameInfo->freeSpins, 0);
        droppedBonuses += std::max(gameInfo->bonuses, 0);
        if (traceStep > 0) trace.Append(recorder.Finish());
        if (progress) progress(std::min<std::int64_t>((chunk + 1) * SpinChunks::kSpins, total), total);
    }
    gameInfo->freeSpins = gameInfo->bonuses = 0;
    // This counts the extra spins too, so it can exceed the number asked for.
    log->spins = played;
    log->NoteDropped(droppedFreeSpins, droppedBonuses);
}

bool SymbolGen::PlayFast() {
    try {
        const CompiledMachine machine = CompileMachine(*slot);
        FastSimulator simulator(machine);
        simulator.maxOwedSpins = setting.maxOwedSpins;
        const FastSimulator::Result result = simulator.Run(seed, setting.spinsPerTry, threads, traceStep, progress);
        // The tally carries no strip counts; ParseReels has already put those in the log.
        log->Add(result.tally, machine);
        if (traceStep > 0) trace = result.trace;
        return true;
    } catch (const CompiledMachine::TooLarge&) {
        // Thrown before the first spin, so nothing was logged yet.
        return false;
    }
}

// The order matters: Init makes the log that ParseReels counts into, and the ledger has to exist
// before a spin reads its counters.
void SymbolGen::Simulate() {
    Init();
    gameInfo = std::make_unique<GameInfo>(slot);
    gameInfo->OnStartRound();
    symbolsOnPath_.assign(slot->reels.size(), nullptr);
    pathRows_.assign(slot->reels.size(), 0);
    ParseReels();
    trace = RtpTrace{};

    played = Engine::Fast;
    // PlayFast is tried only when the fast engine was asked for; if it declines, the reference
    // engine fills the same, still empty, totals.
    if (engine != Engine::Fast || !PlayFast()) {
        played = Engine::Reference;
        // The records' own alternative line check reads the live grid, so it
        // is off while simulating; the same rule is played on the simulated window.
        alternativeLineCheck_ = slot->config.alternativeLineCheck;
        // The member copy made above does two jobs: Spin reads it to apply the rule, and it gives
        // the setting back afterwards.
        slot->config.alternativeLineCheck = false;
        PlayReference();
        slot->config.alternativeLineCheck = alternativeLineCheck_;
    }

    log->ProcessResult();
    slot->Validate();
}

}  // namespace RavvelFramework
