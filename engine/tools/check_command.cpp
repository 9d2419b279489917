/*
 * Loads a machine file, initialises the machine and reports either its faults or a one-line
 * summary. Messages logged while loading and while initialising are gathered into one list, and
 * the summary is printed only if that list is empty. MachineSummary reads the symbol and line
 * managers without checks, so it needs a machine that has loaded successfully.
 */
#include "engine/tools/check_command.h"

#include <ostream>
#include <vector>

#include "platform/core/log.h"

#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/symbols/symbol_manager.h"
#include "engine/tools/exit_status.h"
#include "engine/tools/machine_session.h"
#include "engine/tools/machine_text.h"

namespace RavvelFramework::Tools {

namespace {

// Only exactly 1 takes the singular, so zero reads as "0 lines".
std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string MachineSummary(const std::string& file, const Ravvel& machine) {
    const SlotConfig& c = machine.config;
    std::size_t wilds = 0, scatters = 0;
    for (const Symbol* s : machine.symbolManager->symbols) {
        // Each comparison adds 0 or 1, so one pass counts both kinds.
        wilds += s->matchType == MatchType::Wild;
        scatters += s->matchType == MatchType::Scatter;
    }
    std::string text =
        file + ": \"" + machine.gameObject().name() + "\" " + Count(machine.reels.size(), "reel", "reels") + " x " +
        Count(static_cast<std::size_t>(c.rows), "row", "rows") + " (" + std::to_string(c.hiddenTopRows) +
        " hidden above, " + std::to_string(c.hiddenBottomRows) + " below), strips of " +
        std::to_string(c.symbolsPerReel) + ", " + Count(machine.lineManager->lines.size(), "line", "lines") + ", " +
        Count(machine.symbolManager->symbols.size(), "symbol", "symbols");
    // The bracket appears if either kind is present and then names both, so one wild alone reads
    // "(1 wild, 0 scatters)".
    if (wilds || scatters)
        text += " (" + Count(wilds, "wild", "wilds") + ", " + Count(scatters, "scatter", "scatters") + ")";
    text += ", modes default/freeSpin/bonus";
    const SlotMode* modes[] = {&machine.modes.defaultMode, &machine.modes.freeSpinMode, &machine.modes.bonusMode};
    bool sameSpin = true;
    for (const SlotMode* m : modes) sameSpin &= m->spinMode == modes[0]->spinMode;
    // Spin modes are left out only when all three modes use AutoStop. One that differs, or a
    // shared mode other than AutoStop, lists all three in the order default, free spin, bonus.
    if (!sameSpin || modes[0]->spinMode != SlotMode::SpinMode::AutoStop) {
        text += " (";
        for (std::size_t i = 0; i < 3; ++i)
            text += std::string(i ? "/" : "") + std::string(SpinModeName(modes[i]->spinMode));
        text += ")";
    }
    if (c.alternativeLineCheck) text += ", alternative line check";
    if (!c.autoActivate) text += ", activated by its caller";
    if (!c.autoStartRound) text += ", rounds started by its caller";
    return text;
}

int CheckMachine(const std::string& file, std::ostream& out, std::ostream& err) {
    MachineSession session(1);
    // Load failures have already been written to err by the session, so only the exit code is left
    // to return.
    if (!session.LoadFileOrReport(file, err)) return kExitFileFault;
    Ravvel& machine = *session.machine();
    // Starts from what loading logged, since a file can load and still have produced messages.
    std::vector<std::string> logged = session.loadLog;
    {
        // A machine that waits to be activated is initialised here, so its validation runs too.
        Platform::Log::Capture capture;
        machine.Initialize();
        // Copied out while the capture is alive, because its lines are needed after this block
        // ends.
        logged.insert(logged.end(), capture.Lines().begin(), capture.Lines().end());
    }
    // Any logged line fails the check, whatever its severity.
    if (!logged.empty()) {
        for (const std::string& line : logged) err << file << ": " << line << '\n';
        return kExitFileFault;
    }
    out << MachineSummary(file, machine) << '\n';
    return 0;
}

}  // namespace RavvelFramework::Tools
