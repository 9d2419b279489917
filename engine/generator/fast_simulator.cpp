/*
 * Plays a given number of spins over several threads and adds the results into one tally. Run
 * splits the spins into chunks, and its workers take chunk numbers from a shared atomic counter
 * until none are left. A worker's ChunkPlayer seeds a random stream from the run's seed and the
 * chunk number, so the stream does not depend on which thread takes the chunk. Tallies stay
 * private to their workers until the threads are joined, while trace points go to the shared trace
 * under a lock. ChunkPlayer::Finish has to run once, after a worker's last chunk and before its
 * tally is moved out.
 */
#include "engine/generator/fast_simulator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/random.h"
#include "engine/generator/report_number.h"
#include "engine/generator/spin_chunks.h"
#include "engine/generator/spin_evaluator.h"

namespace RavvelFramework {

namespace {

// Negative chains land in the first slot and overlong ones share the last, so the index stays in
// range.
int Slot(int chains) { return std::clamp(chains, 0, SymbolLog::maxLoggedChains - 1); }

// Plays chunks on one thread into its own tally.
class ChunkPlayer {
public:
    ChunkPlayer(const CompiledMachine& machine, const SpinEvaluator& evaluator, int traceStep,
                std::int64_t maxOwedSpins)
        : evaluator_(evaluator),
          traceStep_(traceStep),
          maxOwedSpins_(maxOwedSpins),
          stops_(static_cast<std::size_t>(machine.reels)),
          draws_(std::vector<std::uint64_t>(stops_.size(), static_cast<std::uint64_t>(evaluator.stripLength()))) {
        tally.symbols.resize(machine.symbols.size());
        for (std::size_t mode = 0; mode < 3; ++mode) cost_[mode] = WrapInt(machine.modes[mode].costPerSpin);
    }

    SimTally tally;

    // The sums the spins left out.
    void Finish() {
        // Call this once: hits are rebuilt from zero, but a second call would add to overall
        // again. A chainMap of 0, 0, 4, 1 gives 5 hits.
        for (SimTally::Counts& own : tally.symbols) {
            own.hits = 0;
            for (std::int64_t n : own.chainMap) own.hits += n;
            tally.overall.Add(own);
        }
    }

    std::vector<RtpTrace::Point> Play(std::uint64_t seed, std::int64_t chunk, int spins) {
        Platform::Random random(SpinChunks::Seed(seed, static_cast<std::uint64_t>(chunk)));
        RtpTrace::Recorder recorder(std::max(traceStep_, 1));
        // Awards must not carry over from the last chunk this player had, or the result would
        // depend on how the threads shared the chunks.
        owedFreeSpins_ = owedBonuses_ = 0;
        std::int64_t extra = 0;
        evaluator_.WithShape([&](auto evaluate) {
            if (traceStep_ > 0) {
                for (int i = 0; i < spins; ++i) {
                    // The spin sets lastCost_, so it must run before the cost is read.
                    const std::int64_t coins = Spin(random, evaluate);
                    recorder.Spin(coins, lastCost_);
                }
            } else {
                for (int i = 0; i < spins; ++i) Spin(random, evaluate);
            }
            // Spins still owed after the chunk's own are played here. They can award more in turn,
            // so the cap is what guarantees an end.
            for (; (owedBonuses_ >= 1 || owedFreeSpins_ >= 1) && extra < maxOwedSpins_; ++extra) {
                const std::int64_t coins = Spin(random, evaluate);
                if (traceStep_ > 0) recorder.Spin(coins, lastCost_);
            }
        });
        // The 32-bit counters can wrap below zero, which counts as nothing dropped.
        tally.droppedFreeSpins += std::max(owedFreeSpins_, 0);
        tally.droppedBonuses += std::max(owedBonuses_, 0);
        tally.spins += spins + extra;
        return traceStep_ > 0 ? recorder.Finish() : std::vector<RtpTrace::Point>{};
    }

private:
    // One spin; returns its coins.
    template <class Evaluate>
    std::int64_t Spin(Platform::Random& random, Evaluate& evaluate) {
        const int mode = CompiledMachine::TakeOwedSpin(owedFreeSpins_, owedBonuses_);
        lastCost_ = cost_[static_cast<std::size_t>(mode)];
        tally.totalCost += lastCost_;
        random.BelowEach(draws_, stops_.data());

        std::int64_t coins = 0;
        // Only the symbol's own counts here; hits and the overall counts are their sums (Finish).
        evaluate(mode, stops_.data(), [&](CompiledMachine::Id symbol, int chains, const SpinEvaluator::Pay& pay) {
            SimTally::Counts& own = tally.symbols[symbol];
            ++own.chainMap[static_cast<std::size_t>(Slot(chains))];
            const std::int32_t amount = pay.amount;
            switch (pay.type) {
                case PayType::Normal:
                    own.income += amount;
                    coins += amount;
                    break;
                case PayType::FreesSpin:
                    tally.freeSpins += amount;
                    // Added in 64 bits and then wrapped, so 2147483647 plus 1 becomes -2147483648
                    // without signed overflow.
                    owedFreeSpins_ = WrapInt(static_cast<std::int64_t>(owedFreeSpins_) + amount);
                    break;
                case PayType::Bonus:
                    tally.bonuses += amount;
                    owedBonuses_ = WrapInt(static_cast<std::int64_t>(owedBonuses_) + amount);
                    break;
                case PayType::Custom:
                    break;
            }
        });
        return coins;
    }

