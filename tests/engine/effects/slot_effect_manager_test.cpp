#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/scene/scene_object.h"
#include "engine/effects/slot_effect_manager.h"
#include "fixtures/machines.h"
#include "harness/machine_harness.h"

namespace {

using RavvelFramework::SymbolHitEffect;
using TeskTest::MachineHarness;

std::int64_t FrameOf(const MachineHarness& h, const std::string& line) {
    for (const MachineHarness::Raise& raise : h.raises())
        if (raise.text == line) return raise.frame;
    return -1;
}

nlohmann::json Transition(bool disable) { return {{"disableTransition", disable}, {"duration", 0.5}, {"wait", 0.25}}; }

// The machine comes into view before it activates: the transition in holds
// activation for its duration and wait, unless it is off or the intro is skipped.
TEST(SlotEffectManager, TransitionInHoldsActivationForItsLength) {
    struct Case {
        const char* name;
        bool disable, skipIntro;
        int frames;  // from the load to onActivated, at 60 a second
    };
    const Case cases[] = {{"off", true, false, 0}, {"on", false, false, 45}, {"skipped", false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MachineHarness h;
        ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson([&](nlohmann::json& m) {
            m["effects"]["transitionIn"] = Transition(c.disable);
            m["debug"]["skipIntro"] = c.skipIntro;
        })));
        const std::int64_t loaded = h.frame();
        ASSERT_TRUE(h.RunUntil([&] { return FrameOf(h, "onActivated") >= 0; }, 120, "onActivated"));
        EXPECT_NEAR(static_cast<double>(FrameOf(h, "onActivated") - loaded), c.frames, 1.0);
        if (!c.disable && !c.skipIntro) EXPECT_EQ(h.machine().effects.transitionIn.target, &h.machine().transform());
    }
}

// Deactivating plays the transition out, then switches the machine off or destroys it.
TEST(SlotEffectManager, TransitionOutEndsInDeactivation) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "switch off");
        MachineHarness h;
        ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson(
            [](nlohmann::json& m) { m["effects"]["transitionOut"] = Transition(false); })));
        ASSERT_TRUE(h.RunUntilIdle());
        Platform::Weak<RavvelFramework::Ravvel> machine = &h.machine();
        Platform::Weak<Platform::SceneObject> object = &h.machine().gameObject();
        h.machine().Deactivate(destroy);
        h.RunFrames(40);
        EXPECT_EQ(FrameOf(h, "onDeactivated"), -1) << "before the transition ends";
        EXPECT_TRUE(object->activeSelf());
        h.RunFrames(10);
        if (destroy) {
            EXPECT_FALSE(machine);
        } else {
            ASSERT_TRUE(machine);
            EXPECT_NE(FrameOf(h, "onDeactivated"), -1);
            EXPECT_FALSE(object->activeSelf());
        }
    }
}

TEST(SlotEffectManager, HitEffectsSortHighestThresholdFirst) {
    std::vector<SymbolHitEffect> effects(4);
    const int thresholds[] = {3, 0, 5, 4};
    for (std::size_t i = 0; i < effects.size(); ++i) effects[i].ifChainsAtLeast = thresholds[i];
    std::sort(effects.begin(), effects.end(),
              [](const SymbolHitEffect& a, const SymbolHitEffect& b) { return a.CompareTo(b) < 0; });
    std::vector<int> sorted;
    for (const SymbolHitEffect& e : effects) sorted.push_back(e.ifChainsAtLeast);
    EXPECT_EQ(sorted, (std::vector<int>{5, 4, 3, 0}));
}

}  // namespace
