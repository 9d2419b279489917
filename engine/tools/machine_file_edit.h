#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace RavvelFramework::Tools {

// Reads a machine file as an ordered document, to change a part and write it back.
std::optional<nlohmann::ordered_json> ReadMachineDocument(const std::filesystem::path& file, std::ostream& err);

// Writes the document to `out` (a path), or back over `file` when `out` is
// empty: through a temporary file renamed into place, so a failed write
// never leaves half a machine. Returns false with a line on `err`.
bool WriteMachineDocument(const nlohmann::ordered_json& document, const std::filesystem::path& file,
                          const std::string& out, std::ostream& err);

}  // namespace RavvelFramework::Tools
