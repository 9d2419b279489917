#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/lines/sg_line_renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui_vertex.h"
#include <glm/common.hpp>
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_root.h"
#include "platform/ui/text.h"
#include "themed/ui/gradient_effect.h"
#include "fixtures/render_support.h"

namespace {

using namespace Platform;
using namespace RenderSupport;

// One scene built by `build` under a canvas on the black clear colour,
// rendered headless at half the canvas size; the scene stays for a look.
fs::path Render(Runtime& runtime, const std::string& name, std::function<void(World&, Transform& canvas)> build) {
    runtime.scenes.Register("Test", [build](Scene& scene) {
        World::BuildScope scope(scene.world());
        build(scene.world(), CreateCanvasRoot(scene.world()).transform());
    });
    runtime.scenes.Load("Test");
    return RenderHeadless(runtime, name, 2);
}

Transform& Place(World& world, Transform& canvas, const char* name, glm::vec2 centre, glm::vec2 size) {
    Transform& t = world.CreateObject(name, &canvas).transform();
    t.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    t.SetSizeDelta(size);
    t.SetAnchoredPosition(centre);
    return t;
}

Text& AddText(Transform& t, const char* words, int fontSize) {
    Text& text = *t.gameObject().AddComponent<Text>();
    text.text = words;
    text.fontSize = fontSize;
    text.wrap = false;
    return text;
}

// The box of pixels brighter than the background inside [x0, x1) x [y0, y1).
struct Lit {
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

Lit LitBox(const Picture& shot, int x0, int y0, int x1, int y1) {
    Lit box;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::vec3 c = shot.At(x, y);
            if (c.r + c.g + c.b < 200.f) continue;
            box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
        }
    return box;
}

TEST(UIRender, AGradientOnATextShows) {
    Runtime runtime(1);
    const Picture shot(Render(runtime, "gradient_text.png", [](World& world, Transform& canvas) {
        Text& text = AddText(Place(world, canvas, "Win", {960.f, 540.f}, {1200.f, 400.f}), "WIN", 240);
        text.color = glm::vec4(1.f);
        auto& gradient = *text.gameObject().AddComponent<Corvala::Slot::GradientEffect>();
        gradient.vertex1 = {1.f, 0.f, 0.f, 1.f};
        gradient.vertex2 = {0.f, 0.f, 1.f, 1.f};
    }));
    const Lit box = LitBox(shot, 0, 0, shot.width(), shot.height());
    ASSERT_GT(box.height(), 40);
    // Red at the top of the letters, blue at their foot.
    const auto meanOfRow = [&](int y) {
        glm::vec3 sum{0.f};
        for (int x = box.minX; x <= box.maxX; ++x) sum += shot.At(x, y);
        return sum;
    };
    const glm::vec3 top = meanOfRow(box.minY + box.height() / 8), foot = meanOfRow(box.maxY - box.height() / 8);
    EXPECT_GT(top.r, 2.f * top.b);
    EXPECT_GT(foot.b, 2.f * foot.r);
}

TEST(UIRender, TextsFollowTheirTransformsScaleAndTurn) {
    // The same word at three places: as it is, scaled twice, and turned a quarter.
    Runtime runtime(1);
    Text* turned = nullptr;
    const Picture shot(Render(runtime, "text_transform.png", [&turned](World& world, Transform& canvas) {
        AddText(Place(world, canvas, "Plain", {480.f, 800.f}, {600.f, 200.f}), "BONUS", 60);
        Transform& scaled = Place(world, canvas, "Scaled", {480.f, 300.f}, {600.f, 200.f});
        scaled.SetLocalScale({2.f, 2.f, 1.f});
        AddText(scaled, "BONUS", 60);
        Transform& turn = Place(world, canvas, "Turned", {1500.f, 540.f}, {600.f, 200.f});
        turn.SetLocalEulerAngles({0.f, 0.f, 90.f});
        turned = &AddText(turn, "BONUS", 60);
    }));
    const int half = shot.width() / 2;
    const Lit plain = LitBox(shot, 0, 0, half, shot.height() / 2);
    const Lit scaled = LitBox(shot, 0, shot.height() / 2, half, shot.height());
    const Lit rotated = LitBox(shot, half, 0, shot.width(), shot.height());
    ASSERT_GT(plain.width(), 20);
    EXPECT_NEAR(static_cast<float>(scaled.width()) / static_cast<float>(plain.width()), 2.f, 0.15f);
    EXPECT_NEAR(static_cast<float>(scaled.height()) / static_cast<float>(plain.height()), 2.f, 0.2f);
    EXPECT_NEAR(rotated.height(), plain.width(), 3);
    EXPECT_NEAR(rotated.width(), plain.height(), 3);

    // The turned text's mesh is its laid-out block, turned with it: upright on the canvas.
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const UIVertex& v : turned->Mesh().vertices()) {
        const glm::vec2 at(turned->transform().TransformPoint(v.position));
        lo = glm::min(lo, at), hi = glm::max(hi, at);
    }
    // It holds the drawn letters (picture pixels are two canvas units) and runs along them.
    EXPECT_GT(hi.y - lo.y, 2.f * (hi.x - lo.x));
    EXPECT_LE(lo.x, 2.f * static_cast<float>(rotated.minX) + 2.f);
    EXPECT_GE(hi.x, 2.f * static_cast<float>(rotated.maxX) - 2.f);
    EXPECT_LE(lo.y, 1080.f - 2.f * static_cast<float>(rotated.maxY) + 2.f);
    EXPECT_GE(hi.y, 1080.f - 2.f * static_cast<float>(rotated.minY) - 2.f);
}

TEST(UIRender, ATexturedLineShowsItsTextureAlongItsLength) {
    Runtime runtime(1);
    const Picture shot(Render(runtime, "textured_line.png", [](World& world, Transform& canvas) {
        // A trail placed as a point, as copies of a template are: its rect says nothing about the line.
        Transform& t = Place(world, canvas, "Trail", {960.f, 540.f}, {0.f, 0.f});
        auto& line = *t.gameObject().AddComponent<RavvelFramework::SGLineRenderer>();
        line.SetTexture("lines/trail");
        line.LineThickness = 40.f;
        line.Points = {{-700.f, 0.f}, {0.f, 100.f}, {700.f, 0.f}};
    }));
    // The texture's profile across the line everywhere along it: a bright core, faded edges.
    for (float x : {500.f, 960.f, 1400.f}) {
        SCOPED_TRACE(x);
        const float y = x < 960.f ? 540.f + 100.f * (x - 260.f) / 700.f : 540.f + 100.f * (1660.f - x) / 700.f;
        const float core = shot.AtCanvas({x, y}).r;
        EXPECT_GT(core, 200.f);
        EXPECT_LT(shot.AtCanvas({x, y + 16.f}).r, core - 80.f);
        EXPECT_LT(shot.AtCanvas({x, y - 16.f}).r, core - 80.f);
    }
    // The caps are the texture's rounded ends: the core reaches the end, the corner stays dark.
    EXPECT_GT(shot.AtCanvas({266.f, 541.f}).r, 100.f);
    EXPECT_LT(shot.AtCanvas({259.f, 557.f}).r, 40.f);
}

}  // namespace
