#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/render3d/camera.h"
#include "platform/render3d/world_sprite.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/image.h"
#include "platform/ui/canvas_root.h"
#include "fixtures/render_support.h"

namespace {

namespace fs = std::filesystem;
using namespace RenderSupport;
using Platform::SceneObject;
using Platform::Transform;

// What a picture shows: the cards, the button drawn after the camera, or both.
struct Layers {
    bool cards = true;
    bool overlay = true;
};

constexpr int kMachines = 5;
constexpr float kRadius = 10.f;
const glm::vec2 kButtonCentre{960.f, 215.f};

void AddImage(Platform::World& world, Transform& parent, const char* sprite, glm::vec2 centre, glm::vec2 size) {
    SceneObject& object = world.CreateObject(sprite, &parent);
    Transform& t = object.transform();
    t.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    t.SetSizeDelta(size);
    t.SetAnchoredPosition(centre);
    object.AddComponent<Platform::Image>()->sprite = sprite;
}

// A backdrop, then the camera, then the carousel of cards, then a button
// that must cover the front card.
void BuildCarousel(Platform::World& world, Layers layers) {
    Platform::World::BuildScope build(world);
    SceneObject& back = Platform::CreateCanvasRoot(world, "Backdrop");
    const glm::vec2 design = Platform::CanvasView::kDesign;
    AddImage(world, back.transform(), "background", design * 0.5f, design);

    SceneObject& eye = world.CreateObject("Main Camera");
    eye.transform().SetPosition({0.f, 3.f, -24.f});
    eye.transform().SetEulerAngles({6.f, 0.f, 0.f});
    Platform::Camera& camera = *eye.AddComponent<Platform::Camera>();
    camera.isMain = true;
    camera.fieldOfView = 50.f;
    camera.fadeStart = 15.f;
    camera.fadeEnd = 32.f;
    camera.fadeTint = {0.3f, 0.22f, 0.45f, 1.f};

    // The lobby's placement: machine i turned (i + 1) steps, the centre 1.5 steps for an odd count.
    SceneObject& centre = world.CreateObject("Carousel");
    const float step = 360.f / kMachines;
    for (int i = 0; i < kMachines; ++i) {
        SceneObject& machine = world.CreateObject("Machine " + std::to_string(i), &centre.transform());
        const glm::quat turn = glm::angleAxis(glm::radians(step * static_cast<float>(i + 1)), glm::vec3(0.f, 1.f, 0.f));
        machine.transform().SetLocalPosition(turn * glm::vec3(0.f, 0.f, kRadius));
        machine.transform().SetLocalRotation(turn);
        Platform::WorldSprite& card = *machine.AddComponent<Platform::WorldSprite>();
        card.sprite = "machine_card";
        card.size = {5.6f, 7.84f};  // the picture's own aspect
        card.twoSided = true;
        machine.SetActive(layers.cards);
    }
    centre.transform().SetEulerAngles({0.f, 1.5f * step, 0.f});

    SceneObject& front = Platform::CreateCanvasRoot(world, "Overlay");
    AddImage(world, front.transform(), "button_normal", kButtonCentre, {360.f, 126.f});
    front.SetActive(layers.overlay);
}

bool Differs(const Picture& a, const Picture& b, int x, int y) {
    const glm::vec3 d = glm::abs(a.At(x, y) - b.At(x, y));
    return d.x + d.y + d.z > 24;
}

// Rows at column x where the two pictures differ, i.e. where a card covers the backdrop.
int CoveredRows(const Picture& a, const Picture& b, int x) {
    int rows = 0;
    for (int y = 0; y < a.height(); ++y) rows += Differs(a, b, x, y);
    return rows;
}

constexpr float kScale = 0.5f;  // 960 x 540 pixels for the 1920 x 1080 canvas

// Renders the carousel headless and saves the last frame; the canvas points
// where the machines' centres land, as the camera saw them.
fs::path Render(const std::string& name, Layers layers, std::vector<glm::vec3>* centres = nullptr) {
    Platform::Runtime runtime(1);
    runtime.scenes.Register("Carousel", [layers](Platform::Scene& scene) { BuildCarousel(scene.world(), layers); });
    runtime.scenes.Load("Carousel");
    const fs::path shot = RenderHeadless(runtime, name, 3);
    if (centres) {
        const Platform::Camera* camera = Platform::Camera::main(runtime.world);
        EXPECT_NE(camera, nullptr);
        for (int i = 0; camera && i < kMachines; ++i) {
            const SceneObject* machine = runtime.world.Find("Machine " + std::to_string(i));
            const auto p = camera->WorldToCanvas(machine->transform().position());
            centres->push_back(p ? *p : glm::vec3(-1.f));
        }
    }
    return shot;
}

TEST(WorldRender, TheFrontCardIsCentredAndLargestAndTheUIAfterTheCameraCoversIt) {
    std::vector<glm::vec3> centres;
    const fs::path shot = Render("carousel.png", {}, &centres);
    const Picture full(shot), bare(Render("bare.png", {false, true})), open(Render("open.png", {true, false}));
    ASSERT_TRUE(full.surface && bare.surface && open.surface);
    ASSERT_EQ(full.width(), 960);

    // Machine 0 stands in front, straight ahead of the camera, and nearest.
    ASSERT_EQ(centres.size(), static_cast<std::size_t>(kMachines));
    EXPECT_NEAR(centres[0].x, 960.f, 0.5f);
    for (int i = 1; i < kMachines; ++i) EXPECT_GT(centres[i].z, centres[0].z) << "machine " << i;

    const auto px = [](float canvasX) { return static_cast<int>(std::lround(canvasX * kScale)); };
    const auto py = [](float canvasY) { return static_cast<int>(std::lround((1080.f - canvasY) * kScale)); };
    // The card covers the backdrop at its centre, and the covered column there
    // is taller than through either neighbour (machines 1 and 4).
    EXPECT_TRUE(Differs(full, bare, px(centres[0].x), py(centres[0].y)));
    const int front = CoveredRows(open, bare, px(centres[0].x));
    for (int i : {1, kMachines - 1}) {
        SCOPED_TRACE("machine " + std::to_string(i));
        ASSERT_GT(centres[i].x, 0.f);
        ASSERT_LT(centres[i].x, 1920.f);
        const int side = CoveredRows(open, bare, px(centres[i].x));
        EXPECT_GT(side, 0);
        EXPECT_GT(front, side * 5 / 4);
    }
    // Symmetric about the middle: the carousel stands square to the camera.
    EXPECT_NEAR(centres[1].x + centres[kMachines - 1].x, 1920.f, 1.f);

    // Under the button drawn after the camera the card is there (it shows
    // without the button), yet the picture with the button shows only the button.
    const int bx = px(kButtonCentre.x), by = py(kButtonCentre.y);
    EXPECT_TRUE(Differs(open, bare, bx, by));
    EXPECT_FALSE(Differs(full, bare, bx, by));
}

}  // namespace
