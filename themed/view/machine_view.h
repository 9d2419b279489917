#pragma once

#include <filesystem>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "engine/panel/base_slot_game_ui.h"
#include "themed/save/saved_state.h"
#include "themed/sounds/tesk_sounds.h"

namespace Platform {
class AudioOutput;
class AudioSource;
class Button;
class CanvasGroup;
class EventSystem;
class ParticleSystem;
class SceneManager;
class SceneObject;
class Text;
class Transform;
class World;
}  // namespace Platform

namespace RavvelFramework {
class HitInfo;
class Ravvel;
}  // namespace RavvelFramework

namespace Corvala::Slot {

// The game panel of the machine scene on the engine's base panel: the
// spin, bet, line and pay table buttons, the win read-out, the machine's
// sounds and the win bursts. Space, Enter, the pad's A (through the selected
// button), or a click or tap anywhere off the buttons presses play; the pay
// table page, while open, holds the focus and the clicks. Any of the parts
// may be destroyed before the view: it then does without them.
class MachineView : public RavvelFramework::BaseSlotGameUI {
public:
    Platform::Weak<Platform::Button> spinButton;
    Platform::Weak<Platform::Button> betUpButton;
    Platform::Weak<Platform::Button> betDownButton;
    Platform::Weak<Platform::Button> maxBetButton;
    Platform::Weak<Platform::Button> linesUpButton;
    Platform::Weak<Platform::Button> linesDownButton;
    Platform::Weak<Platform::Button> payTableButton;
    Platform::Weak<Platform::Button> payTableCloseButton;
    // Switches the panel's buttons off while the pay table page is open.
    Platform::Weak<Platform::CanvasGroup> panelButtons;
    Platform::Weak<Platform::SceneObject> payTablePage;
    Platform::Weak<Platform::Text> winText;
    Platform::Weak<Platform::AudioSource> music;
    Platform::Weak<Platform::AudioSource> effects;
    // Bursts over each winning cell: gold glows and white sparkles.
    Platform::Weak<Platform::ParticleSystem> winGlows;
    Platform::Weak<Platform::ParticleSystem> winSparkles;

    // A click or tap off the buttons presses play; off where several
    // machines share the screen, each with its own spin button.
    bool playOnAnyClick = true;
    // What the current round has won, for the read-out.
    int roundWin = 0;
    // The bets offered until a machine skin brings its own; the first is
    // the starting bet of a machine opened without one.
    static inline const std::vector<int> kBets{1, 2, 5, 10, 20, 50, 100};
    // The lines the game plays from the start.
    static constexpr int kStartLines = 20;
    // The game's own machine keeps the player's progress in the store: loaded
    // as the panel wakes (1000 coins on a first run), saved after each round,
    // when the scene is left and when the app quits. Off for demo machines.
    bool keepsProgress = false;
    // The level record, and the balance last seen in the ledger.
    Progress progress;

    void PressPlay();
    void OpenPayTable();
    void ClosePayTable();
    bool payTableOpen() const;
    // Gold and sparkles at every cell of a chain, more the longer it is.
    void Celebrate(const RavvelFramework::HitInfo& hit);

    void Initialize() override;
    void OnRoundStart() override;
    void OnReelStart(const RavvelFramework::ReelInfo& info) override;
    void OnReelStop(const RavvelFramework::ReelInfo& info) override;
    void OnProcessHit(RavvelFramework::HitInfo& info) override;
    void OnRoundComplete() override;
    bool SetBet(int index) override;
    void EnableNextLine() override;
    void DisableCurrentLine() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadProgress();
    void SaveProgress();
    void PlaySound(TeskSound sound, float volume = 1.f, float pitch = 1.f);
    // The round's winnings so far, in the read-out too.
    void ShowWin(int amount);
    void Select(Platform::Button* button);

    // Nothing is saved over the store before it has been read.
    bool progressLoaded_ = false;
    // On the buttons' channels and the ledger's balance channel.
    Platform::Connections connections_;
};

// Puts the machine's window at `centre` of `parent`, scaled by `scale`, over
// the reels' backing and under the frame.
void PlaceMachine(Platform::World& world, Platform::Transform& parent, RavvelFramework::Ravvel& machine,
                  glm::vec2 centre, float scale);

// Builds the view and the machine of `machineFile` into the world's active
// scene; null, with the faults logged, when the file does not load.
MachineView* BuildMachineView(Platform::World& world, const std::filesystem::path& machineFile);

// Registers the "Machine" scene: the view of `machineFile`. A file that does
// not load ends the game with status 1 (its faults are logged).
void RegisterMachineScene(Platform::SceneManager& scenes, const std::filesystem::path& machineFile);

// Synthesizes the machine's sounds into `audio` under their names.
void RegisterTeskSounds(Platform::AudioOutput& audio);

}  // namespace Corvala::Slot
