/*
 * Renders a small scene headless and reads pixels back to check how untextured graphics blend. One
 * builder places a half transparent square and two overlapping additive ones on a canvas, and the
 * test samples the centre of each spot. The black background makes the expected values plain sums.
 */
#include <gtest/gtest.h>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_root.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/graphic.h"
#include "fixtures/render_support.h"

namespace {

using namespace Platform;
using namespace RenderSupport;

// Two untextured squares on the black clear colour: one faded to half, one
// pair of dim red additive squares over each other.
void BuildSquares(World& world) {
    World::BuildScope build(world);
    SceneObject& canvas = CreateCanvasRoot(world);
    auto square = [&](const char* name, glm::vec2 centre, glm::vec4 color, bool additive) {
        Transform& t = world.CreateObject(name, &canvas.transform()).transform();
        // With both anchors at the canvas's zero corner, the anchored position is the square's
        // centre in the same canvas coordinates that AtCanvas takes below.
        t.SetAnchors({0.f, 0.f}, {0.f, 0.f});
        t.SetSizeDelta({200.f, 200.f});
        t.SetAnchoredPosition(centre);
        Graphic& g = *t.gameObject().AddComponent<Graphic>();
        g.color = color;
        g.additive = additive;
    };
    square("Faded", {500.f, 540.f}, {1.f, 1.f, 1.f, 0.5f}, false);
    square("Glow A", {1400.f, 540.f}, {0.5f, 0.f, 0.f, 1.f}, true);
    // Same place and colour as Glow A: adding gives 0.5 + 0.5 = 1 in red, while normal blending at
    // alpha 1 would leave 0.5.
    square("Glow B", {1400.f, 540.f}, {0.5f, 0.f, 0.f, 1.f}, true);
}

TEST(MeshBlend, UntexturedMeshesFadeAndAdditiveOnesAddUp) {
    Runtime runtime(1);
    runtime.scenes.Register("Squares", [](Scene& scene) { BuildSquares(scene.world()); });
    runtime.scenes.Load("Squares");
    const Picture shot(RenderHeadless(runtime, "squares.png", 2));
    ASSERT_EQ(shot.width(), 960);
    const glm::vec3 faded = shot.AtCanvas({500.f, 540.f}), glow = shot.AtCanvas({1400.f, 540.f});
    // White at alpha 0.5 over black is 0.5 * 255, about 128; the tolerance leaves room for
    // rounding.
    EXPECT_NEAR(faded.r, 128.f, 3.f);
    EXPECT_NEAR(glow.r, 255.f, 3.f);
    EXPECT_NEAR(glow.g, 0.f, 1.f);
}

}  // namespace
