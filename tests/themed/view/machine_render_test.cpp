#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "platform/input/input_script.h"
#include "platform/runtime/runtime.h"
#include "engine/lines/hit_info.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol_manager.h"
#include "platform/scene/ui_rect.h"
#include "themed/save/saved_state.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"
#include "fixtures/render_support.h"

namespace {

namespace fs = std::filesystem;
using namespace RenderSupport;

const fs::path kMachineFile = fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";

// The holder of `reel` nearest the middle of the machine's window.
RavvelFramework::SymbolHolder* MiddleHolder(const RavvelFramework::Ravvel& machine, const RavvelFramework::Reel& reel) {
    const glm::vec2 middle = Platform::WorldRect(*machine.mainScreen).center();
    RavvelFramework::SymbolHolder* best = nullptr;
    float nearest = 1e9f;
    for (RavvelFramework::SymbolHolder* holder : reel.holders) {
        const float d = std::abs(Platform::WorldRect(holder->transform()).center().y - middle.y);
        if (d < nearest) nearest = d, best = holder;
    }
    return best;
}

// The shipped machine's intro is over by then and takes presses again.
constexpr std::int64_t kAfterIntro = 170;
// A round pressed then shows its first line's win (the middle row, line 1) this many
// frames later, between the reels' stop and the next line's display.
constexpr std::int64_t kWinShown = 310;
// Frames after the intro until the first free spin is under way, and until
// the level-up banner of the first round is at its height.
constexpr std::int64_t kFreeSpinsShown = 420;
constexpr std::int64_t kLevelUpShown = 200;

// Once the intro is over, celebrates a five-in-a-row win across the middle row.
struct CelebrateOnce : Platform::Component {
    Corvala::Slot::TeskUI* view = nullptr;
    int frames = 0;
    // Each cell's display reads the hit when it starts.
    RavvelFramework::HitInfo hit;
    void Update() override {
        if (++frames != kAfterIntro || !view) return;
        hit.hitSymbol = view->slot->symbolManager->symbols.front();
        hit.hitChains = 5;
        for (RavvelFramework::Reel* reel : view->slot->reels)
            hit.hitHolders.push_back(MiddleHolder(*view->slot, *reel));
        for (RavvelFramework::SymbolHolder* holder : hit.hitHolders) view->ShowWinAnimation(hit, *holder);
    }
};

// Renders the machine scene headless at 960 x 540 and saves frame `frames`;
// with `celebrate`, a win across the middle row is celebrated after the intro.
// With `force`, the first round lands that symbol on every reel's middle row.
fs::path Render(const std::string& name, std::int64_t frames, const std::string& script, std::uint64_t seed = 5,
                bool celebrate = false, const std::string& force = {},
                const std::function<void(Platform::Runtime&)>& setup = {},
                const std::function<void(Corvala::Slot::TeskUI&)>& adjust = {}) {
    Platform::Runtime runtime(seed);
    if (setup) setup(runtime);
    runtime.scenes.Register("Machine", [celebrate, force, adjust](Platform::Scene& scene) {
        Corvala::Slot::TeskUI* view = Corvala::Slot::BuildMachineScene(scene.world(), kMachineFile);
        if (adjust && view) adjust(*view);
        if (celebrate && view) view->gameObject().AddComponent<CelebrateOnce>()->view = view;
        if (!force.empty() && view) view->slot->SetManipulation(1, force);
    });
    runtime.scenes.Load("Machine");
    if (!script.empty()) {
        std::string error;
        auto parsed = Platform::InputScript::Parse(script, "test", error);
        EXPECT_TRUE(parsed) << error;
        if (parsed) runtime.SetInputScript(std::make_shared<Platform::InputScript>(std::move(*parsed)));
    }
    return RenderHeadless(runtime, name, frames);
}

// The reel window of the 960 x 540 picture: the machine is centred at canvas
// (900, 600), 1005 x 615 canvas units (scale 1.25 of 804 x 492), padded by 15.
constexpr float kScale = 0.5f;
constexpr float kLeft = (900.f - 1005.f / 2.f + 15.f) * kScale, kTop = (1080.f - 600.f - 615.f / 2.f + 15.f) * kScale;
constexpr float kCell = 156.f * 1.25f * kScale;

TEST(MachineRender, EveryVisibleCellShowsASymbolAfterARound) {
    const Picture shot(Render("stopped.png", kAfterIntro + 400, "150 key Space\n"));
    ASSERT_NE(shot.surface, nullptr);
    ASSERT_EQ(shot.width(), 960);
    for (int reel = 0; reel < 5; ++reel)
        for (int row = 0; row < 3; ++row) {
            const int x = static_cast<int>(kLeft + kCell * reel), y = static_cast<int>(kTop + kCell * row);
            const int inset = static_cast<int>(kCell * 0.2f);
            EXPECT_GT(shot.Spread(x + inset, y + inset, x + static_cast<int>(kCell) - inset,
                                  y + static_cast<int>(kCell) - inset),
                      12.f)
                << "reel " << reel << " row " << row;
        }
    // Between two rows lies the reel's plain backing: symbols rest on rows, not across them.
    for (int reel = 0; reel < 5; ++reel) {
        const int x = static_cast<int>(kLeft + kCell * (reel + 0.5f)), y = static_cast<int>(kTop + kCell);
        EXPECT_LT(shot.Spread(x - 20, y - 2, x + 20, y + 2), 12.f) << "reel " << reel;
    }
}

TEST(MachineRender, SameArgumentsSamePictureAndSpinningReelsMove) {
    const std::string first = Bytes(Render("a.png", kAfterIntro + 30, "160 key Space\n"));
    const std::string again = Bytes(Render("b.png", kAfterIntro + 30, "160 key Space\n"));
    const std::string idle = Bytes(Render("c.png", kAfterIntro + 30, ""));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    EXPECT_NE(first, idle);
}

TEST(MachineRender, AWinBurstsGoldOverItsCellsAndFades) {
    const Picture plain(Render("plain.png", kAfterIntro + 17, ""));
    const Picture burst(Render("burst.png", kAfterIntro + 17, "", 5, true));
    const Picture after(Render("after.png", kAfterIntro + 197, "", 5, true));
    ASSERT_TRUE(plain.surface && burst.surface && after.surface);
    // The middle row's cells, on the 960 x 540 picture.
    for (int reel = 0; reel < 5; ++reel) {
        const int x = static_cast<int>(kLeft + kCell * (reel + 0.5f)), y = static_cast<int>(kTop + kCell * 1.5f);
        float gained = 0.f, left = 0.f;
        for (int dy = -30; dy <= 30; dy += 3)
            for (int dx = -30; dx <= 30; dx += 3) {
                const glm::vec3 p = plain.At(x + dx, y + dy);
                gained += glm::length(burst.At(x + dx, y + dy) - p);
                left += glm::length(after.At(x + dx, y + dy) - p);
            }
        EXPECT_GT(gained, 2000.f) << "reel " << reel;
        EXPECT_LT(left, gained * 0.05f) << "reel " << reel;
    }
}

// Five Bells across the middle row, the first payline: mid-display a trail
// in the line's colour crosses the gaps between the reels, and is gone after.
TEST(MachineRender, AFiveSymbolWinDrawsItsTrailAlongThePayline) {
    const std::string press = std::to_string(kAfterIntro) + " key Space\n";
    // The "5-IN-A-ROW!" banner covers the middle row at that moment: it is left out.
    const auto noBanner = [](Corvala::Slot::TeskUI& ui) {
        ui.tesk->assets.tweens.banners[static_cast<std::size_t>(Corvala::Slot::TeskBanner::Win)] = {};
    };
    const Picture during(Render("five_win.png", kAfterIntro + kWinShown, press, 5, false, "Bell", {}, noBanner));
    const Picture after(Render("five_after.png", kAfterIntro + kWinShown + 90, press, 5, false, "Bell", {}, noBanner));
    ASSERT_TRUE(during.surface && after.surface);
    for (int gap = 1; gap < 5; ++gap) {
        const int x = static_cast<int>(kLeft + kCell * static_cast<float>(gap)),
                  y = static_cast<int>(kTop + kCell * 1.5f);
        EXPECT_GT(glm::length(during.At(x, y) - after.At(x, y)), 0.25f) << "gap " << gap;
    }
}

// Five free-spin symbols in the first round: the next rounds are free spins,
// announced, counted beside the reels and washed in cool light.
TEST(MachineRender, FreeSpinsAreAnnouncedCountedAndTinted) {
    const std::string presses = std::to_string(kAfterIntro) + " key Space\n";
    const Picture plain(Render("free_plain.png", kAfterIntro + kFreeSpinsShown, ""));
    const Picture free(Render("free_spins.png", kAfterIntro + kFreeSpinsShown, presses, 5, false, "FreeSpin"));
    ASSERT_TRUE(plain.surface && free.surface);
    // The reels' pale backing between two rows turns blue.
    const glm::vec3 before = plain.At(static_cast<int>(kLeft + kCell * 0.5f), static_cast<int>(kTop + kCell));
    const glm::vec3 after = free.At(static_cast<int>(kLeft + kCell * 0.5f), static_cast<int>(kTop + kCell));
    EXPECT_GT(after.b - after.r, before.b - before.r + 0.08f);
}

// A round that reaches the requirement shows "Level Up!" in the band over the reels.
TEST(MachineRender, ALevelUpShowsItsBanner) {
    const std::string press = std::to_string(kAfterIntro) + " key Space\n";
    const auto nearlyThere = [](Platform::Runtime& runtime) {
        Corvala::Slot::Save(*runtime.prefs, {5000, 1, 95, 100});
    };
    const Picture plain(Render("level_plain.png", kAfterIntro + kLevelUpShown, press));
    const Picture up(Render("level_up.png", kAfterIntro + kLevelUpShown, press, 5, false, {}, nearlyThere));
    ASSERT_TRUE(plain.surface && up.surface);
    EXPECT_GT(glm::length(up.At(450, 42) - plain.At(450, 42)), 0.25f);
}

// Five bonus symbols hand over to the bonus machine: its dark window over the
// main machine's pale reels while it spins, then its total on a plate.
TEST(MachineRender, TheBonusRoundPlaysOverTheMachineAndShowsItsTotal) {
    const std::string press = std::to_string(kAfterIntro) + " key Space\n";
    const Picture plain(Render("bonus_plain.png", kAfterIntro + 410, press));
    const Picture spinning(Render("bonus_spinning.png", kAfterIntro + 410, press, 5, false, "Bonus"));
    const Picture total(Render("bonus_total.png", kAfterIntro + 760, press, 5, false, "Bonus"));
    ASSERT_TRUE(plain.surface && spinning.surface && total.surface);
    const auto luminance = [](glm::vec3 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    // Between the bonus reels, on the first reel's side of the middle one.
    const int x = 383, y = 200;
    EXPECT_LT(luminance(spinning.At(x, y)), luminance(plain.At(x, y)) - 0.3f);
    EXPECT_GT(glm::length(total.At(450, 250) - spinning.At(450, 250)), 0.2f) << "the total's plate";
}

}  // namespace
