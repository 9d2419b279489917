#pragma once

#include <filesystem>

namespace Platform {
class SceneManager;
}

// Registers the "Machine" scene: the Tesk game of `machineFile` in the held
// skin (MACHINE_SELECTED), with a shop button. A file that does not load ends
// the game with status 1 (its faults are logged). The bonus round plays
// bonus.json beside the file, else `shippedBonus`.
void RegisterSkinnedMachineScene(Platform::SceneManager& scenes, const std::filesystem::path& machineFile,
                                 const std::filesystem::path& shippedBonus = {});
