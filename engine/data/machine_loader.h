#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/world.h"

namespace RavvelFramework {

class Ravvel;
class Symbol;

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
    // Adds the symbol component to a definition's object (named after the
    // symbol), so a game can use its own kind of Symbol; the loader then
    // fills in the definition. Unset: a plain Symbol.
    using SymbolFactory = std::function<Symbol&(Platform::SceneObject& object)>;

    static MachineLoad LoadFile(const std::filesystem::path& file, Platform::World& world,
                                Platform::Transform* parent = nullptr, const SymbolFactory& makeSymbol = {});
    static MachineLoad LoadText(std::string_view text, std::string_view source, Platform::World& world,
                                Platform::Transform* parent = nullptr, const SymbolFactory& makeSymbol = {});
};

}  // namespace RavvelFramework
