/*
 * Runs many spins of one machine without animation and reports what they paid, as text or JSON,
 * with an optional chart. SimulateMachine loads the machine, opens the chart's file, sets up a
 * SymbolGen from the options and lets it play; the report and the chart are then read from the
 * generator's log and trace. Before the run, an exact count looks for awards that never run out
 * and, if it finds them, tightens the limit on owed spins. The report goes to `out`; the seed,
 * progress, timing and faults go to `err`, so output sent to a file holds the figures alone.
 */
#include "engine/tools/simulate_command.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <thread>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/core/random.h"
#include "engine/generator/compiled_machine.h"
#include "engine/generator/exact_rtp.h"
#include "engine/generator/spin_chunks.h"
#include "engine/machine/ravvel.h"
#include "engine/symbols/symbol.h"
#include "engine/tools/exit_status.h"
#include "engine/tools/machine_session.h"
#include "engine/tools/progress_bar.h"
#include "engine/tools/rtp_plot.h"

namespace RavvelFramework::Tools {

namespace {

// The order must match SymbolGen::SortMode, because SortFromOption turns a word's index into the
// enum value: "profit" is 1.
constexpr const char* kSortWords[] = {"none", "profit", "hits", "count"};

nlohmann::json Chains(const std::array<std::int64_t, SymbolLog::maxLoggedChains>& chainMap) {
    return nlohmann::json(chainMap);
}

nlohmann::json ReportJson(const SymbolGen& gen, std::uint64_t seed) {
    const SymbolGenLog& log = *gen.log;
    nlohmann::json symbols = nlohmann::json::array();
    for (const auto& row : log.symbolLogs)
        symbols.push_back({{"name", row->symbol->name()},
                           {"count", row->count},
                           {"income", row->income},
                           {"hits", row->hits},
                           {"chainMap", Chains(row->chainMap)}});
    nlohmann::json warnings = nlohmann::json::array();
    // Splits the warnings, held as one text, into one JSON entry per line. An empty text gives an
    // empty array. Text with no newline gives one entry, as the search then finds no end and the
    // rest is taken whole.
    for (std::size_t start = 0; !log.warning.empty() && start <= log.warning.size();) {
        const std::size_t end = log.warning.find(SymbolGenLog::newLine, start);
        warnings.push_back(log.warning.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Spins played and spins asked for are given separately, so a reader can see when they differ.
    return {{"spins", log.spins},
            {"spinsAsked", gen.setting.spinsPerTry},
            {"seed", seed},
            {"income", log.income},
            {"totalCost", log.totalCost},
            {"balance", log.balance()},
            {"hits", log.hits},
            {"freeSpins", log.freeSpins},
            {"bonuses", log.bonuses},
            {"freeSpinCostSaved", gen.CostSaved(gen.freeSpinMode(), log.freeSpins)},
            {"bonusCostSaved", gen.CostSaved(gen.bonusMode(), log.bonuses)},
            {"maxOwedSpins", log.maxOwedSpins},
            {"chainMap", Chains(log.chainMap)},
            {"symbols", symbols},
            {"warnings", warnings}};
}

// The exact return of the plotted machine when it can be counted quickly.
std::optional<double> QuickExactRtp(Ravvel& machine) {
    // The exact return is an extra on the chart: a machine that cannot be compiled or counted
    // gives no value, and the chart is drawn without it.
    try {
        const CompiledMachine compiled = CompileMachine(machine);
        if (WhyNotCountable(compiled)) return std::nullopt;
        return ExactRtp(compiled).rtp;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Whether the free spins or bonuses retrigger forever on average, as `ravvel
// rtp` counts it; none when the machine cannot be counted in a moment (the
// whole-window check of a ways machine costs a window's evaluation per stop
// combination: the shipped ways machine takes seconds).
std::optional<bool> QuickEndless(Ravvel& machine) {
    try {
        const CompiledMachine compiled = CompileMachine(machine);
        // Every reel can stop at every position, so the count is length to the power of reels: 28
        // stops on 5 reels give 17,210,368 and pass the larger limit, 29 give 20,511,149 and do
        // not. Worked out as a double, a huge machine cannot overflow it. The size is tested
        // first, before the other check is asked.
        const double combinations = std::pow(double(compiled.stripLength), double(compiled.reels));
        if (combinations > (compiled.alternativeLineCheck ? 1e5 : 2e7) || WhyNotCountable(compiled))
            return std::nullopt;
        return ExactRtp(compiled).endless;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void WritePlot(std::ofstream& file, const std::string& machineFile, Ravvel& machine, const RtpTrace& trace) {
    const std::string title = std::filesystem::path(machineFile).stem().string() + ": running return to player";
    file << RtpPlotSvg(title, trace, QuickExactRtp(machine));
    // Closing flushes the last data, and a failure there marks the stream, which the caller tests
    // afterwards.
    file.close();
}

}  // namespace

std::vector<std::string> SortOptions() { return {std::begin(kSortWords), std::end(kSortWords)}; }

std::vector<std::string> EngineOptions() { return {"reference", "fast"}; }

SymbolGen::SortMode SortFromOption(const std::string& word) {
    for (int i = 0; i < static_cast<int>(std::size(kSortWords)); ++i)
        if (word == kSortWords[i]) return static_cast<SymbolGen::SortMode>(i);
    // An unknown word sorts nothing; the command line refuses such words before they get here.
    return SymbolGen::SortMode::None;
}

int SimulateMachine(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
    const std::uint64_t seed = options.seed ? *options.seed : Platform::Random::EntropySeed();
    MachineSession session(seed);
    if (!session.LoadFileOrReport(options.file, err)) return kExitFileFault;
    // A drawn seed is shown so that it can be passed back with --seed. It waits for the load, so a
    // bad file gives only its own faults.
    if (!options.seed) err << "seed " << seed << '\n';
    for (const std::string& line : session.loadLog) err << line << '\n';

    // The plot's file is opened before the run, so a path that cannot be
    // written costs no simulation and loses no report.
    std::ofstream plot;
    if (!options.plot.empty()) {
        // Opening empties a chart that already has this name, even if the simulation then fails.
        plot.open(options.plot, std::ios::binary | std::ios::trunc);
        if (!plot) {
            err << "ravvel simulate: cannot write the plot to " << options.plot << ": " << std::strerror(errno) << '\n';
            return kExitFileFault;
        }
    }

    SymbolGen gen(*session.machine());
    gen.setting.spinsPerTry = options.spins;
    gen.setting.sortMode = options.sort;
    gen.seed = seed;
    gen.engine = options.engine == "reference" ? SymbolGen::Engine::Reference : SymbolGen::Engine::Fast;
    // hardware_concurrency may return 0 when the number of cores is unknown; at least one thread
    // is used then.
    gen.threads =
        options.threads > 0 ? options.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (gen.engine == SymbolGen::Engine::Reference) gen.threads = 1;
    // The trace feeds only the chart, so no step is set for it without one.
    if (plot.is_open()) gen.traceStep = RtpTrace::StepFor(options.spins);
    // A machine whose awards never run out would play a chunk's full allowance
    // of owed spins every time: it is told so first, and each chunk is held to
    // as many owed spins as its own.
    if (QuickEndless(*session.machine()).value_or(false)) {
        // The limit holds for each chunk, not for the run. The total in the message is thus the
        // spins asked for plus one allowance per chunk: with three chunks, three times kSpins
        // more.
        gen.setting.maxOwedSpins = SpinChunks::kSpins;
        err << fmt::format(
            "ravvel simulate: {}: free spins or bonuses retrigger forever on average (see ravvel rtp); each {} "
            "spins play at most {} owed spins more, so at most {} spins in all\n",
            options.file, SpinChunks::kSpins, gen.setting.maxOwedSpins,
            options.spins + SpinChunks::Count(options.spins) * gen.setting.maxOwedSpins);
    }
    std::optional<ProgressBar> bar;
    if (options.progressBar) {
        bar.emplace(err);
        // The callback refers to the local `bar`, so the simulation must run while it is in scope.
        gen.progress = [&bar](std::int64_t done, std::int64_t total) { bar->Update(done, total); };
    }
    const auto start = std::chrono::steady_clock::now();
    try {
        gen.Simulate();
    } catch (const std::exception& e) {
        // Wiped first, so the message does not land on the bar's line.
        if (bar) bar->Finish();
        err << options.file << ": " << e.what() << '\n';
        if (plot.is_open()) {
            // Closed before it is removed, as Windows does not delete a file that is held open. A
            // failed removal is ignored: the simulation's own fault is the one to report.
            plot.close();
            std::error_code ignored;
            std::filesystem::remove(options.plot, ignored);
        }
        return kExitFileFault;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (bar) bar->Finish();
    // Taken from the engine that played, which the generator records apart from the one requested.
    const int threads = gen.played == SymbolGen::Engine::Fast ? gen.threads : 1;
    // 2,000,000 spins in 0.5 s show as 4.00 M spins/s; a time of zero shows 0.00 and avoids the
    // division. Timing differs from run to run, so it stays out of the report.
    err << fmt::format("{} spins in {:.3f} s: {:.2f} M spins/s ({} engine, {} thread{})\n", gen.log->spins, seconds,
                       seconds > 0 ? static_cast<double>(gen.log->spins) / seconds / 1e6 : 0.0,
                       gen.played == SymbolGen::Engine::Fast ? "fast" : "reference", threads, threads == 1 ? "" : "s");

    if (options.json) {
        out << ReportJson(gen, seed).dump(2) << '\n';
    } else {
        out << gen.log->name << SymbolGenLog::newLine << gen.log->summary << SymbolGenLog::newLine;
    }
    if (plot.is_open()) {
        // The report is already written, so a chart that fails changes the exit status but loses
        // no figures.
        WritePlot(plot, options.file, *session.machine(), gen.trace);
        if (!plot) {
            err << "ravvel simulate: cannot write the plot to " << options.plot << '\n';
            return kExitFileFault;
        }
    }
    return kExitOk;
}

}  // namespace RavvelFramework::Tools
