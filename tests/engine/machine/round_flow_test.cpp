/*
 * Drives whole rounds of a small machine frame by frame and checks what must hold across them: the
 * balance adds up, the states come in a fixed order, and no reel stops while the spin is still
 * starting. A Player presses Play at idle and gathers its counts through the machine's callbacks.
 * The last test uses machines that are not yet activated, where calls needing the ledger are
 * refused and must not spoil a later start.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/log.h"
#include "engine/lines/line_manager.h"
#include "fixtures/small_machine.h"

using namespace RavvelFramework;
using TestSupport::SmallMachine;
using TestSupport::SmallMachineJson;

namespace {

// Plays the small machine with a press whenever it is idle.
struct Player {
    SmallMachine small;
    int rounds = 0;
    long long raised = 0;
    // The listeners hold `this`, so a Player has to stay where it was built. `raised` sums signed
    // amounts, charges as well as wins, so the balance should equal the starting 1000 plus
    // `raised`.
    explicit Player(const nlohmann::json& machine = SmallMachineJson()) : small(machine) {
        Ravvel& m = *small.machine;
        m.callbacks.onRoundComplete.AddListener([this] { ++rounds; });
        m.callbacks.onAddBalance.AddListener([this](const BalanceInfo& info) { raised += info.amount; });
    }
    // `count` is compared with the total since construction, not with the rounds of this call. The
    // frame cap ends the loop if the machine gets stuck, so a caller that depends on the rounds
    // must check `rounds` afterwards.
    void PlayRounds(int count, int frameCap = 100000) {
        for (int frame = 0; rounds < count && frame < frameCap; ++frame) {
            if (small.machine->isIdle()) small.machine->Play();
            small.runtime.RunFrame(1.0 / 30.0);
        }
    }
};

TEST(RoundFlow, AutomaticRoundsCompleteAndTheBalanceAddsUp) {
    Player player;
    player.PlayRounds(40);
    ASSERT_EQ(player.rounds, 40);
    EXPECT_EQ(player.small.machine->gameInfo()->balance, 1000 + player.raised);
    EXPECT_EQ(player.small.machine->gameInfo()->roundsCompleted, 40);
}

TEST(RoundFlow, StateSequenceOfOneRound) {
    Player player;
    player.small.Frames(3);
    std::vector<Ravvel::State> states;
    Ravvel& machine = *player.small.machine;
    machine.callbacks.onSlotStateChange.AddListener([&] { states.push_back(machine.state()); });
    player.PlayRounds(1);
    using S = Ravvel::State;
    // SpinStopping stands twice because the callback is raised twice with it: a listener cannot
    // take a raise for a new state.
    EXPECT_EQ(states, (std::vector<S>{S::SpinStarting, S::Spinning, S::SpinStopping, S::SpinStopping, S::Result,
                                      S::NotStarted, S::Idle}));
}

TEST(RoundFlow, ReelsStopOnlyOnceTheSpinIsAtSpeed) {
    // A quick round (no hits, an immediate press) must not let the last
    // spin's stop routine reach into the next spin while its reels start.
    Player player;
    Ravvel& machine = *player.small.machine;
    int early = 0, stops = 0;
    machine.callbacks.onReelStop.AddListener([&](const ReelInfo&) {
        ++stops;
        if (machine.state() == Ravvel::State::SpinStarting) ++early;
    });
    player.PlayRounds(150);
    EXPECT_EQ(early, 0);
    // One stop for a reel in a round. The count also proves that the listener ran, without which
    // `early` would be 0 for no reason.
    EXPECT_EQ(stops, 150 * static_cast<int>(machine.reels.size()));
}

}  // namespace

// A machine that has not been initialised has no ledger yet: an operation
// that needs one refuses with one line naming it, changes nothing, and the
// machine starts normally afterwards.
TEST(RoundFlow, OperationsBeforeInitialiseAreRefused) {
    struct Case {
        const char* name;
        std::function<void(Ravvel&)> call;
    };
    const Case cases[] = {
        {"StartRound", [](Ravvel& m) { m.StartRound(); }},    {"Play", [](Ravvel& m) { m.Play(); }},
        {"StartSpin", [](Ravvel& m) { m.StartSpin(0.f); }},   {"StartReel", [](Ravvel& m) { m.StartReel(); }},
        {"StopReel", [](Ravvel& m) { m.StopReel(); }},        {"StopSpin", [](Ravvel& m) { m.StopSpin(); }},
        {"SwitchMode", [](Ravvel& m) { m.SwitchMode(); }},    {"updateBalance", [](Ravvel& m) { m.updateBalance(50); }},
        {"AddFreeSpin", [](Ravvel& m) { m.AddFreeSpin(3); }}, {"AddBonus", [](Ravvel& m) { m.AddBonus(1); }},
        {"SetBet", [](Ravvel& m) { m.SetBet(5); }},
    };
    auto machine = SmallMachineJson();
    machine["config"]["autoActivate"] = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallMachine small(machine);
        Ravvel& m = *small.machine;
        ASSERT_FALSE(m.isInitialized());
        {
            Platform::Log::Capture log;
            c.call(m);
            small.Frames(3);
            // The capture spans the call and three frames, so a message that comes late counts
            // too.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].find(std::string(c.name) + " refused: the machine is not initialised"),
                      std::string::npos)
                << log.Lines()[0];
        }
        EXPECT_FALSE(m.isInitialized());
        EXPECT_EQ(m.state(), Ravvel::State::NotStarted);
        m.Activate();
        small.Frames(60);
        ASSERT_NE(m.gameInfo(), nullptr);
        // A refused call that left a trace would show up now, for example as a balance of 1050, 3
        // free spins or 1 bonus.
        EXPECT_EQ(m.gameInfo()->balance, 1000);
        EXPECT_EQ(m.gameInfo()->freeSpins, 0);
        EXPECT_EQ(m.gameInfo()->bonuses, 0);
        EXPECT_EQ(m.state(), Ravvel::State::Idle);
    }
}
