#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace Platform {
class World;
}

namespace Corvala::Slot {

// What a run ended on, for scripts and tests to check: the active scene's
// name, each active machine (engine/machine/machine_report.h) and the text of
// every active, named text object, in hierarchy order.
nlohmann::ordered_json DescribeRun(Platform::World& world);

// Writes DescribeRun to `file`, with `steps` (the snapshots the input
// script asked for, each DescribeRun with its "label" and "frame") when
// there are any; false, with `error` set to one line naming the file, when it cannot.
bool WriteRunReport(Platform::World& world, const std::filesystem::path& file, std::string& error,
                    const nlohmann::ordered_json& steps = nlohmann::ordered_json::array());

}  // namespace Corvala::Slot
