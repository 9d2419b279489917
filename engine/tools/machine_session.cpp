/*
 * Loads a machine into the session's runtime and keeps what the load left behind. Both loaders
 * pass a lambda to one template, which captures the log, builds the machine, runs the hook, and
 * then replaces the log lines, the errors and the machine pointer together.
 */
#include "engine/tools/machine_session.h"

#include <ostream>

#include "platform/core/log.h"
#include "engine/data/machine_loader.h"

namespace RavvelFramework::Tools {

template <class Load>
bool MachineSession::LoadWith(Load&& load, const BeforeWake& beforeWake) {
    Platform::Log::Capture capture;
    MachineLoad result;
    {
        // An outer build holds back the machine's wake until the hook has run.
        Platform::World::BuildScope build(runtime.world);
        result = load();
        if (result && beforeWake) beforeWake(*result.machine);
    }
    // Read after the inner block has closed, so the lines include what the machine logged while it
    // woke at the end of the scope.
    loadLog = capture.Lines();
    errors = std::move(result.errors);
    machine_ = result.machine;
    return machine_ != nullptr;
}

void MachineSession::ReportErrors(std::ostream& err) const {
    for (const std::string& line : errors) err << line << '\n';
}

Ravvel* MachineSession::LoadFileOrReport(const std::filesystem::path& file, std::ostream& err) {
    if (LoadFile(file)) return machine_;
    ReportErrors(err);
    return nullptr;
}

bool MachineSession::LoadFile(const std::filesystem::path& file, const BeforeWake& beforeWake) {
    return LoadWith([&] { return MachineLoader::LoadFile(file, runtime.world); }, beforeWake);
}

bool MachineSession::LoadText(std::string_view text, std::string_view source, const BeforeWake& beforeWake) {
    return LoadWith([&] { return MachineLoader::LoadText(text, source, runtime.world); }, beforeWake);
}

}  // namespace RavvelFramework::Tools