    SpinEvaluator evaluator_;
    int traceStep_;
    std::int64_t maxOwedSpins_;
    // Must stay declared before draws_, whose initialiser reads stops_.size().
    std::vector<int> stops_;
    // A stop below the strip's length on every reel.
    Platform::BoundBatches draws_;
    std::array<int, 3> cost_{};
    int lastCost_ = 0;
    // 32-bit like the ledger's counters.
    int owedFreeSpins_ = 0;
    int owedBonuses_ = 0;
};

}  // namespace

FastSimulator::Result FastSimulator::Run(std::uint64_t seed, std::int64_t spins, int threads, int traceStep,
                                         const Progress& progress) const {
    const std::int64_t chunks = SpinChunks::Count(spins);
    // No more workers than chunks: 8 threads for 3 chunks become 3, and a run without chunks still
    // gets one.
    threads = static_cast<int>(std::clamp<std::int64_t>(threads, 1, std::max<std::int64_t>(chunks, 1)));
    Result result;
    // Merged as the chunks end, so a run keeps only the chunks still waiting for an earlier one.
    std::mutex traceMutex;
    // One entry per worker, written by that worker alone, so storing a tally needs no lock.
    std::vector<SimTally> tallies(static_cast<std::size_t>(threads));
    std::atomic<std::int64_t> nextChunk{0};
    std::atomic<std::int64_t> played{0};

    const SpinEvaluator evaluator(machine_);
    auto work = [&](int worker) {
        ChunkPlayer player(machine_, evaluator, traceStep, maxOwedSpins);
        for (std::int64_t c; (c = nextChunk.fetch_add(1)) < chunks;) {
            const int count = SpinChunks::SpinsOf(spins, c);
            auto points = player.Play(seed, c, count);
            if (traceStep > 0) {
                const std::lock_guard lock(traceMutex);
                result.trace.AppendInOrder(c, std::move(points));
            }
            // Owed spins are left out, because the progress loop below waits for this count to
            // reach `spins`.
            played += count;
        }
        player.Finish();
        tallies[static_cast<std::size_t>(worker)] = std::move(player.tally);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work, t);
    if (progress) {
        // The calling thread only reports, so the callback never runs on a worker.
        pool.emplace_back(work, 0);
        while (played.load() < spins) {
            progress(played.load(), spins);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        progress(spins, spins);
    } else {
        work(0);
    }
    // The tallies may be read only after this, since a worker stores its own after its last chunk
    // is counted as played.
    for (std::thread& t : pool) t.join();

    result.tally.symbols.resize(machine_.symbols.size());
    for (const SimTally& t : tallies) result.tally.Add(t);
    return result;
}

}  // namespace RavvelFramework
