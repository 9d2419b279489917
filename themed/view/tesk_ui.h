#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/tween/gradient.h"
#include "platform/tween/tween.h"
#include "engine/panel/base_slot_game_ui.h"
#include "themed/game/tesk.h"

namespace Platform {
class AudioMixer;
class Button;
class CanvasGroup;
class Image;
class SceneObject;
class Slider;
class Text;
}  // namespace Platform

namespace RavvelFramework {
class HitInfo;
class SymbolHolder;
struct BalanceInfo;
}  // namespace RavvelFramework

namespace Corvala::Slot {

class Autoplay;
class TeskBonusGame;
class TeskShop;

// The themed game panel on the engine's base panel: the balance counting up
// and down with money popups, the win read-out, graded win sounds, bursts and
// "N-IN-A-ROW!" banners, level and experience, the free-spin tint and
// announcements, the pay table, background, mute and turbo switches, and the
// machine's sounds. Space, the pad's A, or a click or tap anywhere off the
// buttons presses play whatever has the focus (held, it keeps spinning), and
// Enter the focused button; while something covers the machine (the pay
// table, a shop, the bonus round) it holds the keys, the focus and the clicks. Any of the parts may be
// destroyed before the panel: it then does without them.
class TeskUI : public RavvelFramework::BaseSlotGameUI {
public:
    struct Colors {
        Platform::Gradient freeSpinBG;
        Platform::Gradient freeSpinBGSlot;
    };

    Platform::Weak<Tesk> tesk;
    Platform::Weak<TeskBonusGame> bonusGame;
    // The item shop, which the item shop button opens.
    Platform::Weak<TeskShop> itemShop;
    // Takes the presses of play while it runs.
    Platform::Weak<Autoplay> autoplay;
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
    // Turbo on or off (Tesk::SetTurbo); greyed while off.
    Platform::Weak<Platform::Button> turboButton;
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
    // How long the pointer holds the spin button before it keeps spinning.
    static constexpr float kHoldToSpin = 0.4f;

    // -80 dB at 0 up to 0 dB at 1, the value clamped to 0..1.
    void volumeMaster(float value);
    void volumeBGM(float value);
    void volumeSE(float value);
    static float VolumeDecibels(float value);

    // The balance the money text counts towards.
    int lastBalance() const { return lastBalance_; }

    void PressPlay();
    void ToggleTurbo();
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
    // "ROUND 1" over "NET -20": the round's coins so far, labelled, in the panel's number form.
    void RefreshRoundInfo() override;
    void ToggleFreeSpin(bool enable) override;
    bool SetBet(int index) override;
    // Every line on and the largest bet the balance pays for a round (the
    // smallest when none fits), so MAX BET never sets up a refused spin.
    void MaxBet() override;
    void EnableNextLine() override;
    void DisableCurrentLine() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::AudioMixer& Mixer() const;
    void PlaySound(TeskSound sound) const;
    void ApplyMute(const SavedKey& key);
    void RefreshMuteButtons();
    void RefreshTurboButton();
    // A click of the spin button; the release that ends a held one is none.
    void ClickPlay();
    // Space, the pad's A or the pointer held on the spin button: a new round
    // as soon as the machine is idle again.
    void KeepSpinningWhileHeld();
    // The per-cell win display of one winning cell.
    void ShowCellWin(const RavvelFramework::HitInfo& info, RavvelFramework::SymbolHolder& holder);
    void Announce(const std::string& text);
    // A line's amount at its badge as its display begins, and the winning cells for the record.
    void ShowHitAmount(const RavvelFramework::HitInfo& info);
    // The round's total, once its lines have been shown.
    void ShowRoundTotal();
    // The round's winnings so far, in the read-out too.
    void ShowWin(int amount);
    void TintFreeSpin(bool enable);
    void Select(Platform::Button* button);

    int indexBG_ = 0;
    // What each hit of this round paid, for its line's amount.
    std::vector<std::pair<const RavvelFramework::HitInfo*, int>> hitAmounts_;
    Platform::Weak<Platform::Component> lineAmount_;
    // The total waits for the playback of the round's lines to end.
    int pendingTotal_ = 0;
    std::string pendingAnnounce_;
    Platform::Tween moneyTween_;
    int lastBalance_ = 0;
    // The balance the read-out shows; none before the first is written, so a balance of 0 shows too.
    std::optional<int> _lastBalance;
    // How long the pointer has held the spin button, and whether the hold has spun.
    float pointerHeld_ = 0.f;
    bool pointerHoldSpun_ = false;
    // Where the next reward's coins fly from, when it is known (the level, for a level-up).
    std::optional<glm::vec2> coinsFrom_;
    // On the buttons' channels and the ledger's balance channel.
    Platform::Connections connections_;
};

}  // namespace Corvala::Slot
