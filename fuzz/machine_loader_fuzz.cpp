// libFuzzer target: any bytes as a machine file. The loader answers with a
// machine or with error lines; it never crashes, hangs or reads out of
// bounds. A machine it accepts must also keep the designer's promises: the
// fast and the reference simulator print the same report, and a small
// machine's exact count runs. Then it is initialised and runs a few frames,
// so the build from accepted values is exercised too. Built by fuzz/run.sh only.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "engine/data/machine_loader.h"
#include "engine/generator/compiled_machine.h"
#include "engine/generator/exact_rtp.h"
#include "engine/generator/symbol_gen.h"
#include "engine/generator/symbol_gen_log.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"

namespace {

using RavvelFramework::Ravvel;
using RavvelFramework::SymbolGen;

// Enough spins to reach free spins and bonuses on most machines, few enough
// that a run stays in the milliseconds.
constexpr int kSpins = 50;
// The fast engine's tables grow with reels × rows × lines, and building them
// for a ways machine (5 × 3 × 243) costs a tenth of a second here: past this
// the two runs would cost many times the rest of an input.
constexpr double kMaxSpinWork = 1000;
// The exact count walks every stop combination of up to three modes, each in
// a fraction of a microsecond; with the alternative line check it judges each
// combination whole, as a spin.
constexpr double kMaxCombinations = 20000;
constexpr double kMaxWholeCombinations = 500;
// The fast run's awards can owe up to 2^20 extra spins; the reference engine
// is many times slower, so it replays only runs that stayed short.
constexpr std::int64_t kMaxReplayedSpins = 20 * kSpins;

// What `ravvel simulate` prints, or the one line it prints instead.
struct Report {
    std::string text;
    std::int64_t spins = 0;
    SymbolGen::Engine played = SymbolGen::Engine::Reference;
};

Report Simulate(Ravvel& machine, SymbolGen::Engine engine) {
    SymbolGen gen(machine);
    gen.setting.spinsPerTry = kSpins;
    gen.seed = 1;
    gen.engine = engine;
    gen.threads = 1;
    try {
        gen.Simulate();
    } catch (const std::exception& e) {
        return {std::string("error: ") + e.what(), 0, gen.played};
    }
    return {gen.log->name + '\n' + gen.log->summary + '\n' + gen.log->warning, gen.log->spins, gen.played};
}

[[noreturn]] void Disagree(const Report& fast, const Report& reference) {
    std::fprintf(stderr,
                 "machine_loader_fuzz: the fast and the reference engine disagree\n"
                 "--- fast\n%s\n--- reference\n%s\n",
                 fast.text.c_str(), reference.text.c_str());
    std::abort();
}

void CheckEnginesAgree(Ravvel& machine) {
    const double work = double(machine.reels.size()) * double(machine.config.rows) *
                        double(std::max<std::size_t>(machine.lineManager->lines.size(), 1));
    if (work > kMaxSpinWork) return;
    const Report fast = Simulate(machine, SymbolGen::Engine::Fast);
    // Left to the reference engine, the fast run was the reference run.
    if (fast.played != SymbolGen::Engine::Fast || fast.spins > kMaxReplayedSpins) return;
    const Report reference = Simulate(machine, SymbolGen::Engine::Reference);
    if (fast.text != reference.text) Disagree(fast, reference);
}

void CheckExactCount(const Ravvel& machine) {
    try {
        const RavvelFramework::CompiledMachine compiled = RavvelFramework::CompileMachine(machine);
        const double combinations = std::pow(double(compiled.stripLength), double(compiled.reels));
        if (combinations > (compiled.alternativeLineCheck ? kMaxWholeCombinations : kMaxCombinations)) return;
        for (const auto window : {RavvelFramework::RtpWindow::Live, RavvelFramework::RtpWindow::Simulator})
            (void)RavvelFramework::ExactRtp(compiled, window);
    } catch (const std::exception&) {
        // `ravvel rtp` reports these as one line; only crashes are findings.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Platform::Log::Capture quiet;  // the engine's diagnostics are not findings
    Platform::Runtime runtime(1);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RavvelFramework::MachineLoad load =
        RavvelFramework::MachineLoader::LoadText(text, "fuzz.json", runtime.world);
    if (!load) return 0;
    // Each as its command sees the machine: `ravvel simulate` just loaded,
    // `ravvel rtp` initialised.
    CheckEnginesAgree(*load.machine);
    load.machine->Initialize();
    CheckExactCount(*load.machine);
    for (int frame = 0; frame < 8; ++frame) runtime.RunFrame(1.0 / 60.0);
    return 0;
}
