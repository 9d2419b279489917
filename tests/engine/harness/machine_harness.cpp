/*
 * Drives one slot machine frame by frame so that tests can script input, wait for a condition and
 * inspect the result. Loading hooks the harness in before the machine wakes; from then on raised
 * lines gather in `raises_` and finished rounds in `roundsCompleted_`. The frame-counted waits go
 * through `Step`, which runs the due actions and then one runtime frame, while `AdvanceRound`
 * hands the frames to a round runner. The fault checks compare where holders stand with what rows
 * and strips say, and return text instead of failing the test. Whatever reads `machine()` needs a
 * successful load first.
 */
#include "harness/machine_harness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/reels/reel.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol_manager.h"

namespace TeskTest {

using namespace RavvelFramework;

// An absolute `relative` would replace the source root instead of being joined to it, as
// `operator/` of paths does.
std::filesystem::path RepoFile(std::string_view relative) { return std::filesystem::path(TESK_SOURCE_DIR) / relative; }

// An existing folder is kept with its contents, so two calls with one name share files, also
// between runs.
std::filesystem::path ScratchDir(std::string_view name) {
    const char* tmp = std::getenv("TESK_TEST_TMP");
    const auto dir = (tmp ? std::filesystem::path(tmp) : std::filesystem::temp_directory_path()) / name;
    std::filesystem::create_directories(dir);
    return dir;
}

MachineHarness::MachineHarness(std::uint64_t seed, double dt) : dt_(dt), session_(seed) {}

// Members go in reverse order of declaration, so the runner and the trace, both built on the
// machine, are gone before the session that provides it.
MachineHarness::~MachineHarness() = default;

// The round counter has its own listener, apart from the trace, so `RunUntilRoundComplete` still
// works with tracing off. The listener holds `this`, so the harness must stay where it is.
void MachineHarness::Attach(Ravvel& machine) {
    StartTrace(machine);
    machine.callbacks.onRoundComplete.AddListener([this] { ++roundsCompleted_; });
}

void MachineHarness::StartTrace(Ravvel& machine) {
    // The frame number is read when the line arrives, not when the trace is set up.
    trace_ = std::make_unique<Tools::ChannelTrace>(machine, [this](const std::string& line) {
        raises_.push_back({frame(), line});
    });
}

// Switching off keeps the lines recorded so far. Switching on twice leaves the running trace
// alone. Loading starts a trace through `Attach`, so switching off has to come after that, at the
// earliest in `beforeWake`.
void MachineHarness::SetTracing(bool on) {
    if (!on) {
        trace_.reset();
    } else if (!trace_) {
        StartTrace(machine());
    }
}

bool MachineHarness::Loaded(bool ok) {
    if (!ok) {
        std::string why;
        for (const std::string& line : session_.errors) why += "\n  " + line;
        // `ADD_FAILURE` does not end the test, which is why the result is also returned for the
        // caller to stop on.
        ADD_FAILURE() << "the machine did not load:" << why;
    }
    return ok;
}

void MachineHarness::QuickRounds(Ravvel& m) {
    m.debug.fastSpin = true;
    m.effects.lineHitEffect.displayAsPlayback = true;
    // All three modes are set because a round can move the machine from one to another.
    for (RavvelFramework::SlotMode* mode : {&m.modes.defaultMode, &m.modes.freeSpinMode, &m.modes.bonusMode}) {
        mode->autoStopTime = 0.05f;
        mode->reelAccelerateTime = 0.f;
        mode->reelStopTime = 0.2f;
    }
}

bool MachineHarness::LoadFile(std::string_view repoPath, const Configure& beforeWake) {
    return Loaded(session_.LoadFile(RepoFile(repoPath), [&](Ravvel& machine) {
        // Attached before the caller's hook, so raises caused by `beforeWake` are recorded too.
        Attach(machine);
        if (beforeWake) beforeWake(machine);
    }));
}

bool MachineHarness::LoadText(std::string_view json, const Configure& beforeWake) {
    return Loaded(session_.LoadText(json, "inline.json", [&](Ravvel& machine) {
        Attach(machine);
        if (beforeWake) beforeWake(machine);
    }));
}

Symbol* MachineHarness::Symbol(std::string_view name) const {
    // Inside this class plain `Symbol` means this method, so the type needs its full name. An
    // unknown name fails the test and still returns null.
    RavvelFramework::Symbol* symbol = machine().symbolManager->GetSymbol(name);
    if (!symbol) ADD_FAILURE() << "no symbol named " << name;
    return symbol;
}

void MachineHarness::DoAt(std::int64_t at, std::function<void()> action) { actions_.emplace(at, std::move(action)); }

void MachineHarness::PlayAt(std::int64_t at) {
    DoAt(at, [this] { machine().Play(); });
}

void MachineHarness::PressKeyAt(std::int64_t at, Platform::Key key) {
    DoAt(at, [this, key] { runtime().input.Press(key); });
    // The key is down for one frame: pressed before frame 10 runs, say, and released before frame
    // 11.
    DoAt(at + 1, [this, key] { runtime().input.Release(key); });
}

void MachineHarness::Step() {
    // An action may script more actions, so take them one at a time.
    for (auto it = actions_.begin(); it != actions_.end() && it->first <= frame(); it = actions_.begin()) {
        // Moved out and erased before the call, because the action may add to the map. The loop
        // then starts again from the first entry, so an action scripted for the current frame
        // still runs in this step. Actions of the same frame run in the order they were added, and
        // overdue ones run at the next step.
        std::function<void()> action = std::move(it->second);
        actions_.erase(it);
        action();
    }
    runtime().RunFrame(dt_);
}

void MachineHarness::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Step();
}

