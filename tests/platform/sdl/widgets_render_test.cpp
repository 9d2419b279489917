#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/linear_layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/canvas_root.h"
#include "fixtures/render_support.h"

namespace {

namespace fs = std::filesystem;
using namespace Platform;
using namespace RenderSupport;

// The slider on the canvas: its centre and size (the track art's 600 x 48,
// scaled), and how far in from each end the handle's centre stops (the
// middle of the track's rounded end).
constexpr glm::vec2 kSliderCentre{960.f, 360.f}, kSliderSize{900.f, 72.f};
constexpr float kSliderInset = 27.f;

SceneObject& Place(World& world, const char* name, Transform& parent, glm::vec2 centre, glm::vec2 size) {
    SceneObject& o = world.CreateObject(name, &parent);
    o.transform().SetAnchors({0.f, 0.f}, {0.f, 0.f});
    o.transform().SetSizeDelta(size);
    o.transform().SetAnchoredPosition(centre);
    return o;
}

Transform& Stretch(World& world, const char* name, Transform& parent, glm::vec2 sizeDelta) {
    Transform& t = world.CreateObject(name, &parent).transform();
    t.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    t.SetSizeDelta(sizeDelta);
    return t;
}

Text& AddText(SceneObject& o, const char* font, int size, glm::vec4 color, const char* text) {
    Text& t = *o.AddComponent<Text>();
    t.font = font;
    t.fontSize = size;
    t.color = color;
    t.text = text;
    return t;
}

// Three buttons in a row, arranged by a layout group, over a slider at 0.3.
void BuildWidgets(World& world) {
    World::BuildScope build(world);
    Transform& canvas = CreateCanvasRoot(world).transform();
    Place(world, "Background", canvas, CanvasView::kDesign * 0.5f, CanvasView::kDesign).AddComponent<Image>()->sprite =
        "background";
    Place(world, "Panel", canvas, {960.f, 500.f}, {1320.f, 560.f}).AddComponent<Image>()->sprite = "panel";

    SceneObject& row = Place(world, "Buttons", canvas, {960.f, 620.f}, {1100.f, 160.f});
    auto& group = *row.AddComponent<HorizontalLayoutGroup>();
    group.spacing = 40.f;
    group.childAlignment = Alignment::MiddleCenter;
    group.childForceExpandWidth = group.childForceExpandHeight = false;
    for (const char* caption : {"PLAY", "SHOP", "SETTINGS"}) {
        SceneObject& b = world.CreateObject(caption, &row.transform());
        b.transform().SetSizeDelta({300.f, 105.f});
        Button& button = *b.AddComponent<Button>();
        button.targetGraphic = b.AddComponent<Image>();
        button.targetGraphic->sprite = "button_normal";
        button.spriteState.highlighted = "button_highlighted";
        button.spriteState.pressed = "button_pressed";
        AddText(Stretch(world, "Caption", b.transform(), {0.f, -8.f}).gameObject(), "Bebas Neue Bold", 56,
                glm::vec4(1.f), caption);
    }
    group.SetLayout();

    AddText(Place(world, "Label", canvas, {kSliderCentre.x, kSliderCentre.y + 80.f}, {600.f, 60.f}), "Bebas Neue Bold",
            44, {1.f, 0.86f, 0.42f, 1.f}, "MUSIC VOLUME");
    SceneObject& s = Place(world, "Slider", canvas, kSliderCentre, kSliderSize);
    s.AddComponent<Image>()->sprite = "slider_track";
    Transform& fillArea = Stretch(world, "Fill Area", s.transform(), {-2.f * kSliderInset, 0.f});
    // The fill reaches back under the track's rounded end and shows its
    // picture through a mask, so the picture's own ends are never squeezed.
    Transform& fill = Stretch(world, "Fill", fillArea, {kSliderInset, 0.f});
    fill.SetPivot({1.f, 0.5f});
    fill.gameObject().AddComponent<RectMask>();
    Transform& picture = world.CreateObject("Picture", &fill).transform();
    picture.SetAnchors({0.f, 0.f}, {0.f, 1.f});
    picture.SetPivot({0.f, 0.5f});
    picture.SetSizeDelta({kSliderSize.x, 0.f});
    picture.gameObject().AddComponent<Image>()->sprite = "slider_fill";
    Transform& handleArea = Stretch(world, "Handle Area", s.transform(), {-2.f * kSliderInset, 0.f});
    Transform& handle = Stretch(world, "Handle", handleArea, {84.f, 12.f});
    Slider& slider = *s.AddComponent<Slider>();
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.targetGraphic = handle.gameObject().AddComponent<Image>();
    slider.targetGraphic->sprite = "slider_handle";
    slider.SetValue(0.3f);

    world.CreateObject("EventSystem").AddComponent<EventSystem>();
}

// The fill's magenta: bright, with much more red and blue than green.
bool IsFill(glm::vec3 c) { return c.r > 150.f && c.b > 130.f && c.r - c.g > 80.f; }

TEST(WidgetsRender, ButtonsInALayoutRowAndASliderFilledToThirtyPercent) {
    Runtime runtime(1);
    runtime.scenes.Register("Widgets", [](Scene& scene) { BuildWidgets(scene.world()); });
    runtime.scenes.Load("Widgets");
    const Picture shot(RenderHeadless(runtime, "widgets.png", 3));
    ASSERT_NE(shot.surface, nullptr);
    ASSERT_EQ(shot.width(), 960);

    // Along the middle of the track: the fill up to the handle at 30 %, the bare track after it.
    const float start = kSliderCentre.x - kSliderSize.x * 0.5f + kSliderInset,
                length = kSliderSize.x - 2.f * kSliderInset;
    for (const float t : {0.02f, 0.1f, 0.2f, 0.4f, 0.6f, 0.95f}) {
        const glm::vec3 c = shot.AtCanvas({start + t * length, kSliderCentre.y});
        EXPECT_EQ(IsFill(c), t < 0.3f) << "at " << t << ": " << c.r << " " << c.g << " " << c.b;
    }
    // The row's three buttons sit 340 apart around the middle, with the panel between them.
    for (const float x : {620.f, 960.f, 1300.f}) {
        const glm::vec3 body = shot.AtCanvas({x - 110.f, 620.f});
        EXPECT_GT(body.b, body.g + 60.f) << "button at " << x;
        const glm::vec3 gap = shot.AtCanvas({x + 170.f, 620.f});
        EXPECT_LT(gap.r + gap.g + gap.b, 200.f) << "gap after " << x;
    }
}

}  // namespace
