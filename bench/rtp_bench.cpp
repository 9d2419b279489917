#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "engine/generator/compiled_machine.h"
#include "engine/generator/exact_rtp.h"
#include "engine/machine/ravvel.h"
#include "engine/tools/machine_session.h"

namespace {

using namespace RavvelFramework;

// The shipped 5 x 3, 20-line machine, compiled; none when it does not load.
std::optional<CompiledMachine> CompiledTesk(benchmark::State& state) {
    Tools::MachineSession session(1);
    if (!session.LoadFile(std::string(TESK_SOURCE_DIR) + "/data/machines/tesk.json")) {
        state.SkipWithError("tesk.json does not load");
        return std::nullopt;
    }
    return CompileMachine(*session.machine());
}

// The full cycle of the shipped 5 x 3, 20-line machine: 20^5 stops in each
// of its modes (the bonus mode shares the default strips and is not recounted).
void BM_ExactRtpTesk(benchmark::State& state) {
    const auto machine = CompiledTesk(state);
    if (!machine) return;
    for (auto _ : state) {
        RtpFigures figures = ExactRtp(*machine);
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(BM_ExactRtpTesk)->Unit(benchmark::kMillisecond);

// One mode alone: the figure to hold against 25 ms.
void BM_ExactRtpTeskDefaultMode(benchmark::State& state) {
    const auto machine = CompiledTesk(state);
    if (!machine) return;
    for (auto _ : state) {
        ModeFigures figures = EnumerateMode(*machine, CompiledMachine::kDefault);
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(BM_ExactRtpTeskDefaultMode)->Unit(benchmark::kMillisecond);

}  // namespace