bool MachineHarness::RunUntil(const std::function<bool()>& done, int maxFrames, std::string_view what) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    // One more look after the last frame: a cap of 2 runs at most two frames but checks three
    // times, and a cap of 0 only checks.
    if (done()) return true;
    ADD_FAILURE() << "still waiting for " << what << " after " << maxFrames << " frames (state "
                  << Tools::StateName(machine().state()) << (machine().isLocked() ? ", locked" : "") << ")";
    return false;
}

bool MachineHarness::RunUntilState(Ravvel::State state, int maxFrames) {
    return RunUntil([this, state] { return machine().state() == state; }, maxFrames,
                    "state " + std::string(Tools::StateName(state)));
}

bool MachineHarness::RunUntilIdle(int maxFrames) {
    return RunUntil([this] { return machine().isIdle(); }, maxFrames, "the machine to be idle");
}

bool MachineHarness::RunUntilRoundComplete(int maxFrames) {
    // Counted from now, so rounds already finished do not end the wait: after 4 rounds it waits
    // for the fifth.
    const int target = roundsCompleted_ + 1;
    return RunUntil([this, target] { return roundsCompleted_ >= target; }, maxFrames, "the round to complete");
}

bool MachineHarness::AdvanceRound(double maxSeconds) {
    Tools::RoundRunner::Options options;
    options.dt = dt_;
    options.maxRoundSeconds = maxSeconds;
    options.minPressDelay = options.maxPressDelay = 0.f;
    // The runner plays its own frames without `Step`, so actions that fall due meanwhile stay in
    // the map until the next `Step`.
    runner_ = std::make_unique<Tools::RoundRunner>(runtime(), machine(), options);
    Tools::RoundReport report;
    std::string error;
    const bool done = runner_->PlayRound(report, error);
    if (!done) ADD_FAILURE() << error;
    return done;
}

Tools::Grid MachineHarness::VisibleGrid() const { return Tools::VisibleGrid(machine()); }

std::vector<std::string> MachineHarness::RestFaults() const {
    const Ravvel& m = machine();
    std::vector<std::string> faults;
    for (const Reel* reel : m.reels) {
        const float s = reel->spacing();
        const std::string name = "reel " + std::to_string(reel->index);
        if (reel->isSpinning) faults.push_back(name + " still spins");
        std::vector<int> seen(m.rows.size(), 0);
        for (const SymbolHolder* holder : reel->holders) {
            // Rows lie one spacing apart downward from y 0: with spacing 2, y -6 is row 3, and y
            // -5 gives 2.5, which is off the rows. The comparison is exact, so even a small
            // leftover offset is reported.
            const float rows = -holder->y() / s;
            if (rows != std::round(rows) || rows < 1.f || rows > static_cast<float>(reel->holders.size())) {
                faults.push_back(name + ": a holder rests at y " + std::to_string(holder->y()) +
                                 ", off the rows 1 to " + std::to_string(reel->holders.size()));
                // Without a whole row number the checks below have nothing to index with.
                continue;
            }
            const auto row = static_cast<std::size_t>(rows);
            if (++seen[row] > 1) faults.push_back(name + ": two holders on row " + std::to_string(row));
            // Position and registration are kept separately; the row's slot for this reel must
            // hold the same holder that stands there.
            if (m.rows[row]->holders[static_cast<std::size_t>(reel->index)] != holder)
                faults.push_back(name + ": row " + std::to_string(row) + " does not know the holder resting on it");
        }
    }
    for (const Row* row : m.rows) {
        // Only visible rows must have every slot filled.
        if (row->isHiddenRow()) continue;
        for (std::size_t r = 0; r < row->holders.size(); ++r)
            if (!row->holders[r])
                faults.push_back("visible row " + std::to_string(row->index) + " has no holder of reel " +
                                 std::to_string(r));
    }
    return faults;
}

std::vector<std::string> MachineHarness::StripFaults() const {
    const Ravvel& m = machine();
    std::vector<std::string> faults;
    for (const Reel* reel : m.reels) {
        const auto r = static_cast<std::size_t>(reel->index);
        const SymbolHolder* above = nullptr;
        for (const Row* row : m.rows) {
            const SymbolHolder* holder = r < row->holders.size() ? row->holders[r] : nullptr;
            // A row remembers the last holder that snapped onto it; only one resting there counts.
            if (!holder || holder->y() != -reel->spacing() * static_cast<float>(row->index)) continue;
            // Going down, entry 7 must be followed by 6. Below entry 0 the expected index is -1,
            // which `GetNormalizedIndex` brings back onto the strip. The first resting holder has
            // nothing above it and is only remembered.
            if (above && holder->symbolIndex != reel->GetNormalizedIndex(above->symbolIndex - 1))
                faults.push_back("reel " + std::to_string(reel->index) + ": row " + std::to_string(row->index) +
                                 " shows strip entry " + std::to_string(holder->symbolIndex) + " below entry " +
                                 std::to_string(above->symbolIndex));
            above = holder;
        }
    }
    return faults;
}

std::vector<std::string> MachineHarness::Trace(bool withNewSymbolAppear) const {
    std::vector<std::string> lines;
    for (const Raise& raise : raises_)
        if (withNewSymbolAppear || raise.text != "onNewSymbolAppear") lines.push_back(raise.text);
    return lines;
}

std::vector<std::string> MachineHarness::TraceFrom(std::string_view first) const {
    std::vector<std::string> lines = Trace();
    // Matches whole lines in the filtered trace, so searching for `onNewSymbolAppear` gives an
    // empty result.
    auto it = std::find(lines.begin(), lines.end(), first);
    return std::vector<std::string>(it, lines.end());
}

}  // namespace TeskTest
