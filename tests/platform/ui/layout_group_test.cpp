/*
 * Checks where horizontal and vertical layout groups put their children and what size they give
 * them. A table describes each case for a horizontal group; LayOutAndCheck builds the scene from
 * it, calls SetLayout directly and compares world rects with the expected places. Transposed turns
 * the same case on its side, so one table covers both directions and a difference between them
 * shows up as a failure. Two smaller tests cover a child with stretched anchors and a negative
 * size.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_rect.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/linear_layout_group.h"

namespace {

using namespace Platform;
using Opt = std::optional<float>;

// An unset side means the layout element says nothing about it, which is not the same as 0.
struct Pair {
    Opt width, height;
};
struct ChildSpec {
    glm::vec2 size{100.f, 50.f};
    Pair min{}, preferred{}, flexible{};
    bool active = true;
    bool ignore = false;
    glm::vec2 pivot{0.5f};
    // Tells whether the child needs a LayoutElement at all. Children without one are laid out from
    // their plain size, and that path has to be tested too.
    bool HasElement() const {
        for (const Pair* p : {&min, &preferred, &flexible})
            if (p->width || p->height) return true;
        return ignore;
    }
};
// A child's place: x from the group's left edge, y down from its top edge.
struct Place {
    // The y here runs down, while world rects have y up; LayOutAndCheck converts when it compares.
    float x, y, w, h;
};
struct Case {
    const char* name;
    // The four numbers are left, right, top, bottom: {10, 20, 30, 40} puts the first child at x =
    // 10, y = 30.
    RectOffset padding{};
    float spacing = 0.f;
    Alignment alignment = Alignment::UpperLeft;
    bool controlWidth = false, controlHeight = false;
    bool expandWidth = false, expandHeight = false;
    bool reverse = false;
    std::vector<ChildSpec> children;
    // None: left where it was.
    std::vector<std::optional<Place>> expected;
};

// The same case for a vertical group: every x becomes a y from the top, left becomes top.
Case Transposed(Case c) {
    // The braces build the whole new value from the old fields before it is assigned, so no field
    // is read after being overwritten. The sizes below rely on the same thing.
    c.padding = {c.padding.top, c.padding.bottom, c.padding.left, c.padding.right};
    const int a = static_cast<int>(c.alignment);
    // Counts on Alignment running row by row, three to a row: a % 3 is the column and a / 3 the
    // row, and they trade places. MiddleLeft, 3, becomes 0 * 3 + 1 = 1, the upper centre;
    // MiddleCenter, 4, and LowerRight, 8, map to themselves.
    c.alignment = static_cast<Alignment>((a % 3) * 3 + a / 3);
    std::swap(c.controlWidth, c.controlHeight);
    std::swap(c.expandWidth, c.expandHeight);
    // Pivots are not swapped, because the expected places are rects and must come out the same for
    // any pivot.
    for (ChildSpec& s : c.children) {
        s.size = {s.size.y, s.size.x};
        for (Pair* p : {&s.min, &s.preferred, &s.flexible}) std::swap(p->width, p->height);
    }
    for (auto& e : c.expected)
        if (e) e = Place{e->y, e->x, e->h, e->w};
    return c;
}

void LayOutAndCheck(const Case& c, bool vertical) {
    SCOPED_TRACE(std::string(vertical ? "vertical: " : "horizontal: ") + c.name);
    Runtime runtime(1);
    World& world = runtime.world;
    Transform& canvas = world.CreateObject("Canvas").transform();
    canvas.SetSizeDelta({1920.f, 1080.f});
    canvas.SetLocalPosition({960.f, 540.f, 0.f});
    SceneObject& groupObject = world.CreateObject("Group", &canvas);
    Transform& g = groupObject.transform();
    // The long side follows the direction of the group, to match the swapped numbers of a
    // transposed case.
    g.SetSizeDelta(vertical ? glm::vec2(200.f, 500.f) : glm::vec2(500.f, 200.f));
    g.SetPivot({0.3f, 0.7f});  // the group's own pivot must not matter
    g.SetAnchoredPosition({-40.f, 25.f});
    // The cast gives both arms of the conditional one type; pointers to two sibling classes have
    // no common type of their own.
    LinearLayoutGroup* group = vertical
                                   ? static_cast<LinearLayoutGroup*>(groupObject.AddComponent<VerticalLayoutGroup>())
                                   : groupObject.AddComponent<HorizontalLayoutGroup>();
    group->padding = c.padding;
    group->spacing = c.spacing;
    group->childAlignment = c.alignment;
    group->childControlWidth = c.controlWidth;
    group->childControlHeight = c.controlHeight;
    // Without control, expansion only widens the slots. Two children of 100 in 500 leave 300
    // spare, so each slot is 250 wide, and a centred child starts 75 into its slot, at 75 and 325.
    group->childForceExpandWidth = c.expandWidth;
    group->childForceExpandHeight = c.expandHeight;
    // Placement starts from the last child: widths 50, 100 and 150 with gaps of 10 put the third
    // at 0, the second at 160 and the first at 270.
    group->reverseArrangement = c.reverse;

    std::vector<Transform*> children;
    std::vector<UIRect> before;
    for (const ChildSpec& s : c.children) {
        SceneObject& o = world.CreateObject("Child " + std::to_string(children.size()), &g);
        o.transform().SetPivot(s.pivot);
        o.transform().SetSizeDelta(s.size);
        // An arbitrary position, so that a child which should be left alone has a place of its own
        // to be compared with.
        o.transform().SetAnchoredPosition({7.f, -3.f});
        if (s.HasElement()) {
            LayoutElement& e = *o.AddComponent<LayoutElement>();
            e.ignoreLayout = s.ignore;
            e.minWidth = s.min.width;
            e.minHeight = s.min.height;
            e.preferredWidth = s.preferred.width;
            e.preferredHeight = s.preferred.height;
            e.flexibleWidth = s.flexible.width;
            e.flexibleHeight = s.flexible.height;
        }
        o.SetActive(s.active);
        children.push_back(&o.transform());
        // Taken before the layout runs, for the children whose expected place is empty.
        before.push_back(WorldRect(o.transform()));
    }
    group->SetLayout();

    const UIRect box = WorldRect(g);
    // Stops here on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(c.expected.size(), children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE("child " + std::to_string(i));
        const UIRect r = WorldRect(*children[i]);
        if (!c.expected[i]) {
            EXPECT_EQ(r.min, before[i].min);
            EXPECT_EQ(r.max, before[i].max);
            continue;
        }
        const Place& e = *c.expected[i];
        // Measured from the group's left and top edges, so the group's own position and pivot drop
        // out of the result.
        EXPECT_NEAR(r.min.x - box.min.x, e.x, 1e-3f);
        EXPECT_NEAR(box.max.y - r.max.y, e.y, 1e-3f);
        EXPECT_NEAR(r.size().x, e.w, 1e-3f);
        EXPECT_NEAR(r.size().y, e.h, 1e-3f);
    }
}

// Groups of 500 x 200 (vertical: 200 x 500); children 100 x 50 unless said.
TEST(LayoutGroup, PlacesChildrenAndVerticalMirrorsHorizontal) {
    const ChildSpec plain;
    // What one of three equal children gets from 500 after 10 of padding at each end and two gaps
    // of 10, about 153.33.
    const float third = (500.f - 20.f - 20.f) / 3.f;
    // Flexible case: three preferred widths of 100 leave 200 of the 500 spare, shared 1 to 3,
    // which gives 150 and 250; the third child has no share and stays at 100. Short case: padding
    // leaves 300, between mins adding up to 100 and preferred widths adding up to 500. That is
    // (300 - 100) / (500 - 100) = half of the way, so the widths are 50 + 50 = 100 and 50 + 150 =
    // 200.
    const std::vector<Case> cases = {
        {.name = "padding and spacing from the upper left; the children's pivots do not matter",
         .padding = {10, 20, 30, 40},
         .spacing = 15.f,
         .children = {plain, {.pivot = {0.f, 0.f}}, {.pivot = {1.f, 1.f}}},
         .expected = {Place{10, 30, 100, 50}, Place{125, 30, 100, 50}, Place{240, 30, 100, 50}}},
        {.name = "the line is centred when nothing expands",
         .spacing = 10.f,
         .alignment = Alignment::MiddleCenter,
         .children = {plain, plain},
         .expected = {Place{145, 75, 100, 50}, Place{255, 75, 100, 50}}},
        {.name = "lower right, inside the padding",
         .padding = {10, 20, 0, 30},
         .alignment = Alignment::LowerRight,
         .children = {plain, plain},
         .expected = {Place{280, 120, 100, 50}, Place{380, 120, 100, 50}}},
        {.name = "force expand without control widens the slots, not the children",
         .alignment = Alignment::MiddleCenter,
         .expandWidth = true,
         .expandHeight = true,
         .children = {plain, plain},
         .expected = {Place{75, 75, 100, 50}, Place{325, 75, 100, 50}}},
        {.name = "control with force expand fills the line",
         .padding = {10, 10, 10, 10},
         .spacing = 10.f,
         .controlWidth = true,
         .controlHeight = true,
         .expandWidth = true,
         .expandHeight = true,
         .children = {plain, plain, plain},
         .expected = {Place{10, 10, third, 180}, Place{20 + third, 10, third, 180},
                      Place{30 + 2 * third, 10, third, 180}}},
        {.name = "control without expand gives the preferred sizes, 0 when unset",
         .spacing = 5.f,
         .alignment = Alignment::MiddleLeft,
         .controlWidth = true,
         .controlHeight = true,
         .children = {{.preferred = {80.f, 30.f}}, {.preferred = {120.f, {}}}},
         .expected = {Place{0, 85, 80, 30}, Place{85, 100, 120, 0}}},
        {.name = "flexible sizes share the spare room",
         .controlWidth = true,
         .children = {{.preferred = {100.f, {}}, .flexible = {1.f, {}}},
                      {.preferred = {100.f, {}}, .flexible = {3.f, {}}},
                      {.preferred = {100.f, {}}}},
         .expected = {Place{0, 0, 150, 50}, Place{150, 0, 250, 50}, Place{400, 0, 100, 50}}},
        {.name = "short of room every child goes the same part of the way to its min",
         .padding = {100, 100, 0, 0},
         .controlWidth = true,
         .children = {{.min = {50.f, {}}, .preferred = {150.f, {}}}, {.min = {50.f, {}}, .preferred = {350.f, {}}}},
         .expected = {Place{100, 0, 100, 50}, Place{200, 0, 200, 50}}},
        {.name = "a min larger than the room overflows rather than shrinks",
         .controlHeight = true,
         .expandHeight = true,
         .children = {{.min = {{}, 300.f}}, plain},
         .expected = {Place{0, 0, 100, 300}, Place{100, 0, 100, 200}}},
        {.name = "reverse arrangement puts the last child first",
         .spacing = 10.f,
         .reverse = true,
         .children = {{.size = {50.f, 50.f}}, plain, {.size = {150.f, 50.f}}},
         .expected = {Place{270, 0, 50, 50}, Place{160, 0, 100, 50}, Place{0, 0, 150, 50}}},
        {.name = "inactive and ignored children are skipped and left alone",
         .spacing = 10.f,
         .children = {plain, {.active = false}, {.ignore = true}, plain},
         .expected = {Place{0, 0, 100, 50}, std::nullopt, std::nullopt, Place{110, 0, 100, 50}}},
    };
    for (const Case& c : cases) {
        LayOutAndCheck(c, false);
        LayOutAndCheck(Transposed(c), true);
    }
}

TEST(LayoutGroup, AStretchedChildKeepsItsSizeWhenNotControlled) {
    Runtime runtime(1);
    World& world = runtime.world;
    Transform& g = world.CreateObject("Group").transform();
    g.SetSizeDelta({500.f, 200.f});
    HorizontalLayoutGroup& group = *g.gameObject().AddComponent<HorizontalLayoutGroup>();
    Transform& child = world.CreateObject("Stretched", &g).transform();
    // The size comes from the anchors alone: a fifth of 500 is 100 wide, and the full height is
    // 200.
    child.SetAnchors({0.f, 0.f}, {0.2f, 1.f});
    child.SetSizeDelta({0.f, 0.f});
    group.SetLayout();
    // The layout moves both anchors to the upper-left corner. The size no longer follows from the
    // parent, so the old 100 x 200 has to be carried over into the child itself.
    EXPECT_EQ(child.anchorMin(), glm::vec2(0.f, 1.f));
    EXPECT_EQ(child.anchorMax(), glm::vec2(0.f, 1.f));
    EXPECT_EQ(child.rectSize(), glm::vec2(100.f, 200.f));
    // Laying out twice changes nothing.
    const glm::vec2 at = child.anchoredPosition();
    group.SetLayout();
    EXPECT_EQ(child.anchoredPosition(), at);
    EXPECT_EQ(child.rectSize(), glm::vec2(100.f, 200.f));
}

TEST(LayoutGroup, ANegativeSizeCountsAsZeroWithALine) {
    Runtime runtime(1);
    World& world = runtime.world;
    Transform& g = world.CreateObject("Group").transform();
    g.SetSizeDelta({500.f, 200.f});
    VerticalLayoutGroup& group = *g.gameObject().AddComponent<VerticalLayoutGroup>();
    group.childControlHeight = true;
    // With expansion on, the spare room would go to the child and hide whether the negative height
    // had become 0.
    group.childForceExpandHeight = false;
    LayoutElement& e = *world.CreateObject("Bad", &g).AddComponent<LayoutElement>();
    e.preferredHeight = -40.f;
    // Starts listening just before the layout, so the single line counted below can only come from
    // SetLayout.
    Log::Capture log;
    group.SetLayout();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("layout element \"Bad\": preferredHeight -40"));
    EXPECT_EQ(e.transform().rectSize().y, 0.f);
}

}  // namespace
