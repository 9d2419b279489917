/*
 * Copies object trees with Instantiate and checks that the copy stands on its own: fields and
 * local placement carry over, references into the copied tree point at the copy, and references
 * elsewhere stay. Copying a component copies its whole object and returns the matching component.
 * References are remapped before Awake, so a hook on the copy can already follow them.
 */
#include <gtest/gtest.h>

#include "platform/scene/world.h"

using namespace Platform;

namespace {

struct Marker : Component {
    int value = 0;
};

// Holds references of every kind, some inside its subtree and some outside.
struct Linker : Component {
    Marker* inside = nullptr;
    Marker* outside = nullptr;
    Transform* insideTransform = nullptr;
    SceneObject* self = nullptr;
    Weak<Marker> weakInside;
    Marker* insideSeenAtAwake = nullptr;

    // Samples the pointer at wake time, to show whether remapping had already happened.
    void Awake() override { insideSeenAtAwake = inside; }
    // Each reference has to be handed to the map here; one left out would still point into the
    // original tree.
    void RemapReferences(const CloneMap& map) override {
        map.Remap(inside);
        map.Remap(outside);
        map.Remap(insideTransform);
        map.Remap(self);
        map.Remap(weakInside);
    }
};

TEST(Clone, CopiesSubtreeAndRemapsReferencesIntoIt) {
    World world;
    SceneObject& outsider = world.CreateObject("outsider");
    Marker* outsideMarker = outsider.AddComponent<Marker>();

    SceneObject& templ = world.CreateObject("template");
    SceneObject& child = world.CreateObject("child", &templ.transform());
    child.transform().SetLocalPosition({1, 2, 3});
    Marker* childMarker = child.AddComponent<Marker>();
    childMarker->value = 7;
    Linker* linker = templ.AddComponent<Linker>();
    linker->inside = childMarker;
    linker->outside = outsideMarker;
    linker->insideTransform = &child.transform();
    linker->self = &templ;
    linker->weakInside = childMarker;
    // Inactive before copying, so the copy starts inactive and its Awake waits until it is
    // activated below.
    templ.SetActive(false);

    SceneObject& holder = world.CreateObject("holder");
    Linker& copy = world.Instantiate(*linker, &holder.transform());
    SceneObject& copyObject = copy.gameObject();
    ASSERT_NE(&copyObject, &templ);
    EXPECT_EQ(copyObject.parent(), &holder);
    EXPECT_FALSE(copyObject.activeSelf());  // copies the template's own flag
    ASSERT_EQ(copyObject.childCount(), 1u);
    SceneObject& copyChild = *copyObject.child(0);
    Marker* copyMarker = copyChild.GetComponent<Marker>();
    ASSERT_NE(copyMarker, nullptr);

    EXPECT_EQ(copyMarker->value, 7);
    EXPECT_EQ(copyChild.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy.inside, copyMarker);
    EXPECT_EQ(copy.weakInside.Get(), copyMarker);
    EXPECT_EQ(copy.insideTransform, &copyChild.transform());
    EXPECT_EQ(copy.self, &copyObject);
    EXPECT_EQ(copy.outside, outsideMarker);  // outside the subtree: unchanged
    EXPECT_EQ(linker->inside, childMarker);  // the template keeps its own

    copyObject.SetActive(true);
    EXPECT_EQ(copy.insideSeenAtAwake, copyMarker);  // wakes after remapping
}

TEST(Clone, KeepsLocalPlacementUnderTheNewParent) {
    World world;
    SceneObject& templ = world.CreateObject("t");
    templ.transform().SetLocalPosition({5, 0, 0});
    templ.transform().SetLocalScale({2, 2, 2});
    SceneObject& parent = world.CreateObject("p");
    parent.transform().SetLocalPosition({100, 0, 0});
    SceneObject& copy = world.Instantiate(templ, &parent.transform());
    EXPECT_EQ(copy.transform().localPosition(), glm::vec3(5, 0, 0));
    // 100 from the parent plus the local 5. Keeping the world position instead would have given a
    // local x of -95.
    EXPECT_EQ(copy.transform().position(), glm::vec3(105, 0, 0));
    EXPECT_EQ(copy.transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(copy.name(), "t");
}

TEST(Clone, ActiveCopyWakesInHierarchyOrder) {
    struct Order : Component {
        // Not remapped, so the copy writes to the same list as the original.
        std::vector<std::string>* log = nullptr;
        void Awake() override { log->push_back(gameObject().name()); }
    };
    World world;
    std::vector<std::string> log;
    SceneObject& templ = world.CreateObject("root");
    // Keeps both components asleep while their log pointer is still null, since Awake writes
    // through it.
    templ.SetActive(false);
    SceneObject& kid = world.CreateObject("kid", &templ.transform());
    templ.AddComponent<Order>()->log = &log;
    kid.AddComponent<Order>()->log = &log;
    templ.SetActive(true);
    // Waking the originals logged their names too; clearing leaves only what the copies log.
    log.clear();
    world.Instantiate(templ);
    EXPECT_EQ(log, (std::vector<std::string>{"root", "kid"}));
}

}  // namespace
