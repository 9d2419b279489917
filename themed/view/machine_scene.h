#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/lifetime.h"

namespace Platform {
class AudioOutput;
class Image;
class SceneManager;
class Transform;
class World;
}  // namespace Platform

namespace RavvelFramework {
class Ravvel;
}  // namespace RavvelFramework

// The machine scene: the machine, its Tesk game, the panel, the pay table,
// the item shop and the bonus round, built into a world.
namespace Corvala::Slot {

class TeskUI;

// Puts the machine's window at `centre` of `parent`, scaled by `scale`, over
// the reels' backing and under the frame; returns the backing.
Platform::Image& PlaceMachine(Platform::World& world, Platform::Transform& parent, RavvelFramework::Ravvel& machine,
                              glm::vec2 centre, float scale);

// The pictures of the machine scene that a machine skin repaints besides the
// machine's own (symbols, reels, border, line badges) and the panel's.
struct MachinePictures {
    Platform::Weak<Platform::Image> levelLogo;
    // The first of the panel's BGs, shown at start.
    Platform::Weak<Platform::Image> mainBackground;
    Platform::Weak<Platform::Image> reelBacking;
    Platform::Weak<Platform::Image> freeSpinBadge;
    // Each pay table item's picture, by its symbol's name.
    std::map<std::string, Platform::Weak<Platform::Image>, std::less<>> payTable;
};

// Builds the game of `machineFile` into the world's active scene: the machine,
// named "Ravvel for Tesk", its Tesk game and panel, and tells `pictures` where
// its repaintable pictures are. Null, with the faults logged, when the file
// does not load. Its bonus round plays bonus.json beside the file, else
// `shippedBonus` (FindBonusMachine). The panel offers `bets` (a machine skin's),
// else TeskUI::kBets, and a fresh ledger starts at the first of them.
TeskUI* BuildMachineScene(Platform::World& world, const std::filesystem::path& machineFile,
                          MachinePictures* pictures = nullptr, const std::filesystem::path& shippedBonus = {},
                          const std::vector<int>& bets = {});

// Registers the "Machine" scene: the game of `machineFile`. A file that does
// not load ends the game with status 1 (its faults are logged).
void RegisterMachineScene(Platform::SceneManager& scenes, const std::filesystem::path& machineFile,
                          const std::filesystem::path& shippedBonus = {});

// Synthesizes the machine's sounds into `audio` under their names.
void RegisterTeskSounds(Platform::AudioOutput& audio);

}  // namespace Corvala::Slot
