#include <gtest/gtest.h>

#include "platform/runtime/runtime.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_rect.h"
#include "platform/ui/canvas_view.h"

namespace {

using namespace Platform;

TEST(CanvasView, FitsTheDesignCanvasWithBars) {
    struct Case {
        glm::ivec2 output;
        float scale;
        glm::vec2 offset;
    };
    const Case cases[] = {
        {{1920, 1080}, 1.f, {0.f, 0.f}},
        {{3840, 2160}, 2.f, {0.f, 0.f}},
        {{1280, 1024}, 1280.f / 1920.f, {0.f, (1024.f - 720.f) / 2.f}},  // bars above and below
        {{2400, 1080}, 1.f, {240.f, 0.f}},                               // a tall phone on its side: bars at the sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.x);
        const CanvasView view = CanvasView::Fit(c.output);
        EXPECT_FLOAT_EQ(view.scale, c.scale);
        EXPECT_FLOAT_EQ(view.offset.x, c.offset.x);
        EXPECT_FLOAT_EQ(view.offset.y, c.offset.y);
        // The canvas's lower-left corner is the picture's lower-left inside the bars, and back.
        const glm::vec2 corner = view.ToPixels({0.f, 0.f});
        EXPECT_FLOAT_EQ(corner.x, c.offset.x);
        EXPECT_FLOAT_EQ(corner.y, c.offset.y + 1080.f * c.scale);
        const glm::vec2 back = view.ToCanvas(view.ToPixels({480.f, 300.f}));
        EXPECT_NEAR(back.x, 480.f, 1e-3f);
        EXPECT_NEAR(back.y, 300.f, 1e-3f);
    }
}

// A 1920 x 1080 canvas root with a child anchored in its corners and centre.
TEST(UIRect, AnchorsPivotsAndScaleGiveTheWorldRect) {
    Runtime runtime(1);
    World& world = runtime.world;
    Transform& canvas = world.CreateObject("Canvas").transform();
    canvas.SetSizeDelta({1920.f, 1080.f});
    canvas.SetLocalPosition({960.f, 540.f, 0.f});
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        float scale;
        UIRect expected;
    };
    const Case cases[] = {
        // Lower-left anchor, centred pivot: the anchored position is the centre.
        {{0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}, {200.f, 100.f}, {300.f, 200.f}, 1.f, {{200.f, 150.f}, {400.f, 250.f}}},
        // Upper-left anchor and pivot, as the machine's grids use.
        {{0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {100.f, 50.f}, {10.f, -20.f}, 1.f, {{10.f, 1010.f}, {110.f, 1060.f}}},
        // Stretched over the whole parent, less 20 on each side.
        {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-40.f, -40.f}, {0.f, 0.f}, 1.f, {{20.f, 20.f}, {1900.f, 1060.f}}},
        // Scaled about its pivot.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100.f, 100.f}, {0.f, 0.f}, 2.f, {{860.f, 440.f}, {1060.f, 640.f}}},
    };
    for (const Case& c : cases) {
        Transform& t = world.CreateObject("Item", &canvas).transform();
        t.SetAnchors(c.anchorMin, c.anchorMax);
        t.SetPivot(c.pivot);
        t.SetSizeDelta(c.sizeDelta);
        t.SetAnchoredPosition(c.anchored);
        t.SetLocalScale(glm::vec3(c.scale));
        const UIRect r = WorldRect(t);
        EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3f);
        EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3f);
        EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-3f);
        EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-3f);
    }
}

TEST(UIRect, IntersectionOfDisjointRectsIsEmpty) {
    const UIRect a{{0.f, 0.f}, {10.f, 10.f}}, b{{5.f, 5.f}, {20.f, 20.f}}, c{{30.f, 30.f}, {40.f, 40.f}};
    const UIRect ab = a.Intersect(b);
    EXPECT_EQ(ab.min, glm::vec2(5.f));
    EXPECT_EQ(ab.max, glm::vec2(10.f));
    EXPECT_TRUE(a.Intersect(c).empty());
}

}  // namespace
