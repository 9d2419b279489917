#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/channel.h"
#include "platform/input/key.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "engine/ledger/game_info.h"
#include "engine/machine/ravvel.h"
#include "themed/game/tesk.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"

namespace {

namespace fs = std::filesystem;
using Corvala::Slot::Tesk;
using Corvala::Slot::TeskUI;
using RavvelFramework::Ravvel;
using State = Ravvel::State;

const fs::path kMachineFile = fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";
constexpr double kDt = 1.0 / 60.0;
constexpr int kFps = 60;

// The shipped machine's scene, past its intro, with every spin's start and
// rest on record.
struct Game {
    struct Spin {
        std::int64_t start = -1, rest = -1;
        bool freeSpin = false;
        bool wentThroughSpinning = false;
    };
    Platform::Runtime runtime{5};
    TeskUI* view = nullptr;
    std::int64_t frame = 0;
    std::vector<Spin> spins;
    Platform::Connections listening;

    // `turbo`: the store holds the switch before the machine opens.
    explicit Game(const char* turbo = nullptr) {
        if (turbo) runtime.prefs->SetString("Turbo", turbo);
        view = Corvala::Slot::BuildMachineScene(runtime.world, kMachineFile);
        if (!view) return;
        Ravvel& m = machine();
        listening.Listen(m.callbacks.onSlotStateChange, [this, &m] {
            if (m.state() == State::SpinStarting)
                spins.push_back({frame, -1, m.currentMode() == &m.modes.freeSpinMode, false});
            if (m.state() == State::Spinning && !spins.empty()) spins.back().wentThroughSpinning = true;
        });
        listening.Listen(m.callbacks.onRoundInterval, [this] {
            if (!spins.empty() && spins.back().rest < 0) spins.back().rest = frame;
        });
        Frames(2);
        for (int i = 0; i < 600 && !machine().isIdle(); ++i) Frames(1);
    }
    Ravvel& machine() { return *view->slot; }
    Tesk& tesk() { return *view->tesk; }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.RunFrame(kDt);
            ++frame;
        }
    }
    int Rounds() { return machine().gameInfo()->roundsCompleted; }
    glm::vec2 SpinButton() { return Platform::WorldRect(view->buttonPlay->transform()).center(); }
};

// Owed free spins play by themselves: the first once "N FREE SPINS!" has
// shown, each after the last one's result, each from its start to its rest
// within 3 s, ten of them with no press at all.
TEST(MachinePace, TenFreeSpinsPlayWithNoPress) {
    Game game;
    ASSERT_NE(game.view, nullptr);
    ASSERT_TRUE(game.machine().isIdle());
    game.machine().gameInfo()->freeSpins = 10;
    game.machine().SwitchMode();  // as the debug key gives them
    const std::int64_t announced = game.frame;
    for (int i = 0; i < 60 * kFps; ++i) {
        int played = 0;
        for (const Game::Spin& spin : game.spins) played += spin.freeSpin && spin.rest >= 0;
        if (played >= 10) break;
        game.Frames(1);
    }
    std::vector<Game::Spin> free;
    for (const Game::Spin& spin : game.spins)
        if (spin.freeSpin && spin.rest >= 0) free.push_back(spin);
    ASSERT_GE(free.size(), 10u) << "free spins waited for a press";
    EXPECT_GE(free.front().start - announced, static_cast<std::int64_t>(Tesk::kForcedAnnounceWait * kFps) - 1)
        << "the first free spin began over its announcement";
    for (std::size_t i = 0; i < free.size(); ++i) {
        EXPECT_LE(free[i].rest - free[i].start, 3 * kFps) << "free spin " << i << " took over 3 s";
        if (i > 0) {
            EXPECT_GE(free[i].start - free[i - 1].rest, static_cast<std::int64_t>(Tesk::kForcedLeastWait * kFps) - 1)
                << "free spin " << i << " began before the last one's result could be seen";
        }
    }
}

