#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/world.h"

namespace RavvelFramework {

class Ravvel;

// What loading a machine file gave: the machine, or one line per fault.
struct MachineLoad {
    Ravvel* machine = nullptr;
    std::vector<std::string> errors;
    explicit operator bool() const { return machine != nullptr; }
};

// Builds a machine from its JSON file (see docs/machine-format.md): the
// controller with its configuration, the symbol definitions under the
// symbol manager, the skin's templates, the lines under the line manager,
// and rows, reels and holders made by the layouter. A file with any fault
// builds nothing; every fault is one line naming the file, the JSON path
// and what was expected.
class MachineLoader {
public:
    static MachineLoad LoadFile(const std::filesystem::path& file, Platform::World& world,
                                Platform::Transform* parent = nullptr);
    static MachineLoad LoadText(std::string_view text, std::string_view source, Platform::World& world,
                                Platform::Transform* parent = nullptr);
};

}  // namespace RavvelFramework
