/*
 * Checks the helpers for parsing integer lists, shuffling indexes, destroying and copying scene
 * objects and emitting particles. The scene tests each build their own Runtime and work in its
 * world, so nothing carries over between tests. They read the result straight after the call
 * without running a frame, so the helpers have to take effect at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/util/util.h"
#include "platform/runtime/runtime.h"

using namespace Platform;
using RavvelFramework::Util;

namespace {

// One bad field makes the whole text fail, with nullopt instead of the numbers read so far. Commas
// at the end are dropped, so "1,2,,," gives 1 and 2, but an empty field before a number fails, as
// in "1,,2". Spaces may surround a number, yet a last field holding just a space, as in "1, ", is
// an error.
TEST(StringToInts, ParsesOrFailsAsAWhole) {
    struct Case {
        const char* text;
        std::optional<std::vector<std::int32_t>> expected;
    };
    using V = std::vector<std::int32_t>;
    // The smallest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // a 32-bit int.
    const Case cases[] = {
        {"0,0,100,500", V{0, 0, 100, 500}},
        {"1,2,", V{1, 2}},
        {"1,2,,,", V{1, 2}},
        {" 3, -4", V{3, -4}},
        {"+5,\t6 ", V{5, 6}},
        {"7", V{7}},
        {"2147483647,-2147483648", V{2147483647, -2147483647 - 1}},
        {"", std::nullopt},
        {",", std::nullopt},
        {"1,,2", std::nullopt},
        {",1", std::nullopt},
        {"1, ", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"1.5", std::nullopt},
        {"1 2", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"- 1", std::nullopt},
        {"0x10", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Util::StringToInts(c.text), c.expected) << '"' << c.text << '"';
}

TEST(GetRandomizedIndexes, IsAPermutation) {
    Runtime runtime(1);
    EXPECT_TRUE(Util::GetRandomizedIndexes(0).empty());
    EXPECT_TRUE(Util::GetRandomizedIndexes(-3).empty());
    EXPECT_EQ(Util::GetRandomizedIndexes(1), (std::vector<std::int32_t>{0}));
    for (int n : {2, 5, 64}) {
        // Once sorted, a permutation has each value at its own index; a repeated or missing value
        // would shift the rest. For n = 5, {0, 1, 1, 3, 4} fails at index 2.
        auto indexes = Util::GetRandomizedIndexes(n);
        std::sort(indexes.begin(), indexes.end());
        for (int i = 0; i < n; ++i) EXPECT_EQ(indexes[static_cast<std::size_t>(i)], i);
    }
}

// The call takes no generator, so its numbers must follow the seed of the Runtime. The blocks end
// the first Runtime before the second is built.
TEST(GetRandomizedIndexes, RepeatsUnderTheSameGameSeed) {
    std::vector<std::int32_t> first, second;
    {
        Runtime runtime(77);
        first = Util::GetRandomizedIndexes(10);
    }
    {
        Runtime runtime(77);
        second = Util::GetRandomizedIndexes(10);
    }
    EXPECT_EQ(first, second);
}

// An empty component that serves as a tag to select objects by type.
struct Mark : Component {};

TEST(DestroyChildren, AllOrOnlyThoseWithTheComponent) {
    Runtime runtime(1);
    World& world = runtime.world;
    SceneObject& parent = world.CreateObject("parent");
    Mark& host = *parent.AddComponent<Mark>();
    Util::DestroyChildren(host);  // no children: nothing happens
    EXPECT_TRUE(parent.IsAlive());

    for (const char* name : {"a", "b", "c"}) world.CreateObject(name, &parent.transform());
    parent.child(1)->AddComponent<Mark>();
    // Only b carries a Mark among the children. The parent has one too, through host, and must
    // survive both calls.
    Util::DestroyChildren<Mark>(host);
    ASSERT_EQ(parent.childCount(), 2u);
    EXPECT_EQ(parent.child(0)->name(), "a");
    EXPECT_EQ(parent.child(1)->name(), "c");

    Util::DestroyChildren(host);
    EXPECT_EQ(parent.childCount(), 0u);
    EXPECT_NE(parent.GetComponent<Mark>(), nullptr);
}

// The parent sits at x = 100, so local and world positions differ and a mix-up of the two shows in
// the result.
TEST(InstantiateAt, PlacesTheCopyLocallyOrInTheWorld) {
    Runtime runtime(1);
    World& world = runtime.world;
    SceneObject& templ = world.CreateObject("template");
    templ.transform().SetLocalPosition({1, 2, 0});
    Mark& mark = *templ.AddComponent<Mark>();
    SceneObject& parent = world.CreateObject("parent");
    parent.transform().SetLocalPosition({100, 0, 0});
    SceneObject& target = world.CreateObject("target");
    target.transform().SetLocalPosition({7, 8, 9});

    EXPECT_EQ(Util::InstantiateAt(mark, parent.transform()).transform().localPosition(), glm::vec3(1, 2, 0));
    EXPECT_EQ(Util::InstantiateAt(mark, parent.transform(), glm::vec3(5, 5, 0)).transform().localPosition(),
              glm::vec3(5, 5, 0));
    // With false the position is a world position: 105 less the parent's 100 gives a local x of 5.
    EXPECT_EQ(Util::InstantiateAt(mark, parent.transform(), glm::vec3(105, 5, 0), false).transform().localPosition(),
              glm::vec3(5, 5, 0));
    // The copy takes the target's place in the world but still hangs under the parent, not under
    // the target.
    Mark& placed = Util::InstantiateAt(mark, parent.transform(), target.transform());
    EXPECT_EQ(placed.transform().position(), glm::vec3(7, 8, 9));
    EXPECT_EQ(placed.gameObject().parent(), &parent);
    // Four copies were made; the template itself stays outside the parent.
    EXPECT_EQ(parent.childCount(), 4u);
}

TEST(Emit, BurstsWithEmissionSwitchedOffAfterwards) {
    Runtime runtime(1);
    auto& ps = *runtime.world.CreateObject("fx").AddComponent<ParticleSystem>();
    // The helper returns the system it was given, not a copy, so calls can be chained.
    EXPECT_EQ(&Util::Emit(ps, 12), &ps);
    EXPECT_EQ(ps.emittedTotal(), 12);
    EXPECT_FALSE(ps.emissionEnabled());
}

}  // namespace
