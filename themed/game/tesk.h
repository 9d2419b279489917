#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "themed/game/round_recorder.h"
#include "themed/popups/banners.h"
#include "themed/save/saved_state.h"
#include "themed/sounds/tesk_sounds.h"

namespace Platform {
class AudioSource;
class CanvasGroup;
class ParticleSystem;
class SceneObject;
class Transform;
class World;
}  // namespace Platform

namespace RavvelFramework {
class HitInfo;
class Ravvel;
class SlotEvent;
struct ReelInfo;
}  // namespace RavvelFramework

namespace Corvala::Slot {

// The level record: level, experience since the last level-up and the
// experience the next level needs, with the balance last seen in the ledger.
using CorvalaSlotData = Progress;

struct CorvalaSlotSetting {
    // A coin game is not played on credit: a spin the balance cannot pay
    // opens the coin shop instead.
    bool allowDebt = false;
};

// The Tesk game on a machine: the theme's shared sounds, particles and
// popups, the player's level and experience, the rule that lets a spin start,
// the hand-over to the bonus round, the level-up reward and the saving of
// progress. One for each machine the theme drives; the panel, the bonus round
// and the item shop reach the assets and the level record through it, and
// hear from it through its channels.
class Tesk : public Platform::Component {
public:
    struct Assets {
        TeskPopups tweens;
        // One source a sound, so a sound keeps its own pitch and can be stopped.
        std::array<Platform::Weak<Platform::AudioSource>, kTeskSoundCount> audio{};
        Platform::Weak<Platform::ParticleSystem> particlePay;
        // The win bursts moved to each winning cell: gold glows and sparkles.
        std::vector<Platform::Weak<Platform::ParticleSystem>> particlePrize;
        Platform::Weak<Platform::ParticleSystem> particleFreeSpin;

        Platform::AudioSource* operator[](TeskSound id) const;
        // A sound started again in the same frame is not layered over itself:
        // four cells of one win chime once, not four times as loud.
        void Play(TeskSound id) const;
        void Stop(TeskSound id) const;

    private:
        mutable std::array<std::int64_t, kTeskSoundCount> startedOnFrame_{};
    };

    static constexpr int kLevelUpReward = 1000;
    // With turbo on, a spin takes this share of its mode's times.
    static constexpr float kTurboPace = 0.35f;
    // Rounds that spin by themselves (free spins) wait, when their mode
    // comes in, for its announcement; before each, for the last round's
    // result to be seen: at least the first time, the wins' playback for up
    // to the second. Turbo waits the third and fourth.
    static constexpr float kForcedAnnounceWait = 2.2f;
    static constexpr float kForcedLeastWait = 0.3f, kForcedMostWait = 1.2f;
    static constexpr float kTurboLeastWait = 0.1f, kTurboMostWait = 0.6f;
    static constexpr float kLevelUpTime = 3.f;
    // Seconds between two tries of a save the store refused.
    static constexpr float kRetryTime = 1.f;

    Platform::Weak<RavvelFramework::Ravvel> slot;
    Assets assets;
    CorvalaSlotData data;
    CorvalaSlotSetting setting;
    // The panel, the bonus round and the item shop sit in rooms above the
    // game: they listen here, so the game needs to know none of them.
    // The level or the experience has changed.
    Platform::Channel<> onLevelRecordChanged;
    // The level has risen to the one given; its reward's event is queued
    // already, so what a listener queues on the machine comes after it.
    Platform::Channel<int> onLevelUp;
    // A bonus round's turn: the bonus round takes the hand-over; with nobody
    // listening, there is no bonus machine and the hand-over ends at once.
    Platform::Channel<RavvelFramework::SlotEvent&> onHandOver;
    // The back key while something covers the machine: whichever of the item
    // shop and the pay table is on top closes.
    Platform::Channel<> onBackWhileCovered;
    // The turbo switch has changed.
    Platform::Channel<> onTurboChanged;
    // A level-up's coins are about to reach the ledger (the panel sends them flying from the level).
    Platform::Channel<> onLevelReward;
    // The opening fade: half waiting, half fading in.
    float transitionTime = 3.f;
    Platform::Weak<Platform::CanvasGroup> cg;
    Platform::Weak<Platform::SceneObject> mold;
    // The game's own machine keeps the player's progress in the store (1000
    // coins on a first run) and leaves for the lobby on the back key; a demo
    // machine does neither.
    bool keepsProgress = false;
    // The machine (skin name) this one plays as: what it owes is saved under
    // that name and resumed when the same machine opens again.
    std::string machine;

