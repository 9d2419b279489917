#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Platform {

// Writes a machine file the way people lay them out: a value stays on one
// line when it fits in the width, objects otherwise take a key per line and
// lists of plain values wrap. Key order is kept, so rewriting a file that
// was written this way changes only what was changed.
std::string WriteJson(const nlohmann::ordered_json& value, int width = 120);

}  // namespace Platform
