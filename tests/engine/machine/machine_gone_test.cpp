#include <gtest/gtest.h>

#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"
#include "engine/lines/line_manager.h"
#include "harness/machine_harness.h"

namespace {

using RavvelFramework::Ravvel;
using TeskTest::MachineHarness;

// A machine destroyed while its work runs (a player leaving the scene): what
// was under way ends with it instead of reaching the freed machine. Under the
// sanitizers a raw reach is a use after free; without them the counts show it.
struct Leaving {
    MachineHarness h{5};
    int hitsShown = 0;

    Leaving() {
        const bool loaded = h.LoadFile("data/machines/tesk.json", [](Ravvel& m) {
            m.debug.fastSpin = true;
            m.effects.lineHitEffect.displayAsPlayback = true;
        });
        if (!loaded) return;
        h.SetTracing(false);
        h.machine().lineManager->SwitchAllLines(true, true, true);
        h.RunUntilIdle();
    }
    // As a scene switch does: the machine and everything built with it.
    void Leave() {
        Platform::Transform* root = &h.machine().transform();
        while (root->parent()) root = root->parent();
        h.runtime().world.Destroy(root->gameObject());
        h.RunFrames(600);
        EXPECT_EQ(Platform::Tweens().ActiveCount(), 0u) << "nothing of the machine runs on";
    }
};

TEST(MachineGone, APlaybackOfManyHitsEndsWithTheMachine) {
    Leaving l;
    Ravvel& machine = l.h.machine();
    machine.callbacks.onProcessHit.AddListener([&l](RavvelFramework::HitInfo&) { ++l.hitsShown; });
    // The same symbol along the middle row: every line through it pays.
    machine.SetManipulation(1, "Cherry");
    machine.Play();
    ASSERT_TRUE(l.h.RunUntil([&] { return l.hitsShown > 0; }, 3600, "the playback's first hit"));
    ASSERT_GT(machine.gameInfo()->totalHits, 1) << "a playback of more than one hit";
    l.Leave();
}

TEST(MachineGone, LeavingAtEveryMomentOfARoundIsSafe) {
    // Frames after the press: starting, spinning, stopping, paying, showing.
    for (int wait : {0, 1, 10, 40, 80, 120, 200, 400}) {
        SCOPED_TRACE("left " + std::to_string(wait) + " frames after the press");
        Leaving l;
        l.h.machine().SetManipulation(1, "Bonus");
        l.h.machine().Play();
        l.h.RunFrames(wait);
        l.Leave();
    }
}

}  // namespace
