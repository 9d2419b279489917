#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/runtime.h"
#include "engine/ledger/game_info.h"
#include "engine/machine/ravvel.h"
#include "themed/game/tesk.h"
#include "themed/save/saved_state.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"
#include "fixtures/round_pace.h"

namespace {

namespace fs = std::filesystem;
constexpr double kDt = 1.0 / 60.0;

// The shipped machine played as a player gets on: each spin a quarter of a
// second after the last round's wins have been shown, free spins and bonus
// rounds as they come. The unlock levels count on at least this pace.
TEST(RoundPace, TheShippedMachineKeepsThePaceTheUnlockLevelsCountOn) {
    Platform::Runtime runtime{11};
    const Corvala::Slot::Progress rich{1000000, 1, 0, 100};
    Corvala::Slot::Save(*runtime.prefs, rich);
    Corvala::Slot::TeskUI* view = Corvala::Slot::BuildMachineScene(
        runtime.world, fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json");
    ASSERT_NE(view, nullptr);
    RavvelFramework::Ravvel& machine = *view->slot;
    const auto ready = [&] { return machine.isIdle() && !machine.isPlayingBack(); };
    long frames = 0;
    const auto run = [&](int count) {
        for (int i = 0; i < count; ++i, ++frames) runtime.RunFrame(kDt);
    };
    for (int i = 0; i < 1200 && !ready(); ++i) run(1);
    ASSERT_TRUE(ready());
    frames = 0;
    const int expBefore = view->tesk->data.exp;
    constexpr int kRounds = 40;
    int rounds = 0;
    long exp = 0;
    int level = view->tesk->data.lv;
    while (rounds < kRounds && frames < 60L * 60 * 30) {
        run(15);
        view->PressPlay();
        const int roundsBefore = machine.gameInfo()->roundsCompleted;
        while (frames < 60L * 60 * 30 && !(machine.gameInfo()->roundsCompleted > roundsBefore && ready())) run(1);
        ++rounds;
        // Points dropped at a level-up are still points the player earned.
        if (view->tesk->data.lv != level) {
            exp += view->tesk->data.expNext / 2;
            level = view->tesk->data.lv;
        }
    }
    ASSERT_EQ(rounds, kRounds);
    exp += view->tesk->data.exp - expBefore;
    const double seconds = static_cast<double>(frames) * kDt / rounds;
    const double perRound = static_cast<double>(exp) / rounds;
    RecordProperty("secondsPerRound", std::to_string(seconds));
    RecordProperty("expPerRound", std::to_string(perRound));
    std::printf("%d rounds: %.2f s and %.1f experience a round\n", rounds, seconds, perRound);
    EXPECT_LE(seconds, RoundPace::kSecondsPerRound);
    EXPECT_GE(perRound, RoundPace::kExpPerRound);
}

}  // namespace