    // The spin button: starts a round when the balance pays for it (or debt
    // is allowed), else opens the coin shop with a beep; stops spinning reels
    // where the mode lets the player.
    void Play();
    // Turbo: shorter spins and the wins of a round shown together. The
    // game's own machine keeps the switch in the store ("Turbo").
    bool turbo() const { return turbo_; }
    void SetTurbo(bool on);
    void AddExp(int amount);
    // One level at most: the surplus is dropped, the requirement doubles and
    // 1000 coins come with a "Level Up!" banner as a machine event.
    void CheckLevelUp();

    // Bonus rounds won and not yet played to their end, the one playing included.
    int bonusRoundsOwed() const { return bonusRoundsOwed_; }
    // A bonus round's win: into the ledger at once, kept in the store only
    // with the round's end, so that a round cut off by a kill or by leaving
    // is owed and played again rather than paid twice.
    void AddBonusPay(int amount);
    // The bonus round has ended: it is owed no more.
    void OnBonusRoundPlayed();
    // The lines to open with: those the owed rounds were won at, if any.
    std::optional<int> ResumedLines() const { return resumedLines_; }
    // The player has seen the round's result: the playback reached a bonus
    // hit, or ended, or was cut short.
    bool BonusRoundMayBegin() const;
    // A hand-over's turn has come: the bonus round starts (or, with no bonus
    // machine, is over at once).
    void HandOver(RavvelFramework::SlotEvent& handOver);
    void OnHandOverEnded();

    // Progress in the store: the ledger's balance and the level record, under "game1".
    void Save();
    void Save(const std::string& id);
    void Load();
    void Load(const std::string& id);
    void DeleteSave(const std::string& id);
    // The machine's last rounds and the player's figures, kept with each save.
    const RoundRecorder& recorder() const { return recorder_; }
    RoundRecorder& recorder() { return recorder_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Initialize();
    void OnReelStart(const RavvelFramework::ReelInfo& info);
    void OnProcessHit(RavvelFramework::HitInfo& info);
    void OnHitPaid(RavvelFramework::HitInfo& info);
    // Queues the next owed bonus round's hand-over, one at a time.
    void QueueHandOver();
    // What the machine owes now, or the last seen once the machine is gone.
    OwedRounds Owed();
    void Resume(const OwedRounds& owed);
    void ResumeBonusRounds();
    // Holds a round that spins by itself until the player has seen what came before.
    void HoldForcedSpin(float least);
    void ApplyTurbo();

    // Nothing is saved over the store before it has been read.
    bool loaded_ = false;
    // What this machine last wrote, so the same record is not written twice.
    std::optional<CorvalaSlotData> saved_;
    // A level-up reward announced but not yet in the ledger: saved with it,
    // so a crash before the banner shows does not lose it.
    int rewardOwed_ = 0;
    // A save the store refused, to be tried again.
    bool retrying_ = false;
    float retryIn_ = 0.f;
    int bonusRoundsOwed_ = 0;
    bool handOverQueued_ = false;
    // The hand-over in turn has played its bonus round to the end.
    bool bonusRoundDone_ = false;
    OwedRounds owedSeen_;
    // The playback has reached a bonus hit's display: the bonus round may begin.
    bool bonusShown_ = false;
    // The wins of the bonus round in play, not yet kept in the store.
    int bonusPayUnkept_ = 0;
    std::optional<int> resumedLines_;
    // Owed bonus rounds from the store wait for the machine's activation.
    bool resumingBonus_ = false;
    bool activated_ = false;
    bool turbo_ = false;
    // The wait before the next round that spins by itself, while it is pending.
    std::weak_ptr<RavvelFramework::SlotEvent> forcedWait_;
    RoundRecorder recorder_;
    Platform::Connections connections_;
};

}  // namespace Corvala::Slot
