/*
 * Measures what one TweenManager update costs at a 60 Hz time step, first with 10,000 looping
 * float tweens and then with 1,000 looping sequences. Each benchmark builds its load once, runs a
 * single update outside the timed loop, then times repeated updates and reports items per second.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/random.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_to.h"

namespace {

using namespace Platform;

constexpr float kFrame = 1.f / 60.f;

// One frame of 10,000 float tweens that keep running (endless yoyo loops).
void BM_UpdateTenThousandTweens(benchmark::State& state) {
    Random random(1);
    TweenManager tweens(random);
    // The getters and setters hold references to these elements, so the vector must not be resized
    // while the tweens run.
    std::vector<float> values(10000, 0.f);
    for (float& v : values)
        To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 2.f).SetLoops(-1, LoopType::Yoyo);
    // Updated once before timing, so that whatever is special about the first frame stays out of
    // the measurement.
    tweens.Update(kFrame, kFrame);
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_UpdateTenThousandTweens);

// One frame of 1,000 endless sequences of two steps, a joined step and a callback.
void BM_UpdateThousandSequences(benchmark::State& state) {
    Random random(1);
    TweenManager tweens(random);
    // Sequence i drives elements 3i to 3i + 2, so the last one, 999, ends at 2999.
    std::vector<float> values(3000, 0.f);
    int calls = 0;
    const auto drive = [](float& v, float seconds) {
        return To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.f, seconds);
    };
    for (std::size_t i = 0; i < 1000; ++i)
        MakeSequence()
            .Append(drive(values[3 * i], 0.5f))
            .Join(drive(values[3 * i + 1], 0.25f))
            .AppendCallback([&calls] { ++calls; })
            .Append(drive(values[3 * i + 2], 0.5f))
            .SetLoops(-1);
    tweens.Update(kFrame, kFrame);
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    benchmark::DoNotOptimize(calls);
    // An item is a whole sequence here, not a tween.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UpdateThousandSequences);

}  // namespace
