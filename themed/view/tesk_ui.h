#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/tween/gradient.h"
#include "platform/tween/tween.h"
#include "engine/panel/base_slot_game_ui.h"
#include "themed/game/tesk.h"

namespace Platform {
class AudioMixer;
class AudioOutput;
class Button;
class CanvasGroup;
class Image;
class SceneManager;
class SceneObject;
class Slider;
class Text;
class Transform;
class World;
}  // namespace Platform

namespace RavvelFramework {
class HitInfo;
class Ravvel;
class SymbolHolder;
struct BalanceInfo;
}  // namespace RavvelFramework

namespace Corvala::Slot {

// The themed game panel on the engine's base panel: the balance counting up
// and down with money popups, the win read-out, graded win sounds, bursts and
// "N-IN-A-ROW!" banners, level and experience, the free-spin tint and
// announcements, the pay table, background and mute switches, and the
// machine's sounds. Space, the pad's A, or a click or tap anywhere off the
// buttons presses play whatever has the focus, and Enter the focused button;
// while something covers the machine (the pay table, a shop, the bonus
// round) it holds the keys, the focus and the clicks. Any of the parts may be
// destroyed before the panel: it then does without them.
class TeskUI : public RavvelFramework::BaseSlotGameUI {
public:
    struct Colors {
        Platform::Gradient freeSpinBG;
        Platform::Gradient freeSpinBGSlot;
    };

    Platform::Weak<Tesk> tesk;
    Colors colors;
    Platform::Weak<Platform::Text> textLevel;
    Platform::Weak<Platform::Text> textExp;
    Platform::Weak<Platform::Image> background;
    Platform::Weak<Platform::Image> highlightFreeSpin;
    Platform::Weak<Platform::Image> backgroundSlot;
    Platform::Weak<Platform::Button> buttonPlay;
    Platform::Weak<Platform::Slider> sliderExp;
    Platform::Weak<Platform::SceneObject> payTable;
    std::vector<Platform::Weak<Platform::SceneObject>> BGs;
    // The runtime's mixer unless the scene gives another.
    Platform::AudioMixer* mixer = nullptr;

    Platform::Weak<Platform::Button> betUpButton;
    Platform::Weak<Platform::Button> betDownButton;
    Platform::Weak<Platform::Button> maxBetButton;
    Platform::Weak<Platform::Button> linesUpButton;
    Platform::Weak<Platform::Button> linesDownButton;
    Platform::Weak<Platform::Button> payTableButton;
    Platform::Weak<Platform::Button> payTableCloseButton;
    Platform::Weak<Platform::Button> backgroundButton;
    Platform::Weak<Platform::Button> lobbyButton;
    Platform::Weak<Platform::Button> musicButton;
    Platform::Weak<Platform::Button> soundButton;
    // Opens the item shop: the shop sleeps until first shown, so its opener is wired here.
    Platform::Weak<Platform::Button> itemShopButton;
    // Switches the panel's buttons off while the pay table page is open.
    Platform::Weak<Platform::CanvasGroup> panelButtons;
    Platform::Weak<Platform::Text> winText;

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
    // How long the money counts for a change without a hit, and for a hit
    // the machine's effects give no display time.
    static constexpr float kMoneyCountTime = 1.f;

    // -80 dB at 0 up to 0 dB at 1, the value clamped to 0..1.
    void volumeMaster(float value);
    void volumeBGM(float value);
    void volumeSE(float value);
    static float VolumeDecibels(float value);

    // The balance the money text counts towards.
    int lastBalance() const { return lastBalance_; }

    void PressPlay();
    // Space or the pad's A: a spin while nothing covers the machine, and
    // then true; false leaves the key to the focused control of the overlay.
    bool TakeSpinKey();
    // An overlay over the machine (its pay table, a shop, whatever is pushed)
    // or the bonus round.
    bool IsCovered() const;
    void RefreshExp();
    void TogglePayTable();
    void OpenItemShop();
    bool payTableOpen() const;
    void SwitchBG();
    int indexBG() const { return indexBG_; }
    // Flips "BGM" or "SFX" in the store and applies it to the mixer.
    void ToggleMute(const SavedKey& key);
    Platform::Tween ShowWinAnimation(const RavvelFramework::HitInfo& info, RavvelFramework::SymbolHolder& holder);
    void OnAddBalance(const RavvelFramework::BalanceInfo& info);

    void Initialize() override;
    void OnActivated() override;
    void OnRoundStart() override;
    void OnReelStart(const RavvelFramework::ReelInfo& info) override;
    void OnReelStop(const RavvelFramework::ReelInfo& info) override;
    void OnProcessHit(RavvelFramework::HitInfo& info) override;
    void OnRoundComplete() override;
    void RefreshMoney() override;
    void ToggleFreeSpin(bool enable) override;
    bool SetBet(int index) override;
    void EnableNextLine() override;
    void DisableCurrentLine() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    Platform::AudioMixer& Mixer() const;
    void PlaySound(TeskSound sound) const;
    void ApplyMute(const SavedKey& key);
    void RefreshMuteButtons();
    // The per-cell win display of one winning cell.
    void ShowCellWin(const RavvelFramework::HitInfo& info, RavvelFramework::SymbolHolder& holder);
    void Announce(const std::string& text);
    // The round's winnings so far, in the read-out too.
    void ShowWin(int amount);
    void TintFreeSpin(bool enable);
    void Select(Platform::Button* button);

    int indexBG_ = 0;
    Platform::Tween moneyTween_;
    int lastBalance_ = 0;
    // The balance the read-out shows; none before the first is written, so a balance of 0 shows too.
    std::optional<int> _lastBalance;
    // On the buttons' channels and the ledger's balance channel.
    Platform::Connections connections_;
};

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
// `shippedBonus` (FindBonusMachine).
TeskUI* BuildMachineScene(Platform::World& world, const std::filesystem::path& machineFile,
                          MachinePictures* pictures = nullptr, const std::filesystem::path& shippedBonus = {});

// Registers the "Machine" scene: the game of `machineFile`. A file that does
// not load ends the game with status 1 (its faults are logged).
void RegisterMachineScene(Platform::SceneManager& scenes, const std::filesystem::path& machineFile,
                          const std::filesystem::path& shippedBonus = {});

// Synthesizes the machine's sounds into `audio` under their names.
void RegisterTeskSounds(Platform::AudioOutput& audio);

}  // namespace Corvala::Slot
