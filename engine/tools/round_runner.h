#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/core/random.h"
#include "engine/core/slot_mode.h"
#include "engine/tools/machine_text.h"

namespace Platform {
class Runtime;
}

namespace RavvelFramework {
class Ravvel;
}

namespace RavvelFramework::Tools {

// What one completed round showed and paid.
struct RoundReport {
    int number = 0;
    std::string mode;
    Grid grid;
    // HitText of every paid hit, lines in line order, then scatters.
    std::vector<std::string> hits;
    int balance = 0;
};

// "round 3 default | A B C / D E F | line 0 A x3 pays 5 Normal; scatter S x3 pays 5 FreesSpin | balance 990",
// with "no hits" when nothing paid.
std::string RoundLine(const RoundReport& report);

// Plays a machine's rounds through its own controller at a fixed frame
// step, pressing play as a player would: when the machine is idle, and in
// the manual spin modes again while it spins, each press only when the
// machine is not locked and in the state where the press acts, a few frames
// after it became possible. A machine that does not start its rounds by
// itself gets Activate and a queued StartRound, as the bonus round does.
class RoundRunner {
public:
    struct Options {
        double dt = 1.0 / 60.0;
        // Replaces the spin mode of every mode of the machine.
        std::optional<SlotMode::SpinMode> spinMode;
        // Lines to switch on before the first spin; none leaves them as they are.
        std::optional<int> activeLines;
        // A round that takes longer in game time is stuck.
        double maxRoundSeconds = 600.0;
        // Seeds the player's reaction times, apart from the game's numbers.
        std::uint64_t playerSeed = 0;
        // A press comes this many seconds after it became possible (uniform).
        float minPressDelay = 0.08f;
        float maxPressDelay = 0.35f;
    };

    RoundRunner(Platform::Runtime& runtime, Ravvel& machine, Options options);
    ~RoundRunner();
    RoundRunner(const RoundRunner&) = delete;
    RoundRunner& operator=(const RoundRunner&) = delete;

    // Runs frames until the next round completes. False, with `error`, when
    // it does not complete within maxRoundSeconds of game time.
    bool PlayRound(RoundReport& report, std::string& error);

    int pressesMade() const { return presses_; }

private:
    void Act();
    bool PressActs() const;
    void SwitchLinesOn();
    RoundReport Report() const;

    Platform::Runtime& runtime_;
    Platform::Weak<Ravvel> machine_;
    Options options_;
    Platform::Random player_;
    bool activated_ = false;
    bool activateCalled_ = false;
    bool linesSet_ = false;
    bool roundStartQueued_ = false;
    std::optional<std::int64_t> pressAtFrame_;
    std::optional<RoundReport> completed_;
    int roundsCompleted_ = 0;
    int presses_ = 0;
    Platform::Connections connections_;
};

}  // namespace RavvelFramework::Tools
