#pragma once

#include <filesystem>
#include <vector>

#include "shell/skins/skin_catalogue.h"

namespace Platform {
class SceneManager;
}

// Registers the "Machine" scene: the Tesk game of `machineFile` in the held
// skin (MACHINE_SELECTED), with a shop button. A file that does not load ends
// the game with status 1 (its faults are logged). The bonus round plays
// bonus.json beside the file, else `shippedBonus`.
// A level-up that opens machines of `machines` (the catalogue, in carousel
// order) says so in the machine.
void RegisterSkinnedMachineScene(Platform::SceneManager& scenes, const std::filesystem::path& machineFile,
                                 const std::filesystem::path& shippedBonus = {},
                                 std::vector<CatalogueSkin> machines = {});
