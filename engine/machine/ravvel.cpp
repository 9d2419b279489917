/*
 * Drives a slot machine frame by frame, from activation through its rounds to its removal. Each
 * tick serves the event queue first and looks at the state only when no event is running or
 * waiting, so a queued event holds the round where it is. The spin operations set the states that
 * the tick waits on; the tick itself takes a stopped spin to its result, settles the hits and
 * closes the round. Initialisation makes the ledger before it validates the parts and starts the
 * modes.
 */
#include "engine/machine/ravvel.h"

#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "engine/layout/skin_manager.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/reels/reel.h"
#include "engine/reels/row.h"
#include "engine/symbols/symbol_manager.h"
#include "engine/util/util.h"

namespace RavvelFramework {

// The parts keep a pointer to this very object, which is why the class cannot be copied.
Ravvel::Ravvel() {
    modes.slot = this;
    effects.slot = this;
    layout.slot = this;
    debug.slot = this;
}

void Ravvel::Awake() {
    if (config.autoActivate) Activate();
}

// The state is stored before the channel is raised, so listeners read the new one. Setting the
// same state again raises the channel again.
void Ravvel::SwitchState(State newState) {
    state_ = newState;
    callbacks.onSlotStateChange.Raise();
}

void Ravvel::Update() {
    if (currentEvent_) {
        currentEvent_->Update();
        if (!currentEvent_->isDeactivated) return;
        currentEvent_.reset();
    }
    // A finished event gives way to the next in the same tick, but the new one gets its first
    // Update a tick later.
    if (!events_.empty()) {
        currentEvent_ = events_.front();
        events_.pop_front();
        currentEvent_->Activate();
        return;
    }
    switch (state_) {
        case State::Idle:
            // Catches the forced spin that StartRound left waiting because an event held the
            // machine.
            if (currentMode()->forcePlay) StartSpin(0.f);
            debug.OnUpdate();
            break;
        case State::SpinStopping:
            for (const Reel* reel : reels)
                if (reel->isSpinning) return;
            // Raised while the state is still SpinStopping; an event queued by a listener runs
            // before the hits are settled.
            callbacks.onRoundInterval.Raise();
            SwitchState(State::Result);
            break;
        case State::Result:
            ProcessHits();
            break;
        case State::NotStarted:
        case State::SpinStarting:
        case State::Spinning:
            break;
    }
}

// At most one record is settled per call. Its display, if queued, holds the machine, and a later
// tick searches again from the first line. A record must therefore answer false once settled, or
// the round would never end.
void Ravvel::ProcessHits() {
    for (Line* line : lineManager->lines) {
        // Hold the record: paying may end the round's use of it.
        const std::shared_ptr<HitInfo> record = line->hitInfo();
        if (record && record->ProcessHitCheck()) return;
    }
    if (gameInfo_->scatterHitInfos) {
        // A copy, so the records outlive any change that paying makes to the ledger's list.
        const auto scatters = *gameInfo_->scatterHitInfos;
        for (const std::shared_ptr<HitInfo>& record : scatters) {
            if (record->hitSymbol && record->hitSymbol->ignoreThisRound) continue;
            if (record->ProcessHitCheck()) return;
        }
    }
    gameInfo_->OnRoundComplete();
    ClearManipulation();
    // The round is closed before listeners hear of it, so one of them may start the next.
    SwitchState(State::NotStarted);
    callbacks.onRoundComplete.Raise();
    if (effects.lineHitEffect.displayAsPlayback) StartPlaybackResult();
    if (config.autoStartRound) StartRound();
}

void Ravvel::Initialize() {
    if (isInitialized_) return;
    // Set at once, so a second call returns before it could replace the ledger.
    isInitialized_ = true;
    gameInfo_ = std::make_unique<GameInfo>(this);
    if (!config.advanced.skipStartupValidation) Validate();
    modes.Initialize();
    layout.SetActiveLayout(false);
    // Forced, so events already queued cannot refuse it. Where firstLineAlwaysActive is set, this
    // same call turns the first line on.
    lineManager->SwitchAllLines(false, true, true);
}

void Ravvel::Activate() {
    Initialize();
    Platform::Time().SetTimeScale(1.f);
    gameObject().SetActive(true);
    // The rest of the activation waits for the transition; the weak handle covers a machine
    // destroyed meanwhile.
    effects.transitionIn.Play(*this, false, [self = Platform::Weak<Ravvel>(this)] {
        if (self) self->_Activate();
    }).SetTarget(*this);
}

void Ravvel::_Activate() {
    if (!debug.skipIntro) effects.introAnimation.Play(*this);
    if (state_ == State::NotStarted && config.autoStartRound)
        AddEvent(Util::Sequence(0.f, [self = Platform::Weak<Ravvel>(this)] {
            if (self) self->StartRound();
        }));
    callbacks.onActivated.Raise();
}

void Ravvel::Deactivate(bool destroy) {
    effects.transitionOut.Play(*this, true, [self = Platform::Weak<Ravvel>(this), destroy] {
        if (self) self->_Deactivate(destroy);
    }).SetTarget(*this);
}

void Ravvel::OnDestroy() {
    // What still runs for this machine must not reach it, nor its cells, once it is gone.
    if (sequenceResult_) sequenceResult_.Kill();
    sequenceResult_ = {};
}

void Ravvel::_Deactivate(bool destroy) {
    // Raised first, while listeners can still read the machine.
    callbacks.onDeactivated.Raise();
    if (destroy) {
        world().Destroy(gameObject());
    } else {
        gameObject().SetActive(false);
    }
}

void Ravvel::Validate() {
    symbolManager->Validate(this);
    lineManager->Validate(this);
    reels = layoutReel ? layoutReel->gameObject().GetComponentsInChildren<Reel>(false) : std::vector<Reel*>{};
    // Hidden rows are switched off once the machine runs, yet they are still
    // rows: row indexes count them, so a later validation must keep them.
    rows = layoutRow ? layoutRow->gameObject().GetComponentsInChildren<Row>(true) : std::vector<Row*>{};
    for (Reel* reel : reels) reel->Validate(this);
}

// Gives the reel's own list, not a copy; the index is not checked.
std::vector<Symbol*>& Ravvel::StripOf(std::size_t reel) { return reels[reel]->symbols; }

void Ravvel::RefreshReel(std::size_t reel) { reels[reel]->RefreshHolders(); }

const SkinTemplates* Ravvel::skinTemplates() const { return skin; }

// Returns the event it was given, so a caller can find and drop it later.
std::shared_ptr<SlotEvent> Ravvel::AddEvent(std::shared_ptr<SlotEvent> e) {
    events_.push_back(e);
    return e;
}

std::shared_ptr<SlotEvent> Ravvel::AddEvent(Platform::Sequence sequence) {
    // The tween manager runs it: it must end with the machine, whose reels its callbacks reach.
    sequence.SetTarget(*this);
    return AddEvent(std::make_shared<EventTweenSequence>(std::move(sequence)));
}

std::shared_ptr<SlotEvent> Ravvel::AddEvent(float duration, std::function<void()> onStart,
                                            std::function<void()> onComplete) {
    return AddEvent(Util::Sequence(duration, std::move(onStart), std::move(onComplete)));
}

std::shared_ptr<SlotEvent> Ravvel::AddEvent(std::function<void()> action) {
    return AddEvent(Util::Sequence(0.f, std::move(action)));
}

std::shared_ptr<SlotEvent> Ravvel::AddEvent(const Platform::Tween& tween) {
    Platform::Sequence sequence = Platform::MakeSequence();
    sequence.Join(tween);
    return AddEvent(std::move(sequence));
}

}  // namespace RavvelFramework
