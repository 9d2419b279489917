#include <gtest/gtest.h>

#include <filesystem>

#include "platform/particles/particle_graphic.h"
#include "platform/particles/particle_system.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_root.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/image.h"
#include "themed/game/tesk_assets.h"
#include "fixtures/render_support.h"

namespace {

namespace fs = std::filesystem;
using namespace Platform;
using namespace RenderSupport;

// The emitters burst once, on their first frame.
struct BurstOnStart : Component {
    int amount = 0;
    void Start() override { gameObject().GetComponent<ParticleSystem>()->Emit(amount); }
};

// The burst's centre on the canvas.
const glm::vec2 kCentre{960.f, 540.f};

ParticleSystem& AddEmitter(World& world, Transform& parent, const char* name, const char* sprite, int amount) {
    SceneObject& object = world.CreateObject(name, &parent);
    object.transform().SetAnchors({0.f, 0.f}, {0.f, 0.f});
    object.transform().SetAnchoredPosition(kCentre);
    ParticleSystem& system = *object.AddComponent<ParticleSystem>();
    system.settings.space = ParticleSpace::World;
    system.settings.spread = 360.f;
    object.AddComponent<ParticleGraphic>()->sprite = sprite;
    object.AddComponent<BurstOnStart>()->amount = amount;
    return system;
}

// A dark backdrop and, unless `burst` is off, the machine's win burst of gold
// glows under white sparkles in the middle.
void BuildBurstScene(Scene& scene, bool burst) {
    World& world = scene.world();
    World::BuildScope build(world);
    SceneObject& canvas = CreateCanvasRoot(world);
    SceneObject& back = world.CreateObject("Background", &canvas.transform());
    back.transform().SetAnchors({0.f, 0.f}, {1.f, 1.f});
    back.transform().SetSizeDelta({0.f, 0.f});
    Image& image = *back.AddComponent<Image>();
    image.sprite = "background";
    image.color = {0.4f, 0.4f, 0.45f, 1.f};
    if (!burst) return;

    // Under everything, a short soft flash where the burst starts.
    ParticleSettings& flash = AddEmitter(world, canvas.transform(), "Flash", "glow", 2).settings;
    flash.startLifetime = {0.7f, 0.8f};
    flash.startSpeed = {0.f, 0.f};
    flash.startSize = {300.f, 360.f};
    flash.startColor = flash.startColorAlt = {1.f, 0.72f, 0.25f, 0.55f};
    flash.sizeOverLife = {0.7f, 1.3f};
    flash.colorOverLifeEnd = {1.f, 0.9f, 0.6f, 0.f};

    // The game's own win burst: its glows, then its sparkles over them.
    AddEmitter(world, canvas.transform(), "Glows", "glow", 40).settings = Corvala::Slot::WinGlows();
    AddEmitter(world, canvas.transform(), "Sparkles", "sparkle", 22).settings = Corvala::Slot::WinSparkles();
}

// Renders the scene headless at 960 x 540 and saves frame `frames`.
fs::path Render(const std::string& name, bool burst, std::int64_t frames = 20, std::uint64_t seed = 5) {
    Runtime runtime(seed);
    runtime.scenes.Register("Burst", [burst](Scene& scene) { BuildBurstScene(scene, burst); });
    runtime.scenes.Load("Burst");
    return RenderHeadless(runtime, name, frames);
}

TEST(ParticlesRender, ABurstGlowsAroundItsEmitterAndNowhereElse) {
    const fs::path shotFile = Render("particles.png", true);
    const Picture shot(shotFile), plain(Render("particles_none.png", false));
    ASSERT_NE(shot.surface, nullptr);
    ASSERT_NE(plain.surface, nullptr);
    ASSERT_EQ(shot.width(), 960);

    // Half the canvas: the emitter is at the picture's centre.
    const int cx = 480, cy = 270;
    // Around the emitter the burst lifts the dark backdrop to bright gold.
    const glm::vec3 near = shot.Mean(cx, cy, 40), before = plain.Mean(cx, cy, 40);
    EXPECT_GT(near.r - before.r, 40.f);
    EXPECT_GT(near.r, near.b + 30.f) << "gold, not white or blue";
    // Gold glows and white sparkles, both, somewhere within reach of the burst.
    int gold = 0, white = 0;
    for (int y = cy - 120; y <= cy + 120; y += 2)
        for (int x = cx - 160; x <= cx + 160; x += 2) {
            const glm::vec3 c = shot.At(x, y);
            if (c.r > 170.f && c.g > 100.f && c.b < 0.6f * c.r) ++gold;
            if (c.r > 200.f && c.g > 190.f && c.b > 150.f) ++white;
        }
    EXPECT_GT(gold, 300);
    // Only the sparkles come out white (each is a mix of pale gold and white); the
    // glows alone give none.
    EXPECT_GT(white, 10);

    // Far from it the picture is the backdrop alone, to the pixel.
    const int far[][2] = {{40, 40}, {920, 40}, {40, 500}, {920, 500}, {480, 30}, {100, 270}, {860, 270}};
    for (const auto& p : far) {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
        EXPECT_EQ(shot.Mean(p[0], p[1], 8), plain.Mean(p[0], p[1], 8));
    }
}

TEST(ParticlesRender, TheSameSeedGivesTheSamePicture) {
    const std::string first = Bytes(Render("particles_a.png", true, 12, 9));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, Bytes(Render("particles_b.png", true, 12, 9)));
    EXPECT_NE(first, Bytes(Render("particles_c.png", true, 12, 10)));
}

}  // namespace
