#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/world.h"
#include "platform/sdl/game_loop.h"
#include "themed/game/tesk.h"
#include "themed/item_shop/tesk_shop.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"
#include "fixtures/render_support.h"

namespace {

namespace fs = std::filesystem;
using namespace RenderSupport;
using Corvala::Slot::TeskShop;

const fs::path kSource(TESK_SOURCE_DIR);

// The game's pictures, with a plain stand-in for each shop picture the
// assets do not have yet, so that the shop's layout can be looked at either way.
fs::path AssetsWithShopPictures() {
    const fs::path root = Scratch("shop_assets");
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(kSource / "assets", root / "game", fs::copy_options::recursive);
    std::vector<std::string> names = {"mascot_idle",    "mascot_happy",    "mascot_talk",   "shop_window",
                                      "shop_item_card", "shop_item_owned", "shop_coin_icon"};
    for (const char* state : {"normal", "highlighted", "pressed", "disabled"})
        names.push_back(std::string("shop_button_") + state);
    for (const char* id : {"yarn", "fish", "bowtie", "crown", "sunglasses", "cushion", "mouse", "rocket"})
        names.push_back(std::string("shop_item_") + id);
    fs::create_directories(root / "stand_ins");
    for (const std::string& name : names) {
        bool present = false;
        for (const auto& entry : fs::recursive_directory_iterator(root / "game"))
            present = present || entry.path().stem() == name;
        if (present) continue;
        std::ofstream(root / "stand_ins" / (name + ".svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
            << R"(<rect width="100" height="100" rx="12" fill="#7a3cc8" stroke="#ffd34d" stroke-width="6"/></svg>)";
    }
    return root;
}

// Opens the shop once the machine scene is up; with `bare`, its window and
// mascot are taken away, leaving the dimmed screen.
struct OpenShop : Platform::Component {
    bool bare = false;
    int frames = 0;
    void Update() override {
        if (++frames != 20) return;
        TeskShop& shop = *world().FindComponent<Corvala::Slot::TeskUI>()->itemShop;
        shop.Activate();
        if (!bare) return;
        shop.window->SetActive(false);
        shop.mascot->SetActive(false);
    }
};

Picture Render(const fs::path& assets, const std::string& name, bool bare) {
    Platform::Runtime runtime(5);
    runtime.scenes.Register("Machine", [bare](Platform::Scene& scene) {
        Corvala::Slot::BuildMachineScene(scene.world(), kSource / "data" / "machines" / "tesk.json");
        scene.world().CreateObject("Opener").AddComponent<OpenShop>()->bare = bare;
    });
    runtime.scenes.Load("Machine");
    Platform::GameLoopOptions options = Platform::GameLoopOptions::Headless({960, 540}, 200, assets);
    options.screenshot = Scratch(name).string();
    std::ostringstream out, err;
    EXPECT_EQ(Platform::RunGameLoop(runtime, options, out, err), 0) << err.str();
    return Picture(options.screenshot);
}

// How far two pictures differ over a canvas box, on average per sample.
float Difference(const Picture& a, const Picture& b, glm::vec2 centre, glm::vec2 size) {
    float sum = 0.f;
    int n = 0;
    for (float y = centre.y - size.y * 0.5f; y < centre.y + size.y * 0.5f; y += 8.f)
        for (float x = centre.x - size.x * 0.5f; x < centre.x + size.x * 0.5f; x += 8.f, ++n)
            sum += glm::length(a.AtCanvas({x, y}) - b.AtCanvas({x, y}));
    return sum / static_cast<float>(n);
}

// Landed, the window and the mascot stand out over the dimmed machine;
// beside them the screen is just dimmed.
TEST(ShopRender, TheOpenShopShowsItsWindowAndMascot) {
    const fs::path assets = AssetsWithShopPictures();
    const Picture open = Render(assets, "shop_open.png", false);
    const Picture dimmed = Render(assets, "shop_dimmed.png", true);
    ASSERT_TRUE(open.surface && dimmed.surface);
    EXPECT_GT(Difference(open, dimmed, {1180.f, 530.f}, {1000.f, 660.f}), 40.f) << "the window";
    EXPECT_GT(Difference(open, dimmed, {330.f, 470.f}, {300.f, 360.f}), 40.f) << "the mascot";
    EXPECT_LT(Difference(open, dimmed, {1830.f, 250.f}, {100.f, 200.f}), 1.f) << "beside them";
}

}  // namespace
