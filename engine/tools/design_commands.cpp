/*
 * Implements three commands that load a machine file through a session: one draws new strips, one
 * prints pay tables and one replaces the lines with ways lines. The two that edit read the file a
 * second time as plain JSON, replace a single key and write the document back. Keys they do not
 * touch are therefore written from the file's own content rather than rebuilt from the machine.
 * The file is written last, so an earlier fault leaves it unchanged.
 */
#include "engine/tools/design_commands.h"

#include <ostream>

#include "engine/generator/strip_generation.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/paytable/pay_table_cells.h"
#include "engine/symbols/symbol_manager.h"
#include "engine/tools/exit_status.h"
#include "engine/tools/machine_file_edit.h"
#include "engine/tools/machine_session.h"

namespace RavvelFramework::Tools {

namespace {

const char* LoopModeName(LoopMode mode) {
    switch (mode) {
        case LoopMode::Stay:
            return "Stay";
        case LoopMode::Continue:
            return "Continue";
        case LoopMode::Loop:
            return "Loop";
        case LoopMode::PingPong:
            return "PingPong";
    }
    // Reached only by a value outside the enumerators; it is written as Stay.
    return "Stay";
}

}  // namespace

int GenerateStrips(const std::string& file, std::uint64_t seed, const std::string& out, std::ostream& cout,
                   std::ostream& err) {
    // The session gets the seed given on the command line, which the closing message repeats so
    // that a run can be told from others.
    MachineSession session(seed);
    Ravvel* machine = session.LoadFileOrReport(file, err);
    if (!machine) return kExitFileFault;
    // Loading has proved the file usable as a machine, but the edit needs its JSON, so it is
    // parsed separately and can still fail here.
    auto document = ReadMachineDocument(file, err);
    if (!document) return kExitFileFault;
    const SlotConfig& config = machine->config;
    const auto strips = MakeNewReels(*machine->symbolManager, config.reelLength, config.symbolsPerReel);
    nlohmann::ordered_json reels = nlohmann::ordered_json::array();
    for (const auto& strip : strips) {
        nlohmann::ordered_json names = nlohmann::ordered_json::array();
        // Strips are stored by symbol name, one array of names per reel.
        for (const Symbol* symbol : strip) names.push_back(symbol->name());
        reels.push_back(names);
    }
    (*document)["reels"] = reels;
    if (!WriteMachineDocument(*document, file, out, err)) return kExitFileFault;
    cout << (out.empty() ? file : out) << ": new strips for " << config.reelLength << " reels of "
         << config.symbolsPerReel << " (seed " << seed << ")\n";
    return 0;
}

int PrintPayTable(const std::string& file, std::ostream& cout, std::ostream& err) {
    MachineSession session(0);
    Ravvel* machine = session.LoadFileOrReport(file, err);
    if (!machine) return kExitFileFault;
    for (const Symbol* symbol : machine->symbolManager->symbols) {
        const auto cells = PayTableCells(*symbol, static_cast<int>(machine->reels.size()));
        cout << symbol->name() << ":";
        // For a symbol that does not pay normally only the first cell is printed. Normal symbols
        // have cells in pairs of chain length and pay, so 5, 100, 4, 20 prints as " x5 100 x4 20".
        if (symbol->payType != PayType::Normal) {
            cout << " " << cells.front();
        } else {
            // Testing i + 1 keeps the loop from reading past the end on an empty list or an
            // unpaired last cell.
            for (std::size_t i = 0; i + 1 < cells.size(); i += 2) cout << " x" << cells[i] << " " << cells[i + 1];
        }
        cout << "\n";
    }
    return 0;
}

int WriteWaysLines(const std::string& file, const std::string& out, std::ostream& cout, std::ostream& err) {
    MachineSession session(0);
    Ravvel* machine = session.LoadFileOrReport(file, err);
    if (!machine) return kExitFileFault;
    // Checked before the document is read or any line is created, so a single-reel machine is
    // refused with nothing changed.
    if (machine->config.reelLength < 2) {
        err << file << ": /config/reelLength: expected at least 2 reels for ways lines, got "
            << machine->config.reelLength << "\n";
        return kExitFileFault;
    }
    auto document = ReadMachineDocument(file, err);
    if (!document) return kExitFileFault;
    // The lines are replaced in the loaded machine first and validated with it; the loop below
    // then copies their fields into the document.
    machine->lineManager->CreateLinesForWayGame();
    machine->Validate();
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const Line* line : machine->lineManager->lines) {
        nlohmann::ordered_json entry;
        entry["order"] = line->order;
        entry["row"] = line->row;
        entry["path"] = line->_path;
        entry["loopMode"] = LoopModeName(line->pathLoopMode);
        lines.push_back(entry);
    }
    (*document)["lines"] = lines;
    // An empty out means the machine file itself is overwritten.
    if (!WriteMachineDocument(*document, file, out, err)) return kExitFileFault;
    cout << (out.empty() ? file : out) << ": " << lines.size() << " ways lines\n";
    return 0;
}

}  // namespace RavvelFramework::Tools
