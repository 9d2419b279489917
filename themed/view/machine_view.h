#pragma once

#include <filesystem>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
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
// presses play. Any of the parts may be destroyed before the view: it then
// does without them.
class MachineView : public Platform::Component {
public:
    Platform::Weak<RavvelFramework::Ravvel> machine;
    Platform::Weak<Platform::Button> spinButton;
    Platform::Weak<Platform::Text> balanceText;
    Platform::Weak<Platform::Text> betText;
    Platform::Weak<Platform::Text> winText;
    Platform::Weak<Platform::AudioSource> music;
    Platform::Weak<Platform::AudioSource> effects;
    // Bursts over each winning cell: gold glows and white sparkles.
    Platform::Weak<Platform::ParticleSystem> winGlows;
    Platform::Weak<Platform::ParticleSystem> winSparkles;

    // What the last round won, for the read-out.
    int roundWin = 0;

    void PressPlay();
    // Gold and sparkles at every cell of a chain of `chains`, more the longer it is.
    void Celebrate(const RavvelFramework::HitInfo& hit);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // On the machine's channels and the spin button's.
    Platform::Connections connections_;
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
