#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/core/slot_mode.h"

namespace RavvelFramework::Tools {

struct RunOptions {
    std::string file;
    int rounds = 10;
    std::uint64_t seed = 1;
    bool trace = false;
    std::optional<SlotMode::SpinMode> spinMode;
    double dt = 1.0 / 60.0;
    // Lines switched on before the first spin (1 to the machine's lines); none: all of them.
    std::optional<int> lines;
    double maxRoundSeconds = 600.0;
};

// `ravvel run`: plays the machine's rounds headless and prints one
// RoundLine per round; with `trace`, every channel raise as it happens,
// indented and numbered by frame ("  [123] onReelStop 2"). The same options
// give the same output byte for byte. Returns 0; kExitFileFault with a line
// on `err` when the file does not load or a round gets stuck; kExitUsage when
// `lines` is not from 1 to the machine's lines.
int RunMachine(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace RavvelFramework::Tools
