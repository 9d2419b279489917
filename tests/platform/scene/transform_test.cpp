/*
 * Pins the arithmetic and lookup rules of the scene hierarchy: composing and inverting parent
 * placement, reparenting, sibling order, anchored rects, and searches by name or component. Each
 * test builds a small tree in its own world, changes it through transforms and reads it back.
 * Expected values are worked out by hand, and float results are mostly compared through Near,
 * which allows a small error per component.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/scene/world.h"

using namespace Platform;

namespace {

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float eps = 1e-3f) {
    // The tolerance is absolute and applies to each component by itself, so one component out of
    // range fails the whole comparison.
    if (glm::all(glm::epsilonEqual(actual, expected, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

TEST(Transform, WorldPlacementComposesParentTranslationRotationAndScale) {
    World world;
    SceneObject& parent = world.CreateObject("p");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 2});
    SceneObject& child = world.CreateObject("c", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});

    // Scale comes first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns 90
    // degrees about z to (0, 2, 0), and moves by the parent's (10, 0, 0) to (10, 2, 0).
    EXPECT_TRUE(Near(child.transform().position(), {10, 2, 0}));
    EXPECT_TRUE(Near(child.transform().lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(child.transform().eulerAngles(), {0, 0, 90}));

    // Setting a world position runs the same steps backwards: minus the parent's position it is
    // (0, -4, 0), turned back by 90 degrees (-4, 0, 0), and halved (-2, 0, 0).
    child.transform().SetPosition({10, -4, 0});
    EXPECT_TRUE(Near(child.transform().localPosition(), {-2, 0, 0}));
}

TEST(Transform, SetParentKeepsWorldOrLocalPlacement) {
    World world;
    SceneObject& parent = world.CreateObject("p");
    parent.transform().SetLocalPosition({10, 20, 0});
    parent.transform().SetLocalScale({2, 2, 1});

    SceneObject& kept = world.CreateObject("kept");
    kept.transform().SetLocalPosition({1, 1, 0});
    // With true the world placement stays and the local values are recomputed: under a parent
    // scaled by 2 in x and y, the local scale has to become 0.5 there to look unchanged.
    kept.transform().SetParent(&parent.transform(), true);
    EXPECT_TRUE(Near(kept.transform().position(), {1, 1, 0}));
    EXPECT_TRUE(Near(kept.transform().localScale(), {0.5f, 0.5f, 1}));

    SceneObject& local = world.CreateObject("local");
    local.transform().SetLocalPosition({1, 1, 0});
    // With false the local values stay and the object moves in the world: 10 + 2 * 1 = 12 and 20 +
    // 2 * 1 = 22.
    local.transform().SetParent(&parent.transform(), false);
    EXPECT_TRUE(Near(local.transform().localPosition(), {1, 1, 0}));
    EXPECT_TRUE(Near(local.transform().position(), {12, 22, 0}));
}

TEST(Transform, RefusesToMoveUnderItsOwnDescendant) {
    World world;
    SceneObject& a = world.CreateObject("a");
    SceneObject& b = world.CreateObject("b", &a.transform());
    // Accepting this would make a cycle of a and b with no root above it. The call leaves both
    // parent links as they were.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST(Transform, EulerAnglesRoundTrip) {
    // One rotation can be written as several Euler triples, so comparing the angles is stricter
    // than comparing rotations: (45, 135, 300) must come back as that triple and not as an
    // equivalent one.
    const glm::vec3 cases[] = {{0, 0, 0},    {0, 0, 90},  {0, 90, 0},    {30, 0, 0},
                               {10, 20, 30}, {0, 0, 270}, {45, 135, 300}};
    World world;
    Transform& t = world.CreateObject("t").transform();
    for (glm::vec3 degrees : cases) {
        t.SetLocalEulerAngles(degrees);
        EXPECT_TRUE(Near(t.localEulerAngles(), degrees, 0.01f)) << degrees.x << "," << degrees.y << "," << degrees.z;
    }
    t.SetLocalEulerAngles({0, 0, -90});
    EXPECT_TRUE(Near(t.localEulerAngles(), {0, 0, 270}, 0.01f));  // read back in 0 .. 360
}

TEST(Transform, SiblingOrder) {
    World world;
    SceneObject& parent = world.CreateObject("p");
    for (const char* n : {"a", "b", "c", "d"}) world.CreateObject(n, &parent.transform());
    auto order = [&] {
        std::string s;
        for (std::size_t i = 0; i < parent.childCount(); ++i) s += parent.child(i)->name();
        return s;
    };
    // The reference stays valid through the reordering below, since only c's place among its
    // siblings changes. Find's result is dereferenced unchecked, so c must exist by now.
    Transform& c = *parent.transform().Find("c");
    c.SetAsFirstSibling();
    EXPECT_EQ(order(), "cabd");
    c.SetAsLastSibling();
    EXPECT_EQ(order(), "abdc");
    // The index is the place c has after the move: from "abdc" it lands at 1, and b and d shift up
    // by one.
    c.SetSiblingIndex(1);
    EXPECT_EQ(order(), "acbd");
    // An index past the end is clamped to the last place, here 3 of four children.
    c.SetSiblingIndex(99);
    EXPECT_EQ(order(), "abdc");
    EXPECT_EQ(c.GetSiblingIndex(), 3);
}

TEST(Transform, FindsByNameAndPath) {
    World world;
    SceneObject& root = world.CreateObject("root");
    SceneObject& panel = world.CreateObject("Panel", &root.transform());
    SceneObject& button = world.CreateObject("Button Play", &panel.transform());
    EXPECT_EQ(root.transform().Find("Panel/Button Play"), &button.transform());
    EXPECT_EQ(root.transform().Find("Button Play"), nullptr);  // not a direct child
    EXPECT_EQ(root.transform().Find("Panel/Missing"), nullptr);
    EXPECT_EQ(world.Find("Button Play"), &button);
    // Only the parent is switched off, yet the button drops out of the default search: an object
    // counts as inactive when an ancestor is. Passing true searches those too.
    panel.SetActive(false);
    EXPECT_EQ(world.Find("Button Play"), nullptr);
    EXPECT_EQ(world.Find("Button Play", true), &button);
}

struct RectCase {
    // What each case sets on the child's transform.
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    // What must come out: the resulting size, and the local position measured from the parent's
    // pivot.
    glm::vec2 size, local;
};

// Size is the anchor span times the parent's size plus sizeDelta: the fully stretched case gives
// 200 - 20 = 180 by 100 - 10 = 90. The local position is the anchor point plus the anchored
// offset: the corner case gives (-100, -50) + (5, 5) = (-95, -45). Between spread anchors the
// pivot picks the point, so the bottom strip with pivot (0.5, 0) sits at (0, -50).
TEST(Transform, RectSizeAndAnchoredPosition) {
    // Parent: 200 x 100 with its pivot in the centre, so its rect runs -100..100, -50..50.
    const RectCase cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 10}, {0, 0}, {20, 10}, {0, 0}},
        {{0, 0}, {0, 0}, {0, 0}, {20, 10}, {5, 5}, {20, 10}, {-95, -45}},
        {{1, 1}, {1, 1}, {1, 1}, {20, 10}, {0, 0}, {20, 10}, {100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {180, 90}, {0, 0}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 0}, {200, 30}, {0, -50}},
    };
    World world;
    SceneObject& parent = world.CreateObject("parent");
    parent.transform().SetSizeDelta({200, 100});
    for (const RectCase& c : cases) {
        SceneObject& o = world.CreateObject("o", &parent.transform());
        Transform& t = o.transform();
        t.SetAnchors(c.anchorMin, c.anchorMax);
        t.SetPivot(c.pivot);
        t.SetSizeDelta(c.sizeDelta);
        t.SetAnchoredPosition(c.anchored);
        EXPECT_TRUE(Near(glm::vec3(t.rectSize(), 0), glm::vec3(c.size, 0)));
        EXPECT_TRUE(Near(t.localPosition(), glm::vec3(c.local, 0)));
        EXPECT_TRUE(Near(glm::vec3(t.anchoredPosition(), 0), glm::vec3(c.anchored, 0)));
        world.Destroy(o);
    }
}

TEST(Transform, SetRectSizeWithStretchedAnchors) {
    World world;
    SceneObject& parent = world.CreateObject("parent");
    parent.transform().SetSizeDelta({200, 100});
    Transform& t = world.CreateObject("o", &parent.transform()).transform();
    t.SetAnchors({0, 0}, {1, 1});
    // The wanted size is reached through sizeDelta while the anchors stay put. They already span
    // 200 x 100, so the delta is 150 - 200 = -50 and 100 - 100 = 0.
    t.SetRectSize({150, 100});
    EXPECT_EQ(t.sizeDelta(), glm::vec2(-50, 0));
}

TEST(Lookup, ComponentsInChildrenInHierarchyOrder) {
    struct Tagged : Component {};
    World world;
    SceneObject& root = world.CreateObject("root");
    SceneObject& a = world.CreateObject("a", &root.transform());
    SceneObject& a1 = world.CreateObject("a1", &a.transform());
    SceneObject& b = world.CreateObject("b", &root.transform());
    // Added in a scrambled order on purpose, so that the expected "root a a1 b" can only come from
    // walking the tree, parents before children, and not from the order of adding.
    for (SceneObject* o : {&b, &a1, &root, &a}) o->AddComponent<Tagged>();
    b.SetActive(false);
    auto names = [](const std::vector<Tagged*>& list) {
        std::string s;
        for (auto* t : list) s += t->gameObject().name() + " ";
        return s;
    };
    EXPECT_EQ(names(root.GetComponentsInChildren<Tagged>()), "root a a1 ");
    EXPECT_EQ(names(root.GetComponentsInChildren<Tagged>(true)), "root a a1 b ");
    // The search upwards starts at the object itself, so a1 finds its own component before those
    // of a and root.
    EXPECT_EQ(a1.GetComponentInParent<Tagged>(), a1.GetComponent<Tagged>());
    EXPECT_EQ(names(world.FindComponents<Tagged>(true)), "root a a1 b ");
    // The single lookup returns the first match in hierarchy order: root's, although b's was added
    // earlier.
    EXPECT_EQ(world.FindComponent<Tagged>(), root.GetComponent<Tagged>());
}

}  // namespace
