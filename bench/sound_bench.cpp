#include <benchmark/benchmark.h>

#include "themed/sounds/tesk_sounds.h"

// What making one sound costs: every sound is synthesized before it first
// plays, so this is start-up (or scene-opening) time.
static void BM_MakeTeskSound(benchmark::State& state) {
    const auto id = static_cast<Corvala::Slot::TeskSound>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Corvala::Slot::MakeTeskSound(id));
    state.SetLabel(Corvala::Slot::TeskSoundName(id));
}
BENCHMARK(BM_MakeTeskSound)->DenseRange(0, static_cast<int>(Corvala::Slot::kTeskSoundCount) - 1)->Unit(benchmark::kMillisecond);
