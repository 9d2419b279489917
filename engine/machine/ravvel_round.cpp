// The operations of a round: start, play presses, reel starts and stops,
// hit payment and display, playback, bets and forced stops.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/machine/ravvel.h"

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/reels/reel.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol_manager.h"
#include "engine/util/extension.h"
#include "engine/util/util.h"

namespace RavvelFramework {

using SpinMode = SlotMode::SpinMode;

// True means the caller must return at once without touching the ledger or modes.
bool Ravvel::RefusedBeforeInitialize(std::string_view operation) const {
    if (isInitialized_) return false;
    Platform::Log::Write(std::string(operation) +
                         " refused: the machine is not initialised (Initialize or Activate it first)");
    return true;
}

void Ravvel::StartRound() {
    if (RefusedBeforeInitialize("StartRound")) return;
    gameInfo_->OnStartRound();
    // Idle has to be set before SwitchMode, which does nothing in any other state.
    SwitchState(State::Idle);
    SwitchMode();
    symbolManager->OnStartRound();
    lineManager->OnStartRound();
    callbacks.onRoundStart.Raise();
    // A forced spin that an event holds back waits for it in the tick: a press
    // now would cut short the playback the last round has just begun.
    if (currentMode()->forcePlay && !isLocked()) StartSpin(0.f);
}

void Ravvel::Play() {
    if (RefusedBeforeInitialize("Play")) return;
    // The spin's own events hold the machine while the reels start and turn.
    if (CanQuickStop()) {
        QuickStop();
        return;
    }
    // A press cuts a playback short even while an event holds the machine; it cuts only the display.
    // The event in turn hears of the press first (a show of its own may take it).
    if (isLocked()) {
        if (currentEvent_) currentEvent_->Press();
        StopPlaybackResult();
        return;
    }
    if (state_ == State::Idle) {
        StartSpin(0.f);
        return;
    }
    // Only a machine at speed takes the presses below. In AutoStop the timed event stops the
    // reels, so a press does nothing here.
    if (state_ != State::Spinning) return;
    switch (currentMode()->spinMode) {
        case SpinMode::AutoStop:
            break;
        case SpinMode::ManualStopAll:
            StopSpin();
            break;
        case SpinMode::ManualStopOne:
            StopReel();
            break;
        case SpinMode::ManualStartOne:
            // StopReel moves the index on, so StartReel takes the next reel. After the last one
            // StartReel finds nothing left and the spin is already stopping.
            StopReel();
            StartReel();
            break;
    }
}

// A duration of 0 leaves the stop to the mode: a timed one in AutoStop, presses in the others. A
// positive duration adds a timed stop in any mode.
void Ravvel::StartSpin(float duration) {
    if (RefusedBeforeInitialize("StartSpin")) return;
    // A call at the wrong moment is dropped silently, before anything of the last round is
    // touched.
    if (isLocked() || state_ != State::Idle) return;
    if (sequenceResult_) {
        sequenceResult_.Complete(false);
        sequenceResult_ = {};
    }
    SwitchState(State::SpinStarting);
    StopRoutine("StopSpinCoroutine");  // a stop left from the last spin has nothing more to stop
    StopRoutine("QuickStopCoroutine");
    quickStopping_ = false;
    // Fixed for the whole spin, so a later change of spinPace waits for the next one. The floor
    // keeps a pace of 0 or below from giving zero or negative times.
    pace_ = std::max(spinPace, 0.01f);
    const SlotMode& mode = *currentMode();
    if (duration == 0.f && mode.spinMode == SpinMode::AutoStop)
        duration = (mode.autoStopTime + Platform::Rng().Value() * 0.1f) * pace_;
    // With an autoStopTime of 2, a random value of 0.4 and a pace of 0.5, the duration above is (2
    // + 0.04) * 0.5 = 1.02.
    const float stepDelay = debug.fastSpin ? 0.f : mode.spinStartDelay * pace_;
    // Forced, because the state is already SpinStarting and an ordinary switch would be refused.
    if (debug.alwaysMaxLines) lineManager->SwitchAllLines(true, true, true);
    currentReelIndex_ = 0;
    const Platform::Weak<Ravvel> self = this;

    if (mode.spinMode == SpinMode::ManualStartOne) {
        StartReel();
    } else {
        // One event carries all the reel starts in order and, behind them, the change to Spinning.
        Platform::Sequence starts = Platform::MakeSequence();
        for (Reel* reel : reels) Extension::Append(starts, stepDelay, [reel] { reel->Spin(); });
        Extension::Append(starts, ReelAccelerateTime(), [self] {
            if (self) self->OnIntroComplete();
        });
        // The member is a weak pointer: the queue owns the event, and the member only lets
        // QuickStop find it.
        startEvent_ = AddEvent(std::move(starts));
    }
    gameInfo_->OnStartSpin();
    // Cleared even when no timed stop follows, so QuickStop cannot pick up one from an earlier
    // spin.
    stopEvent_.reset();
    if (duration > 0.f)
        stopEvent_ = AddEvent(Util::Sequence(duration, {}, [self] {
            if (self) self->StopSpin();
        }));
}

float Ravvel::ReelAccelerateTime() const { return currentMode()->reelAccelerateTime * pace_; }

// A quick stop only shortens: a mode time of 0.4 at pace 1 becomes 0.15, while 0.1 stays 0.1.
float Ravvel::ReelStopTime() const {
    const float time = currentMode()->reelStopTime * pace_;
    return quickStopping_ ? std::min(time, kQuickStopTime) : time;
}

bool Ravvel::CanQuickStop() const {
    // Initialisation is tested first because there is no mode to ask before it. A second press
    // during a quick stop fails here as well.
    if (!isInitialized_ || quickStopping_ || !currentMode()->quickStop) return false;
    const SpinMode spinMode = currentMode()->spinMode;
    // The other modes use each press for a single reel.
    if (spinMode != SpinMode::AutoStop && spinMode != SpinMode::ManualStopAll) return false;
    // SpinStopping counts too: a staggered stop may still have reels to reach, and a press can cut
    // it short.
    if (state_ != State::SpinStarting && state_ != State::Spinning && state_ != State::SpinStopping) return false;
    return currentReelIndex_ < static_cast<int>(reels.size());
}

// Accepts null, which is what a weak pointer yields when its event has gone.
void Ravvel::DropEvent(const std::shared_ptr<SlotEvent>& e) {
    if (!e) return;
    if (const auto queued = std::find(events_.begin(), events_.end(), e); queued != events_.end()) {
        // Not begun yet, so taking it out of the queue is enough.
        events_.erase(queued);
        return;
    }
    // Running: its sequence ends silently and the tick retires it.
    if (auto* timed = dynamic_cast<EventTweenSequence*>(e.get())) {
        Platform::Sequence sequence = timed->sequence();
        sequence.Kill();
    }
}

void Ravvel::QuickStop() {
    if (!CanQuickStop()) return;
    // Set before any reel is stopped, since ReelStopTime reads it to give the short time.
    quickStopping_ = true;
    // Two stopping routines at once would both advance currentReelIndex_.
    StopRoutine("StopSpinCoroutine");
    DropEvent(stopEvent_.lock());
    // Left alive, the start sequence would later put the state back to Spinning.
    DropEvent(startEvent_.lock());
    stopEvent_.reset();
    startEvent_.reset();
    // Reels the start had not reached begin now, together.
    for (std::size_t i = static_cast<std::size_t>(currentReelIndex_); i < reels.size(); ++i)
        if (!reels[i]->isSpinning) reels[i]->Spin();
    // Set early, though reels still turn: the tick stays in this state until none of them is
    // spinning.
    SwitchState(State::SpinStopping);
    StartRoutine("QuickStopCoroutine", QuickStopCoroutine());
}

Platform::Routine Ravvel::QuickStopCoroutine() {
    // A reel stops once at speed, as a manual stop finds it; none waits
    // longer than a start takes from now.
    float waited = 0.f;
    // The limit covers all reels together, as `waited` is not reset between them. With a limit of
    // 0.3, a first reel that needs 0.2 leaves 0.1 for the rest.
    const float longest = ReelAccelerateTime();
    while (currentReelIndex_ < static_cast<int>(reels.size())) {
        Reel& next = *reels[static_cast<std::size_t>(currentReelIndex_)];
        const float speed = currentMode()->reelMaxSpeed;
        // Holders that are not spinning count as ready, so they cannot hold the reel back.
        const bool atSpeed = std::all_of(next.holders.begin(), next.holders.end(),
                                         [speed](const SymbolHolder* h) { return !h->isSpinning || h->speed >= speed; });
        if (next.isSpinning && !atSpeed && waited < longest) {
            co_await Platform::WaitFrame{};
            waited += Platform::Time().deltaTime();
            continue;
        }
        // There is no wait after this, so reels that are ready together stop in the same frame.
        StopReel();
    }
}

// Starts the reel at currentReelIndex_ without moving the index; StopReel does that. The queued
// event locks the machine, so a press cannot stop the reel before it is at speed.
void Ravvel::StartReel() {
    if (RefusedBeforeInitialize("StartReel")) return;
    if (currentReelIndex_ >= static_cast<int>(reels.size())) return;
    const SlotMode& mode = *currentMode();
    Reel* reel = reels[static_cast<std::size_t>(currentReelIndex_)];
    Platform::Sequence start = Platform::MakeSequence();
    Extension::Append(start, mode.spinStartDelay * pace_, [reel] { reel->Spin(); });
    Extension::Append(start, ReelAccelerateTime(), [self = Platform::Weak<Ravvel>(this)] {
        if (self) self->OnIntroComplete();
    });
    AddEvent(std::move(start));
}

void Ravvel::OnIntroComplete() { SwitchState(State::Spinning); }

// Reels stop strictly from left to right by index. Stopping the last one, index 4 of 5, brings the
// index to 5 and moves the state on.
void Ravvel::StopReel() {
    if (RefusedBeforeInitialize("StopReel")) return;
    if (currentReelIndex_ >= static_cast<int>(reels.size())) return;  // every reel is stopped already
    reels[static_cast<std::size_t>(currentReelIndex_)]->Stop();
    ++currentReelIndex_;
    if (currentReelIndex_ >= static_cast<int>(reels.size())) SwitchState(State::SpinStopping);
}

void Ravvel::StopSpin() {
    if (RefusedBeforeInitialize("StopSpin")) return;
    // Switched before the first reel stops, so a press no longer counts as a manual stop.
    SwitchState(State::SpinStopping);
    StartRoutine("StopSpinCoroutine", StopSpinCoroutine());
}

Platform::Routine Ravvel::StopSpinCoroutine() {
    // Drawn once, so the gaps between reels are equal within a spin: a spinStopDelay of 0.3 and a
    // random value of 0.5 give 0.4 at pace 1.
    const float delay =
        debug.fastSpin ? 0.f : (currentMode()->spinStopDelay + Platform::Rng().Value() * 0.2f) * pace_;
    SkipUnstartedReels();
    while (currentReelIndex_ < static_cast<int>(reels.size())) {
        StopReel();
        // StopReel has already advanced the index, hence the minus one. The reel is taken before
        // the skip below, which may move the index further.
        Reel* stopped = reels[static_cast<std::size_t>(currentReelIndex_ - 1)];
        SkipUnstartedReels();
        while (stopped->isSearchingForSymbol) co_await Platform::WaitFrame{};
        // Done once the last reel is stopped: a wait after it could outlast the
        // round and stop the first reel of the next spin.
        if (currentReelIndex_ >= static_cast<int>(reels.size())) co_return;
        // Without a delay the routine still yields a frame, so two reels never stop in the same
        // one.
        if (delay > 0.f) {
            co_await Platform::WaitSeconds{delay};
        } else {
            co_await Platform::WaitFrame{};
        }
    }
}

void Ravvel::SkipUnstartedReels() {
    // Reels that never started (a timed stop in ManualStartOne) are left as
    // they rest: a stop would move them after the round had read its grid.
    const auto count = static_cast<int>(reels.size());
    // Returning at the end of the list also avoids raising the state change a second time from
    // here.
    if (currentReelIndex_ >= count || reels[static_cast<std::size_t>(currentReelIndex_)]->isSpinning) return;
    while (currentReelIndex_ < count && !reels[static_cast<std::size_t>(currentReelIndex_)]->isSpinning)
        ++currentReelIndex_;
    // The skip itself can reach the end: with reels 0 and 1 of five started, it takes the index
    // from 2 to 5, and StopReel is not called again to change the state.
    if (currentReelIndex_ >= count) SwitchState(State::SpinStopping);
}

void Ravvel::ProcessHit(HitInfo& info) {
    if (RefusedBeforeInitialize("ProcessHit")) return;
    // Stored in the record before anything else, as the payment and the listeners below read it
    // from there.
    info.payout = info.hitSymbol->GetPayAmount(info.hitChains);
    gameInfo_->AddHit();
    switch (info.hitSymbol->payType) {
        case PayType::Normal:
            // For this type the payout multiplies the bet: 20 at a bet of 5 adds 100. For free
            // spins and bonuses it is a count of rounds, and the bet plays no part.
            gameInfo_->AddBalance(info.payout * gameInfo_->bet, &info);
            break;
        case PayType::FreesSpin:
            AddFreeSpin(info.payout);
            break;
        case PayType::Bonus:
            AddBonus(info.payout);
            break;
        // Nothing is credited here; listeners of onHitPaid still receive the payout.
        case PayType::Custom:
            break;
    }
    callbacks.onHitPaid.Raise(info);
    // The queued display keeps the tick from settling the next hit until it has been shown. As a
    // playback, nothing is queued and the wins are shown after the round closes.
    if (!effects.lineHitEffect.displayAsPlayback) AddEvent(DisplayHitEffect(info));
}

Platform::Sequence Ravvel::DisplayHitEffect(HitInfo& info) {
    Platform::Sequence display = Platform::MakeSequence();
    info.sequence = display;
    // The display keeps its record alive; a record made without sharing is the caller's to keep.
    std::shared_ptr<HitInfo> kept = info.weak_from_this().lock();
    HitInfo* record = &info;
    // Announced when the display begins, not when it is built, since a playback builds its
    // displays ahead of showing them.
    display.OnStart([self = Platform::Weak<Ravvel>(this), kept, record] {
        if (self) self->callbacks.onProcessHit.Raise(*record);
    });
    if (SymbolHitEffect* effect = effects.GetHitEffect(info)) {
        // Only the holders in the chain are animated: five holders with hitChains 3 play 0, 1 and
        // 2.
        for (int i = 0; i < static_cast<int>(info.holders.size()) && i < info.hitChains; ++i)
            display.Join(effect->Play(*info.holders[static_cast<std::size_t>(i)], i));
        // A hit without a line, such as a scatter, plays its symbols alone; the line effect is
        // given the symbols' duration.
        if (info.line) display.Join(effects.lineHitEffect.Play(*info.line, effect->duration));
    } else {
        // With no effect to play, a plain step of 1 gives the hit its turn on screen.
        Extension::Append(display, 1.f);
    }
    return display;
}

void Ravvel::StartPlaybackResult() {
    std::vector<std::shared_ptr<HitInfo>> hits;
    for (Line* line : lineManager->lines)
        if (line->hitInfo() && line->hitInfo()->isHit()) hits.push_back(line->hitInfo());
    std::vector<std::shared_ptr<HitInfo>> scatters;
    if (gameInfo_->scatterHitInfos)
        for (const auto& record : *gameInfo_->scatterHitInfos)
            if (!(record->hitSymbol && record->hitSymbol->ignoreThisRound) && record->isHit())
                scatters.push_back(record);
    // The first line hit opens or, with no line hit, the last scatter. Without any win, no
    // sequence is made.
    std::shared_ptr<HitInfo> opening = !hits.empty() ? hits.front() : (!scatters.empty() ? scatters.back() : nullptr);
    if (!opening) return;
    sequenceResult_ = DisplayHitEffect(*opening);
    // A faster spin shows its wins together, in the time of the longest.
    const bool together = pace_ < 1.f;
    auto add = [this, together](HitInfo& record) {
        if (together)
            sequenceResult_.Join(DisplayHitEffect(record));
        else
            sequenceResult_.Append(DisplayHitEffect(record));
    };
    // The opening record is already the base sequence, so it is left out here and below to keep it
    // from showing twice.
    for (const auto& record : hits)
        if (record != opening) add(*record);
    for (const auto& record : scatters)
        if (record != opening) add(*record);
    // Not a machine event, yet it shows this machine's cells: it ends with the machine.
    sequenceResult_.SetTarget(*this);
}

bool Ravvel::isPlayingBack() const {
    // The handle stays set after the playback ends by itself, so its presence alone proves
    // nothing.
    return sequenceResult_ && sequenceResult_.IsActive() && !sequenceResult_.IsComplete();
}

void Ravvel::StopPlaybackResult() {
    if (!sequenceResult_) return;
    sequenceResult_.Complete(false);
    // Cleared so that a repeated call finds nothing to complete.
    sequenceResult_ = {};
}

void Ravvel::updateBalance(int amount) {
    if (RefusedBeforeInitialize("updateBalance")) return;
    // The null record marks a change that no hit caused.
    gameInfo_->AddBalance(amount, nullptr);
}

namespace {

// Owed rounds never go below none nor wrap past the largest count.
int AddOwed(int owed, int amount) {
    // Summed in 64 bits so that the addition cannot overflow before the clamp: 2 owed and -5 gives
    // 0, and the largest int plus 1 stays at the largest int.
    const std::int64_t sum = static_cast<std::int64_t>(owed) + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace

void Ravvel::AddFreeSpin(int amount) {
    if (RefusedBeforeInitialize("AddFreeSpin")) return;
    gameInfo_->freeSpins = AddOwed(gameInfo_->freeSpins, amount);
}

void Ravvel::AddBonus(int amount) {
    if (RefusedBeforeInitialize("AddBonus")) return;
    gameInfo_->bonuses = AddOwed(gameInfo_->bonuses, amount);
}

void Ravvel::SetBet(int amount) {
    if (RefusedBeforeInitialize("SetBet")) return;
    // Hits are multiplied by the bet when they are paid, so a change during a round affects wins
    // not yet settled.
    gameInfo_->bet = amount;
}

void Ravvel::SwitchMode() {
    if (RefusedBeforeInitialize("SwitchMode")) return;
    // Outside Idle the mode stays, because a spin reads its times and stop rules from the current
    // mode throughout.
    if (state_ == State::Idle) modes.SwitchMode(nullptr);
}

void Ravvel::SetManipulation(int rowOffset, std::string_view symbolId) {
    Symbol* symbol = symbolManager->GetSymbol(symbolId);
    // An unknown id leaves earlier requests as they were.
    if (!symbol) return;
    SetManipulation(rowOffset, symbol);
}

void Ravvel::SetManipulation(int rowOffset, Symbol* symbol) {
    for (Reel* reel : reels) reel->SetManipulation(symbol, 0, rowOffset);
}

void Ravvel::SetManipulation(int rowOffset, const std::vector<Symbol*>& symbols) {
    // Paired by position; the surplus on either side is ignored, so two symbols on five reels
    // touch reels 0 and 1 only.
    for (std::size_t i = 0; i < symbols.size() && i < reels.size(); ++i)
        reels[i]->SetManipulation(symbols[i], 0, rowOffset);
}

void Ravvel::SetManipulation(int rowOffset, const std::vector<int>& symbolIndexes) {
    // The null symbol leaves the strip index to name the cell.
    for (std::size_t i = 0; i < symbolIndexes.size() && i < reels.size(); ++i)
        reels[i]->SetManipulation(nullptr, symbolIndexes[i], rowOffset);
}

void Ravvel::SetManipulation(const std::vector<ForcedCell>& cells) {
    // Runs before the cells are checked, so an empty list, or one with every cell refused, still
    // clears the old requests.
    ClearManipulation();
    for (const ForcedCell& cell : cells) {
        if (!GetReelAt(cell.reel) || !cell.symbol) {
            Platform::Log::Write("Forced cell refused: " +
                                 (cell.symbol ? "reel " + std::to_string(cell.reel) + " is outside 0 to " +
                                                    std::to_string(static_cast<int>(reels.size()) - 1)
                                              : "reel " + std::to_string(cell.reel) + " row " +
                                                    std::to_string(cell.row) + " names no symbol"));
            // A refused cell is logged and passed over; the others still apply.
            continue;
        }
        // Added rather than set, so several cells can be asked of one reel.
        reels[static_cast<std::size_t>(cell.reel)]->AddManipulation(cell.symbol, 0, cell.row);
    }
}

void Ravvel::ClearManipulation() {
    for (Reel* reel : reels) reel->ClearManipulation();
}

// Listed row by row, hidden rows left out, whereas GetAllHolders goes reel by reel and leaves none
// out.
std::vector<SymbolHolder*> Ravvel::GetVisibleHolders() const {
    std::vector<SymbolHolder*> visible;
    for (const Row* row : rows)
        if (!row->isHiddenRow()) visible.insert(visible.end(), row->holders.begin(), row->holders.end());
    return visible;
}

std::vector<SymbolHolder*> Ravvel::GetAllHolders() const {
    std::vector<SymbolHolder*> all;
    for (const Reel* reel : reels) all.insert(all.end(), reel->holders.begin(), reel->holders.end());
    return all;
}

// Null for an index outside the list, which is how the forced cells above are checked.
Reel* Ravvel::GetReelAt(int index) const {
    return index >= 0 && index < static_cast<int>(reels.size()) ? reels[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace RavvelFramework
