/*
 * Plays a fixed number of rounds on one loaded machine and writes a line for each. The session
 * owns the machine and its runtime, the optional trace listens to the machine, and the runner
 * drives both through each round. Round output goes to `out`, while load messages and errors go to
 * `err`.
 */
#include "engine/tools/run_command.h"

#include <memory>
#include <ostream>

#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/tools/channel_trace.h"
#include "engine/tools/exit_status.h"
#include "engine/tools/machine_session.h"
#include "engine/tools/round_runner.h"

namespace RavvelFramework::Tools {

namespace {

// The player's reaction times come from their own numbers, derived from the seed.
constexpr std::uint64_t kPlayerStream = 0x9E3779B97F4A7C15ull;

}  // namespace

int RunMachine(const RunOptions& options, std::ostream& out, std::ostream& err) {
    MachineSession session(options.seed);
    std::unique_ptr<ChannelTrace> trace;
    // The trace is created in the load callback but held outside it, so it stays attached for the
    // rounds. Its printer keeps references to the runtime and `out`; declaring the session first
    // means the runtime outlives the trace.
    const bool loaded = session.LoadFile(options.file, [&](Ravvel& machine) {
        if (!options.trace) return;
        const Platform::Runtime& runtime = session.runtime;
        trace = std::make_unique<ChannelTrace>(machine, [&out, &runtime](const std::string& line) {
            out << "  [" << runtime.time.frameCount() << "] " << line << '\n';
        });
    });
    if (!loaded) {
        session.ReportErrors(err);
        return kExitFileFault;
    }
    for (const std::string& line : session.loadLog) err << line << '\n';

    Ravvel& machine = *session.machine();
    const int lineCount = static_cast<int>(machine.lineManager->lines.size());
    if (options.lines && (*options.lines < 1 || *options.lines > lineCount)) {
        err << "ravvel run: --lines: expected a whole number from 1 to " << lineCount << " (the lines of "
            << options.file << "), got " << *options.lines << '\n';
        return kExitUsage;
    }
    RoundRunner::Options play;
    play.dt = options.dt;
    play.spinMode = options.spinMode;
    play.activeLines = options.lines.value_or(lineCount);
    play.maxRoundSeconds = options.maxRoundSeconds;
    // XOR with a fixed constant gives each seed its own distinct player seed, and the same one on
    // every run.
    play.playerSeed = options.seed ^ kPlayerStream;
    RoundRunner runner(session.runtime, machine, play);
    for (int i = 0; i < options.rounds; ++i) {
        RoundReport report;
        std::string error;
        if (!runner.PlayRound(report, error)) {
            // Flushed so the finished rounds appear before the error when both streams share a
            // terminal.
            out.flush();
            err << options.file << ": " << error << '\n';
            return kExitFileFault;
        }
        out << RoundLine(report) << '\n';
    }
    return kExitOk;
}

}  // namespace RavvelFramework::Tools