// Nothing spins by itself under an open overlay: the pay table opened
// between two free spins holds the next until it closes.
TEST(MachinePace, FreeSpinsWaitWhileThePayTableIsOpen) {
    Game game;
    ASSERT_NE(game.view, nullptr);
    game.machine().gameInfo()->freeSpins = 5;
    game.machine().SwitchMode();
    for (int i = 0; i < 20 * kFps && (game.spins.empty() || game.spins.back().rest < 0); ++i) game.Frames(1);
    ASSERT_FALSE(game.spins.empty());
    ASSERT_GE(game.spins.back().rest, 0);
    game.view->TogglePayTable();
    ASSERT_TRUE(game.view->payTableOpen());
    const std::size_t begun = game.spins.size();
    game.Frames(5 * kFps);
    EXPECT_EQ(game.spins.size(), begun) << "a free spin began under the pay table";
    game.view->TogglePayTable();
    game.Frames(2 * kFps);
    EXPECT_EQ(game.spins.size(), begun + 1) << "the free spins did not go on once it closed";
}

// The switch is kept in the store: a machine opened with it on spins at the
// turbo's pace, and the button shows it lit; a press switches it off and
// writes so.
TEST(MachinePace, TurboIsKeptInTheStore) {
    struct Case {
        const char* stored;
        bool on;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"ON", true}, Case{"OFF", false}, Case{"on", false}}) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        Game game(c.stored);
        ASSERT_NE(game.view, nullptr);
        EXPECT_EQ(game.tesk().turbo(), c.on);
        EXPECT_FLOAT_EQ(game.machine().spinPace, c.on ? Tesk::kTurboPace : 1.f);
        ASSERT_TRUE(game.view->turboButton);
        const bool lit = game.view->turboButton->targetGraphic->color == glm::vec4(1.f);
        EXPECT_EQ(lit, c.on);
        game.view->turboButton->Click();
        EXPECT_EQ(game.runtime.prefs->GetString("Turbo"), c.on ? "OFF" : "ON");
        EXPECT_EQ(game.tesk().turbo(), !c.on);
        EXPECT_FLOAT_EQ(game.machine().spinPace, c.on ? 1.f : Tesk::kTurboPace);
    }
}

// Space held down keeps spinning: a new round as soon as the machine is idle
// again, and none once it is let go.
TEST(MachinePace, HoldingSpaceKeepsSpinning) {
    Game game;
    ASSERT_NE(game.view, nullptr);
    game.runtime.input.Press(Platform::Key::Space);
    for (int i = 0; i < 20 * kFps && game.Rounds() < 3; ++i) game.Frames(1);
    EXPECT_GE(game.Rounds(), 3);
    // Every round after the first began while the key was down, without a press of its own.
    for (std::size_t i = 1; i < game.spins.size(); ++i) EXPECT_TRUE(game.spins[i].wentThroughSpinning) << i;
    game.runtime.input.Release(Platform::Key::Space);
    game.Frames(1);
    const std::size_t begun = game.spins.size();
    game.Frames(8 * kFps);
    EXPECT_EQ(game.spins.size(), begun) << "a round began after the key was let go";
}

// The pointer held on SPIN keeps spinning too, and letting it go is no press:
// the round under way is not stopped by the release.
TEST(MachinePace, HoldingTheSpinButtonKeepsSpinningAndItsReleaseStopsNothing) {
    Game game;
    ASSERT_NE(game.view, nullptr);
    const glm::vec2 at = game.SpinButton();
    game.runtime.input.PointerDown(at);
    for (int i = 0; i < 20 * kFps && game.spins.size() < 2; ++i) game.Frames(1);
    ASSERT_EQ(game.spins.size(), 2u) << "holding the button did not keep spinning";
    game.runtime.input.PointerUp(at);
    for (int i = 0; i < 10 * kFps && game.spins.back().rest < 0; ++i) game.Frames(1);
    ASSERT_EQ(game.spins.size(), 2u);
    EXPECT_TRUE(game.spins.back().wentThroughSpinning) << "the release stopped the reels";
    // A click after it is a press again.
    for (int i = 0; i < 10 * kFps && !game.machine().isIdle(); ++i) game.Frames(1);
    game.runtime.input.PointerDown(at);
    game.Frames(1);
    game.runtime.input.PointerUp(at);
    game.Frames(2);
    EXPECT_EQ(game.spins.size(), 3u);
}

}  // namespace
