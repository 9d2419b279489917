// libFuzzer target: any bytes as a machine file. The loader answers with a
// machine or with error lines; it never crashes, hangs or reads out of
// bounds. A machine it accepts is initialised and runs a few frames, so the
// build from accepted values is exercised too. Built by fuzz/run.sh only.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "engine/data/machine_loader.h"
#include "engine/machine/ravvel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Platform::Log::Capture quiet;  // the engine's diagnostics are not findings
    Platform::Runtime runtime(1);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RavvelFramework::MachineLoad load =
        RavvelFramework::MachineLoader::LoadText(text, "fuzz.json", runtime.world);
    if (!load) return 0;
    load.machine->Initialize();
    for (int frame = 0; frame < 8; ++frame) runtime.RunFrame(1.0 / 60.0);
    return 0;
}
