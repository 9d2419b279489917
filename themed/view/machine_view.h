#pragma once

#include <filesystem>

#include "platform/scene/component.h"

namespace Platform {
class AudioOutput;
class SceneManager;
class AudioSource;
class Button;
class ParticleSystem;
class Text;
class World;
}  // namespace Platform

namespace RavvelFramework {
class HitInfo;
class Ravvel;
}  // namespace RavvelFramework

namespace Corvala::Slot {

// A thin working view of a machine on the design canvas: backdrop, the
// reel window, the frame, a spin button and the balance, bet and win
// read-outs, with the machine's sounds. Space, Enter, the pad's A (through
// the selected spin button), or a click or tap anywhere off other buttons
// presses play.
class MachineView : public Platform::Component {
public:
    RavvelFramework::Ravvel* machine = nullptr;
    Platform::Button* spinButton = nullptr;
    Platform::Text* balanceText = nullptr;
    Platform::Text* betText = nullptr;
    Platform::Text* winText = nullptr;
    Platform::AudioSource* music = nullptr;
    Platform::AudioSource* effects = nullptr;
    // Bursts over each winning cell: gold glows and white sparkles.
    Platform::ParticleSystem* winGlows = nullptr;
    Platform::ParticleSystem* winSparkles = nullptr;

    // What the last round won, for the read-out.
    int roundWin = 0;

    void PressPlay();
    // Gold and sparkles at every cell of a chain of `chains`, more the longer it is.
    void Celebrate(const RavvelFramework::HitInfo& hit);

protected:
    void Awake() override;
    void Update() override;
};

// Builds the view and the machine of `machineFile` into the world's active
// scene; null, with the faults logged, when the file does not load.
MachineView* BuildMachineView(Platform::World& world, const std::filesystem::path& machineFile);

// Registers the "Machine" scene: the view of `machineFile`. A file that does
// not load ends the game with status 1 (its faults are logged).
void RegisterMachineScene(Platform::SceneManager& scenes, const std::filesystem::path& machineFile);

// Synthesizes the machine's sounds into `audio` under their names.
void RegisterTeskSounds(Platform::AudioOutput& audio);

}  // namespace Corvala::Slot
