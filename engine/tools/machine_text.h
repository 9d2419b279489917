#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/slot_mode.h"
#include "engine/machine/ravvel.h"
#include "engine/symbols/symbol.h"

namespace RavvelFramework::Tools {

// The words the tools print for the machine's states, modes and hits, and
// the visible grid as symbol names.

std::string_view StateName(Ravvel::State state);
std::string_view SpinModeName(SlotMode::SpinMode mode);
std::string_view PayTypeName(PayType type);
// "default", "freeSpin" or "bonus"; "?" for a mode the machine does not own.
std::string_view ModeName(const Ravvel& machine, const SlotMode* mode);

// The command-line names of the spin modes: auto, stop-all, stop-one, start-one.
std::optional<SlotMode::SpinMode> SpinModeFromOption(std::string_view option);
std::vector<std::string> SpinModeOptions();

// "line 3 Cherry x3 pays 10 Normal" (3 is the line's order) or
// "scatter Star x3 pays 5 FreesSpin".
std::string HitText(const HitInfo& hit);

// Symbol names of the visible rows, top row first, each row by reel; "-"
// where no holder rests.
using Grid = std::vector<std::vector<std::string>>;
Grid VisibleGrid(const Ravvel& machine);
// Rows joined by " / ", cells by spaces: "A B C / D E F".
std::string GridText(const Grid& grid);

}  // namespace RavvelFramework::Tools
