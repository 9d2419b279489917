#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween.h"
#include "engine/core/slot_context.h"
#include "engine/effects/slot_effect_manager.h"
#include "engine/layout/slot_layouter.h"
#include "engine/ledger/balance_info.h"
#include "engine/ledger/game_info.h"
#include "engine/ledger/slot_mode_manager.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line_info.h"
#include "engine/machine/slot_debug.h"
#include "engine/machine/slot_event.h"
#include "engine/reels/forced_cell.h"
#include "engine/reels/reel_info.h"
#include "engine/util/enum_names.h"
#include "engine/util/hide.h"

namespace RavvelFramework {

class Reel;
class Symbol;
class SymbolHolder;

// The machine controller: owns the machine's collaborators and ledger, runs
// its state machine and event queue in the per-frame tick, and announces
// everything on its channels. Its parts know it only as their SlotContext.
class Ravvel : public SlotContext {
public:
    Ravvel();
    // A copy's collaborators would still point at the machine they came from.
    Ravvel(const Ravvel&) = delete;
    Ravvel& operator=(const Ravvel&) = delete;

    SlotModeManager modes;
    SlotEffectManager effects;
    SlotLayouter layout;
    SlotDebug debug;
    // The share of its mode's times a spin takes (the delays between reels,
    // the time at speed, each reel's start and stop): 1 as the mode says, less
    // for a faster game. Taken as each spin starts; a spin at less than 1 also
    // shows its round's wins together rather than one after another.
    float spinPace = 1.f;
    // The longest a quick stop's reel takes to come to rest.
    static constexpr float kQuickStopTime = 0.15f;

    GameInfo* gameInfo() const override { return gameInfo_.get(); }
    State state() const override { return state_; }
    SlotEvent* currentEvent() const { return currentEvent_.get(); }
    SlotMode* currentMode() const override { return modes.current; }
    bool isLocked() const override { return currentEvent_ != nullptr || !events_.empty(); }
    bool isIdle() const { return !isLocked() && state_ == State::Idle; }
    bool isInitialized() const { return isInitialized_; }
    std::size_t queuedEventCount() const { return events_.size(); }
    // The wins of the last round are being shown as a playback.
    bool isPlayingBack() const;

    // Lifecycle and validation.
    void Initialize();
    void Activate();
    void Deactivate(bool destroy);
    void Validate() override;

    // The event queue; each returns the queued event.
    std::shared_ptr<SlotEvent> AddEvent(std::shared_ptr<SlotEvent> e);
    std::shared_ptr<SlotEvent> AddEvent(Platform::Sequence sequence) override;
    std::shared_ptr<SlotEvent> AddEvent(float duration, std::function<void()> onStart,
                                        std::function<void()> onComplete);
    std::shared_ptr<SlotEvent> AddEvent(std::function<void()> action);
    std::shared_ptr<SlotEvent> AddEvent(const Platform::Tween& tween);

    // The round.
    void StartRound();
    void Play();
    void StartSpin(float duration);
    void StartReel();
    void StopReel();
    void StopSpin();
    // A press would stop the reels at once: the mode has quickStop and some
    // reel is still to be stopped.
    bool CanQuickStop() const;
    // Every reel not yet stopped stops now, each once it is at speed (a reel
    // not started yet starts at once), over at most kQuickStopTime. Where it
    // lands is what a stop at that moment lands: forced cells are searched
    // for as ever, each reel on its own.
    void QuickStop();
    // A reel's start and stop in the spin under way, pace and quick stop applied.
    float ReelAccelerateTime() const override;
    float ReelStopTime() const override;
    void ProcessHit(HitInfo& info) override;
    Platform::Sequence DisplayHitEffect(HitInfo& info);
    void StopPlaybackResult();
    void updateBalance(int amount);
    void AddFreeSpin(int amount) override;
    void AddBonus(int amount) override;
    void SetBet(int amount);
    void SwitchMode();
    void SetManipulation(int rowOffset, std::string_view symbolId);
    void SetManipulation(int rowOffset, Symbol* symbol);
    void SetManipulation(int rowOffset, const std::vector<Symbol*>& symbols);
    void SetManipulation(int rowOffset, const std::vector<int>& symbolIndexes);
    // Every cell for the next stop, in place of all asked before; the cells
    // of one reel land together, or that reel stops freely.
    void SetManipulation(const std::vector<ForcedCell>& cells);
    std::vector<SymbolHolder*> GetVisibleHolders() const override;
    std::vector<SymbolHolder*> GetAllHolders() const;
    Reel* GetReelAt(int index) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // What the parts ask of their machine (SlotContext).
    SlotModeManager& modeManager() override { return modes; }
    std::vector<Symbol*>& StripOf(std::size_t reel) override;
    void RefreshReel(std::size_t reel) override;
    const SkinTemplates* skinTemplates() const override;
    const SlotGeometry& geometry() const override { return layout; }
    SlotEffectManager& effectManager() override { return effects; }
    void PlayLineSwitchEffect(Line& line) override { effects.lineSwitchEffect.Play(line); }
    bool alwaysMaxLines() const override { return debug.alwaysMaxLines; }
    bool skipIntro() const override { return debug.skipIntro; }

    // The ledger and the modes exist from Initialize on: before it, an
    // operation that needs them logs one line naming itself and does nothing.
    bool RefusedBeforeInitialize(std::string_view operation) const;
    void SwitchState(State newState);
    void _Activate();
    void _Deactivate(bool destroy);
    void OnIntroComplete();
    Platform::Routine StopSpinCoroutine();
    Platform::Routine QuickStopCoroutine();
    // Takes a queued event out, or ends a running one without its callbacks.
    void DropEvent(const std::shared_ptr<SlotEvent>& e);
    void SkipUnstartedReels();
    void StartPlaybackResult();
    void ClearManipulation();
    void ProcessHits();

    bool isInitialized_ = false;
    int currentReelIndex_ = 0;
    float pace_ = 1.f;
    bool quickStopping_ = false;
    // The spin's own events: its reel starts and its timed stop.
    std::weak_ptr<SlotEvent> startEvent_, stopEvent_;
    // The running playback of the last results, empty when there is none. It stays outside the
    // event queue, so it does not lock the machine.
    Platform::Sequence sequenceResult_;
    std::deque<std::shared_ptr<SlotEvent>> events_;
    std::unique_ptr<GameInfo> gameInfo_;
    State state_ = State::NotStarted;
    std::shared_ptr<SlotEvent> currentEvent_;
};

}  // namespace RavvelFramework
