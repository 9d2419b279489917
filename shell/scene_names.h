#pragma once

#include "themed/scene_names.h"

// The names of the shell's scenes, with those of the themed game it opens.
namespace SceneNames {

using Corvala::Slot::SceneNames::kCoinShop;
using Corvala::Slot::SceneNames::kDemo;
using Corvala::Slot::SceneNames::kLobby;
using Corvala::Slot::SceneNames::kMachine;
inline constexpr char kSettings[] = "Settings";

}  // namespace SceneNames
