/*
 * Plays a machine round by round, standing in for the player. PlayRound repeats two steps, Act and
 * one runtime frame, until a listener on the machine's round-complete channel has stored a report.
 * Act does at most what one frame allows: activate, set the lines, queue the round's start, or
 * plan and make a press. The listeners and Act share the flags that say what has been asked for
 * and what has happened, so no request is repeated while the machine is still answering it. The
 * runner holds the machine weakly, because it may vanish during a frame.
 */
#include "engine/tools/round_runner.h"

#include <cmath>

#include "platform/runtime/runtime.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"

namespace RavvelFramework::Tools {

using State = Ravvel::State;
using SpinMode = SlotMode::SpinMode;

std::string RoundLine(const RoundReport& report) {
    std::string line =
        "round " + std::to_string(report.number) + " " + report.mode + " | " + GridText(report.grid) + " | ";
    if (report.hits.empty()) line += "no hits";
    for (std::size_t i = 0; i < report.hits.size(); ++i) {
        if (i > 0) line += "; ";
        line += report.hits[i];
    }
    return line + " | balance " + std::to_string(report.balance);
}

// The listeners capture `this`, which is why the runner cannot be copied. `connections_` is the
// last member and so the first destroyed: the listeners go before the fields they write.
RoundRunner::RoundRunner(Platform::Runtime& runtime, Ravvel& machine, Options options)
    : runtime_(runtime), machine_(&machine), options_(options), player_(options.playerSeed) {
    // All three modes are set, so the choice still holds when free spins or a bonus take over.
    if (options_.spinMode)
        for (SlotMode* mode : {&machine.modes.defaultMode, &machine.modes.freeSpinMode, &machine.modes.bonusMode})
            mode->spinMode = *options_.spinMode;
    // A machine that activated itself as it woke has nothing more to wait for.
    activated_ = machine.isInitialized();
    Ravvel::Callbacks& c = machine.callbacks;
    connections_.Listen(c.onActivated, [this] { activated_ = true; });
    connections_.Listen(c.onRoundStart, [this] { roundStartQueued_ = false; });
    connections_.Listen(c.onRoundComplete, [this] {
        // Counted before Report, which takes the round's number from this counter.
        ++roundsCompleted_;
        // Read now: the next round may start in this same tick and rewrite the strips.
        completed_ = Report();
    });
}

RoundRunner::~RoundRunner() = default;

// Reads the machine as it stands, so its result is that of the finished round only inside the
// round-complete listener.
RoundReport RoundRunner::Report() const {
    const Ravvel& m = *machine_;
    RoundReport report;
    report.number = roundsCompleted_;
    report.mode = std::string(ModeName(m, m.currentMode()));
    report.grid = VisibleGrid(m);
    for (const Line* line : m.lineManager->lines)
        if (line->hitInfo() && line->hitInfo()->isHit()) report.hits.push_back(HitText(*line->hitInfo()));
    // There may be no scatter records at all. A record whose symbol is ignored this round is left
    // out even if it counts as a hit; one without a symbol is judged by isHit alone.
    if (const auto& scatters = m.gameInfo()->scatterHitInfos)
        for (const auto& record : *scatters)
            if (!(record->hitSymbol && record->hitSymbol->ignoreThisRound) && record->isHit())
                report.hits.push_back(HitText(*record));
    report.balance = m.gameInfo()->balance;
    return report;
}

bool RoundRunner::PressActs() const {
    const Ravvel& m = *machine_;
    if (m.isLocked() || !m.currentMode()) return false;
    const SlotMode& mode = *m.currentMode();
    if (m.state() == State::Idle) return !mode.forcePlay;  // a forced play presses itself
    // While the reels spin, a press has work to do only in the manual modes; in the other states
    // it has none.
    return m.state() == State::Spinning && mode.spinMode != SpinMode::AutoStop;
}

void RoundRunner::SwitchLinesOn() {
    linesSet_ = true;
    LineManager& lines = *machine_->lineManager;
    const int wanted = *options_.activeLines;
    const int count = static_cast<int>(lines.lines.size());
    // From the first up and from the last down, as a player's panel switches them.
    for (int i = 0; i < count && i < wanted; ++i)
        if (!lines.lines[static_cast<std::size_t>(i)]->isLineEnabled()) lines.SwitchLine(i, true, true, true);
    for (int i = count - 1; i >= wanted; --i)
        if (lines.lines[static_cast<std::size_t>(i)]->isLineEnabled()) lines.SwitchLine(i, false, true, true);
}

// Called once before each frame. Each stage waits for the one before it, so a call may end early
// and leave the rest to a later frame.
void RoundRunner::Act() {
    Ravvel& m = *machine_;
    // Activate is called once, but `activated_` is set by the machine's own channel, which may
    // come frames later.
    if (!m.isInitialized() && !activateCalled_) {
        activateCalled_ = true;
        m.Activate();
    }
    if (!activated_) return;
    if (options_.activeLines && !linesSet_) SwitchLinesOn();
    // The flag stays up until onRoundStart, so a machine that remains in NotStarted for some
    // frames does not get a second StartRound.
    if (!m.config.autoStartRound && m.state() == State::NotStarted && !m.isLocked() && !roundStartQueued_) {
        roundStartQueued_ = true;
        Ravvel* machine = &m;
        m.AddEvent(std::function<void()>([machine] { machine->StartRound(); }));
    }
    if (!PressActs()) {
        // A press that is no longer possible loses its planned frame. When it becomes possible
        // again, a new delay is drawn.
        pressAtFrame_.reset();
        return;
    }
    const std::int64_t frame = runtime_.time.frameCount();
    if (!pressAtFrame_) {
        // With the default options the delay is 0.08 to 0.35 s at 60 frames a second. The shortest
        // is 4.8 frames and rounds up to 5; the longest is 21.
        const float delay = player_.Range(options_.minPressDelay, options_.maxPressDelay);
        // Whole frames, not one more for a rounding error in the division.
        pressAtFrame_ = frame + static_cast<std::int64_t>(std::ceil(delay / options_.dt - 1e-9));
    }
    if (frame < *pressAtFrame_) return;
    // Cleared before the press, so the next one draws its own delay.
    pressAtFrame_.reset();
    ++presses_;
    m.Play();
}

// `report` is written only on success and `error` only on failure.
bool RoundRunner::PlayRound(RoundReport& report, std::string& error) {
    completed_.reset();
    const double start = runtime_.time.time();
    const int number = roundsCompleted_ + 1;
    while (!completed_) {
        // Looked up anew on each turn, as the frame just run may have destroyed the machine.
        const Ravvel* m = machine_.Get();
        if (!m) {
            error = "round " + std::to_string(number) + ": the machine is gone";
            return false;
        }
        // Measured on the runtime's clock, so a slow computer does not make a round count as
        // stuck.
        if (runtime_.time.time() - start > options_.maxRoundSeconds) {
            error = "round " + std::to_string(number) + " did not complete within " +
                    std::to_string(static_cast<long long>(options_.maxRoundSeconds)) + " s of game time (state " +
                    std::string(StateName(m->state())) + (m->isLocked() ? ", locked by a machine event" : "") + ")";
            return false;
        }
        // Acting comes first, so the frame that follows already carries out what was asked.
        Act();
        runtime_.RunFrame(options_.dt);
    }
    report = *completed_;
    return true;
}

}  // namespace RavvelFramework::Tools
