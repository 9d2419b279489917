#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_root.h"
#include "themed/popups/banners.h"
#include "themed/popups/popup_effects.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"
#include "fixtures/render_support.h"

namespace {

using namespace Corvala::Slot;
using namespace RenderSupport;

// The popups on a black canvas, or over the machine; `show` runs once the
// scene is built and the frame `frames` is saved.
fs::path Render(const std::string& name, std::int64_t frames,
                std::function<void(TeskPopups&, Platform::Transform&)> show, bool overMachine = false) {
    Platform::Runtime runtime(7);
    runtime.scenes.Register("Popups", [show, overMachine](Platform::Scene& scene) {
        if (overMachine) {
            EXPECT_TRUE(BuildMachineScene(scene.world(), fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json"));
        }
        Platform::World::BuildScope scope(scene.world());
        Platform::Transform& canvas = Platform::CreateCanvasRoot(scene.world()).transform();
        TeskPopups popups = BuildTeskPopups(scene.world(), canvas);
        show(popups, canvas);
    });
    runtime.scenes.Load("Popups");
    return RenderHeadless(runtime, name, frames);
}

// Brightness spread over the middle of the picture: a drawn banner has art
// and letters there; the bare canvas is flat.
// Around a canvas point, on the 960 x 540 picture.
float SpreadAround(const fs::path& shot, glm::vec2 canvas) {
    Picture picture(shot);
    EXPECT_EQ(picture.width(), 960);
    const int x = static_cast<int>(canvas.x * 0.5f), y = static_cast<int>((1080.f - canvas.y) * 0.5f);
    return picture.Spread(x - 200, y - 30, x + 200, y + 30);
}
float MiddleSpread(const fs::path& shot) { return SpreadAround(shot, {960.f, 540.f}); }

glm::vec2 CentreOf(TeskBanner banner) {
    for (const BannerLook& look : TeskBannerLooks())
        if (look.banner == banner)
            return look.steps.front().easeMove != Platform::Ease::Unset ? look.steps.front().anchorPos : look.centre;
    return {};
}

TEST(PopupsRender, EveryBannerIsDrawnWhileItHolds) {
    struct Case {
        TeskBanner banner;
        const char* file;
        std::string text;
        int size;
        std::int64_t frame;  // in the banner's hold
    };
    const Case cases[] = {
        {TeskBanner::Intro1, "banner_intro1.png", "", 0, 40},
        {TeskBanner::Intro2, "banner_intro2.png", "", 0, 40},
        {TeskBanner::Win, "banner_win.png", "5-IN-A-ROW!", 200, 40},
        {TeskBanner::WinSpecial, "banner_level_up.png", "Level Up!", 0, 40},
        {TeskBanner::WinSpecial, "banner_free_spin.png", "Free Spin!", 0, 40},
        {TeskBanner::Bonus, "banner_bonus.png", "", 0, 40},
        {TeskBanner::Announce, "banner_announce.png", "10 FREE SPINS!", 0, 40},
    };
    for (const Case& c : cases) {
        const fs::path shot = Render(c.file, c.frame, [&c](TeskPopups& popups, Platform::Transform&) {
            ShowBanner(popups[c.banner], c.text, c.size);
        });
        EXPECT_GT(SpreadAround(shot, CentreOf(c.banner)), 20.f) << c.file;
    }
    EXPECT_LT(MiddleSpread(Render("banner_none.png", 60, [](TeskPopups&, Platform::Transform&) {})), 1.f);
}

TEST(PopupsRender, MoneyPopupIsDrawnAtItsBrightest) {
    // 1.5 s in, the fade is at its top.
    const fs::path shot = Render("money.png", 90, [](TeskPopups& popups, Platform::Transform& canvas) {
        ShowMoney(*popups.effectMoney, canvas, 450, 5);
    });
    Picture picture(shot);
    // The popup rises from about canvas (470, 270) by 100, within 50 either way.
    EXPECT_GT(picture.Spread(60, 260, 410, 470), 20.f);
}

// Over the machine's own colours the captions still read: the win banner in
// the band over the reels, the money popup under them on its plate.
TEST(PopupsRender, PopupsStandOutOverTheMachine) {
    const fs::path shot = Render(
        "popups_over_machine.png", 80,
        [](TeskPopups& popups, Platform::Transform& canvas) {
            ShowBanner(popups[TeskBanner::Win], "5-IN-A-ROW!", 200);
            ShowMoney(*popups.effectMoney, canvas, 450, 5);
        },
        true);
    Picture picture(shot);
    // The banner's plate is dark behind light letters.
    EXPECT_GT(picture.Spread(300, 25, 660, 60), 40.f);
}

}  // namespace
