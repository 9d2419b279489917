#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key.h"
#include "engine/machine/ravvel.h"
#include "engine/tools/channel_trace.h"
#include "engine/tools/machine_session.h"
#include "engine/tools/machine_text.h"
#include "engine/tools/round_runner.h"

namespace TeskTest {

// A file of the repository, by its path from the repository's root.
std::filesystem::path RepoFile(std::string_view relative);

// A folder for a test's files, created below TESK_TEST_TMP when the runner sets it.
std::filesystem::path ScratchDir(std::string_view name);

// One machine in a headless runtime with a fixed seed, played at a fixed
// frame step. Every channel raise is recorded as a text line (see
// Tools::ChannelTrace) with its frame. Helpers that wait fail the test once
// their frame cap is reached; they never hang.
class MachineHarness {
public:
    using Ravvel = RavvelFramework::Ravvel;
    using Configure = std::function<void(Ravvel&)>;
    struct Raise {
        std::int64_t frame;
        std::string text;
    };

    explicit MachineHarness(std::uint64_t seed = 1, double dt = 1.0 / 60.0);
    ~MachineHarness();

    // `beforeWake` runs after the build, before the machine activates itself.
    // A machine that does not load fails the test and returns false.
    [[nodiscard]] bool LoadFile(std::string_view repoPath, const Configure& beforeWake = {});
    [[nodiscard]] bool LoadText(std::string_view json, const Configure& beforeWake = {});
    // For many rounds: fast spins, a short stop in every mode, hits shown as one playback.
    static void QuickRounds(Ravvel& machine);

    Ravvel& machine() const { return *session_.machine(); }
    Platform::Runtime& runtime() { return session_.runtime; }
    RavvelFramework::Symbol* Symbol(std::string_view name) const;
    std::int64_t frame() const { return session_.runtime.time.frameCount(); }
    double dt() const { return dt_; }

    // Scripted input, done at the start of the frame numbered `frame` (that
    // many frames after the start), before it runs.
    void PlayAt(std::int64_t frame);
    void PressKeyAt(std::int64_t frame, Platform::Key key);
    void DoAt(std::int64_t frame, std::function<void()> action);

    void RunFrames(int count);
    // Runs frames until `done` holds (checked before each frame).
    bool RunUntil(const std::function<bool()>& done, int maxFrames, std::string_view what);
    bool RunUntilState(Ravvel::State state, int maxFrames = 3600);
    // Until a press would start a spin: Idle and no machine event running or waiting.
    bool RunUntilIdle(int maxFrames = 3600);
    bool RunUntilRoundComplete(int maxFrames = 36000);
    // Plays up to the end of the next round as a player would, pressing
    // play at once whenever a press acts (scripted input waits meanwhile).
    bool AdvanceRound(double maxSeconds = 600.0);
    int roundsCompleted() const { return roundsCompleted_; }

    RavvelFramework::Tools::Grid VisibleGrid() const;
    // Where the reels rest wrongly: a holder off a row line, a row that no
    // holder or the wrong holder is registered on. Empty when all is well.
    std::vector<std::string> RestFaults() const;
    // Where a reel rests on strip entries that do not follow each other (the
    // strip index falls by one per row downward). Empty when all is well.
    std::vector<std::string> StripFaults() const;

    const std::vector<Raise>& raises() const { return raises_; }
    // The recorded lines; onNewSymbolAppear only when asked for.
    std::vector<std::string> Trace(bool withNewSymbolAppear = false) const;
    // The lines from the first `first` on (none when it never came).
    std::vector<std::string> TraceFrom(std::string_view first) const;
    void ClearTrace() { raises_.clear(); }
    // Long runs that do not read the trace may switch recording off.
    void SetTracing(bool on);

private:
    [[nodiscard]] bool Loaded(bool ok);
    void Attach(Ravvel& machine);
    void StartTrace(Ravvel& machine);
    void Step();

    double dt_;
    RavvelFramework::Tools::MachineSession session_;
    std::unique_ptr<RavvelFramework::Tools::ChannelTrace> trace_;
    std::unique_ptr<RavvelFramework::Tools::RoundRunner> runner_;
    std::vector<Raise> raises_;
    std::multimap<std::int64_t, std::function<void()>> actions_;
    int roundsCompleted_ = 0;
};

}  // namespace TeskTest
