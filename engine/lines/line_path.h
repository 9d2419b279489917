#pragma once

#include <string_view>
#include <vector>

#include "engine/util/enum_names.h"

namespace RavvelFramework {

enum class LoopMode { Stay = 0, Continue = 1, Loop = 2, PingPong = 3 };
inline constexpr EnumNames<4> kLoopModeNames{"Stay", "Continue", "Loop", "PingPong"};

// The row a line visits on each of `reels` reels: start at `row` and walk
// the comma-separated steps of `path` (an unreadable text is the single
// step 0); when the steps run out, `mode` says how they go on. Each row is
// raised by `offset`. Rows are not clamped.
std::vector<int> PathRows(std::string_view path, int row, LoopMode mode, int reels, int offset);

}  // namespace RavvelFramework
