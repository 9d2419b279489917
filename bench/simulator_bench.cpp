#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/generator/compiled_machine.h"
#include "engine/generator/exact_rtp.h"
#include "engine/generator/fast_simulator.h"
#include "engine/generator/symbol_gen.h"
#include "engine/machine/ravvel.h"
#include "engine/tools/machine_session.h"

namespace {

using namespace RavvelFramework;

std::string ShippedText(const char* name) {
    std::ifstream in(std::string(TESK_SOURCE_DIR) + "/data/machines/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A loaded machine; none (and the benchmark skipped) when it does not load.
std::unique_ptr<Tools::MachineSession> Load(benchmark::State& state, const std::string& text) {
    auto session = std::make_unique<Tools::MachineSession>(1);
    if (!session->LoadText(text, "bench.json")) {
        state.SkipWithError("the machine does not load");
        return nullptr;
    }
    return session;
}

// The main machine with the full report: spins per second is the figure,
// to hold against 30 M on one thread and 1.8 x that on two.
void BM_FastSimulatorTesk(benchmark::State& state) {
    const auto session = Load(state, ShippedText("tesk.json"));
    if (!session) return;
    const CompiledMachine machine = CompileMachine(*session->machine());
    const FastSimulator simulator(machine);
    std::int64_t spins = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const FastSimulator::Result result = simulator.Run(seed++, 1 << 22, static_cast<int>(state.range(0)));
        spins += result.tally.spins;
        benchmark::DoNotOptimize(result.tally.overall.income);
    }
    state.SetItemsProcessed(spins);
}
BENCHMARK(BM_FastSimulatorTesk)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference path on the live records, for the ratio beside the fast one.
void BM_ReferenceSimulatorTesk(benchmark::State& state) {
    const auto session = Load(state, ShippedText("tesk.json"));
    if (!session) return;
    SymbolGen gen(*session->machine());
    gen.setting.spinsPerTry = 1 << 16;
    std::int64_t spins = 0;
    for (auto _ : state) {
        ++gen.seed;
        gen.Simulate();
        spins += gen.log->spins;
    }
    state.SetItemsProcessed(spins);
}
BENCHMARK(BM_ReferenceSimulatorTesk)->Unit(benchmark::kMillisecond);

// The main machine stretched to strips of 50: 50^5 combinations a mode, to
// hold against 2 s.
void BM_ExactRtpFiftyStopStrips(benchmark::State& state) {
    nlohmann::json json = nlohmann::json::parse(ShippedText("tesk.json"));
    json["config"]["symbolsPerReel"] = 50;
    for (auto& strip : json["reels"]) {
        nlohmann::json longer = nlohmann::json::array();
        for (int i = 0; i < 50; ++i) longer.push_back(strip[static_cast<std::size_t>((i * 7) % strip.size())]);
        strip = longer;
    }
    const auto session = Load(state, json.dump());
    if (!session) return;
    const CompiledMachine machine = CompileMachine(*session->machine());
    for (auto _ : state) {
        ModeFigures figures = EnumerateMode(machine, CompiledMachine::kDefault);
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(BM_ExactRtpFiftyStopStrips)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
