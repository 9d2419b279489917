/*
 * Tests a machine's transitions in and out and the effects that play on winning cells and lines,
 * mostly by running a loaded test machine frame by frame. Event times are looked up in the
 * harness's record of raises, and movement is sampled after each frame and compared with the
 * durations the test set. The effect copies left in the world measure the clean-up, both after a
 * display that ran out and after one cut short. Frame counts rest on 60 frames a second and must
 * be worked out again if durations change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/sequence.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "engine/effects/slot_effect_manager.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/lines/sg_line_renderer.h"
#include "engine/reels/reel.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol_manager.h"
#include "engine/util/effect_copy.h"
#include "fixtures/machines.h"
#include "harness/machine_harness.h"

namespace {

using RavvelFramework::HitInfo;
using RavvelFramework::Line;
using RavvelFramework::SymbolHitEffect;
using RavvelFramework::SymbolHolder;
using TeskTest::MachineHarness;

// Gives the frame of the first raise with this text, or -1 when there is none; the tests read -1
// as an event that has not happened yet.
std::int64_t FrameOf(const MachineHarness& h, const std::string& line) {
    for (const MachineHarness::Raise& raise : h.raises())
        if (raise.text == line) return raise.frame;
    return -1;
}

// 0.5 s of movement and 0.25 s of wait make 0.75 s, which is 45 frames at 60 a second. The frame
// counts in the transition tests come from this.
nlohmann::json Transition(bool disable) { return {{"disableTransition", disable}, {"duration", 0.5}, {"wait", 0.25}}; }

// The machine comes into view before it activates: the transition in holds
// activation for its duration and wait, unless it is off or the intro is skipped.
TEST(SlotEffectManager, TransitionInHoldsActivationForItsLength) {
    struct Case {
        const char* name;
        bool disable, skipIntro;
        int frames;  // from the load to onActivated, at 60 a second
    };
    // Switching the transition off and skipping the intro are tried one at a time, since either
    // alone must bring the wait down to 0 frames.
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
        // One frame of leeway, because the event can fall on either side of a frame's edge.
        EXPECT_NEAR(static_cast<double>(FrameOf(h, "onActivated") - loaded), c.frames, 1.0);
        if (!c.disable && !c.skipIntro) {
            // The test's JSON names no target, so a transition that ran must have been given the
            // machine's own transform.
            EXPECT_EQ(h.machine().effects.transitionIn.target, &h.machine().transform());
        }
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
        // Weak handles let the test ask whether the machine is still there after it may have been
        // destroyed.
        Platform::Weak<RavvelFramework::Ravvel> machine = &h.machine();
        Platform::Weak<Platform::SceneObject> object = &h.machine().gameObject();
        h.machine().Deactivate(destroy);
        // 40 frames are about 0.67 s, short of the 0.75 s transition. The 10 more below make about
        // 0.83 s, which is past its end.
        h.RunFrames(40);
        EXPECT_EQ(FrameOf(h, "onDeactivated"), -1) << "before the transition ends";
        EXPECT_TRUE(object->activeSelf());
        h.RunFrames(10);
        // A destroyed machine can be checked through its handle alone; the event and the active
        // flag are looked at when it was switched off.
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
    // These are in neither rising nor falling order, so a sort that did nothing or sorted upward
    // would fail.
    const int thresholds[] = {3, 0, 5, 4};
    for (std::size_t i = 0; i < effects.size(); ++i) effects[i].ifChainsAtLeast = thresholds[i];
    // A result below 0 puts `a` first, so the effect with the higher threshold has to compare as
    // the smaller one.
    std::sort(effects.begin(), effects.end(),
              [](const SymbolHitEffect& a, const SymbolHitEffect& b) { return a.CompareTo(b) < 0; });
    std::vector<int> sorted;
    for (const SymbolHitEffect& e : effects) sorted.push_back(e.ifChainsAtLeast);
    EXPECT_EQ(sorted, (std::vector<int>{5, 4, 3, 0}));
}

// A null symbol makes a general effect, one that is not tied to a symbol.
SymbolHitEffect Effect(const char* id, int atLeast, RavvelFramework::Symbol* symbol = nullptr) {
    SymbolHitEffect e;
    e.id = id;
    e.ifChainsAtLeast = atLeast;
    e.ifSymbolMatches = symbol;
    return e;
}

// A symbol's own effect wins once its threshold is met; then the highest
// threshold without a symbol that is met; then the highest of all.
TEST(SlotEffectManager, HitEffectChoiceByThresholdAndSymbol) {
    MachineHarness h;
    ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson()));
    auto& effects = h.machine().effects;
    RavvelFramework::Symbol* s = h.machine().symbolManager->symbols[0];
    RavvelFramework::Symbol* a = h.machine().symbolManager->symbols[1];
    struct Case {
        const char* name;
        RavvelFramework::Symbol* symbol;
        int chains;
        bool withZero;
        const char* chosen;
    };
    // For 5 x S, S4 beats T5 although both thresholds are met, because it belongs to the symbol.
    // For 3 x S, S4 is out of reach and T3 is the highest general threshold met. With 2 x A and no
    // T0, no threshold is met and the choice falls back to the highest, T5.
    const Case cases[] = {{"5 x S", s, 5, true, "S4"},
                          {"3 x S: S needs 4", s, 3, true, "T3"},
                          {"5 x A", a, 5, true, "T5"},
                          {"2 x A", a, 2, true, "T0"},
                          {"2 x A without threshold 0", a, 2, false, "T5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The thresholds are not in falling order, so taking the first entry that fits would give
        // T3 for 5 x A and fail.
        effects.symbolHitEffects = {Effect("T3", 3), Effect("S4", 4, s), Effect("T5", 5)};
        if (c.withZero) effects.symbolHitEffects.push_back(Effect("T0", 0));
        HitInfo info;
        info.hitSymbol = c.symbol;
        info.hitChains = c.chains;
        const SymbolHitEffect* chosen = effects.GetHitEffect(info);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->id, c.chosen);
    }
    effects.symbolHitEffects.clear();
    // With no effects there is nothing to fall back on, and the result is null.
    EXPECT_EQ(effects.GetHitEffect(HitInfo{}), nullptr);
}

// Copies an effect made that are still in the world.
std::size_t EffectCopies(MachineHarness& h) {
    return h.machine().world().FindComponents<RavvelFramework::EffectCopy>().size();
}

// When, from the display's start, a value first and last differs from its rest.
struct Span {
    // -1 stands for not seen yet; the sampled times start one frame in, so they can't be mistaken
    // for it.
    double first = -1, last = -1;
    void See(bool moved, double t) {
        if (!moved) return;
        if (first < 0) first = t;
        last = t;
    }
    // Both ends are sampled frames, so one dt is added: a movement seen in 6 frames in a row has 5
    // steps between first and last but counts as 6. A span with no sighting gives dt as well.
    double length(double dt) const { return last - first + dt; }
};

// The small tolerance lets a value that returned from a tween count as being at rest despite float
// rounding.
bool Moved(glm::vec3 v, glm::vec3 rest) { return glm::length(v - rest) > 1e-4f; }

// A chain of 4 with delay 0.1 and duration 1: cell k starts 0.1 k after the
// first; each pulses 0.7 s, turns 0.6 s and flashes its border 1 s; the
// line's icon pulses and its trail shows for 1 s.
TEST(SlotEffectManager, ChainCellsPlayInTurnFromTheFirstReel) {
    MachineHarness h;
    ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson()));
    ASSERT_TRUE(h.RunUntilIdle());
    auto& m = h.machine();
    SymbolHitEffect effect = Effect("Chain", 0);
    effect.duration = 1.f;
    effect.delay = 0.1f;
    Line& line = *m.lineManager->lines.front();
    std::vector<SymbolHolder*> cells;
    for (int r = 0; r < 4; ++r) cells.push_back(m.reels[static_cast<std::size_t>(r)]->holders[1]);

    Platform::Sequence display = Platform::MakeSequence();
    // Joined sequences start together, so the stagger comes from the index given to Play and not
    // from the order of the joins.
    for (int i = 0; i < 4; ++i) display.Join(effect.Play(*cells[static_cast<std::size_t>(i)], i));
    display.Join(m.effects.lineHitEffect.Play(line, effect.duration));
    // The last cell starts at 3 x 0.1 s and plays for 1 s, which gives 1.3 s; the line's effect of
    // 1 s is over before that.
    EXPECT_NEAR(display.Duration(), 1.3, 1e-4);

    std::vector<Span> pulse(4), turn(4), border(4);
    Span icon, trail;
    const double dt = h.dt();
    // 100 frames are about 1.67 s, enough to see the 1.3 s display through to its end.
    for (int f = 1; f <= 100; ++f) {
        h.RunFrames(1);
        const double t = f * dt;
        for (std::size_t i = 0; i < 4; ++i) {
            Platform::Transform& picture = cells[i]->image->transform();
            pulse[i].See(Moved(picture.localScale(), glm::vec3(1.f)), t);
            turn[i].See(Moved(picture.localEulerAngles(), glm::vec3(0.f)), t);
            // The border shows as a visible image copy beneath the cell's picture. The picture
            // itself is skipped in the search, or a visible symbol would count as a flashing
            // border.
            bool flashing = false;
            for (const auto* copy : cells[i]->image->gameObject().GetComponentsInChildren<Platform::Image>(false))
                flashing |= copy != cells[i]->image && copy->color.a > 1e-4f;
            border[i].See(flashing, t);
        }
        icon.See(Moved(line.transform().localScale(), glm::vec3(1.f)), t);
        // The borders are effect copies too, so the trail is told apart by its line renderer.
        bool trailShown = false;
        for (const auto* copy : m.world().FindComponents<RavvelFramework::EffectCopy>())
            trailShown |= copy->gameObject().GetComponent<RavvelFramework::SGLineRenderer>() != nullptr;
        trail.See(trailShown, t);
    }
    // Holds two frames, not one, because sampling at whole frames can shift both the start and the
    // end of a span.
    const double frame = 2 * dt;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // For i = 3 the pulse has to begin 0.3 s after that of the first cell.
        EXPECT_NEAR(pulse[i].first - pulse[0].first, 0.1 * static_cast<double>(i), frame);
        EXPECT_NEAR(pulse[i].length(dt), 0.7, frame);
        EXPECT_NEAR(turn[i].length(dt), 0.6, frame);
        EXPECT_NEAR(border[i].first - pulse[i].first, 0.0, frame);
        EXPECT_NEAR(border[i].length(dt), 1.0, frame);
    }
    EXPECT_NEAR(icon.length(dt), 1.0, frame);
    EXPECT_NEAR(icon.first, pulse[0].first, frame);
    EXPECT_NEAR(trail.length(dt), 1.0, frame);
    h.RunFrames(2);
    EXPECT_EQ(EffectCopies(h), 0u) << "borders and trail go when their tweens end";
}

// The copies of a display cut short (a playback ended by the next spin) go
// with it, and a lifted symbol is back in its reel before that reel moves.
TEST(SlotEffectManager, DisplayCutShortLeavesNothingBehind) {
    for (bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "killed" : "completed without callbacks");
        MachineHarness h;
        ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson()));
        ASSERT_TRUE(h.RunUntilIdle());
        auto& m = h.machine();
        SymbolHitEffect effect = Effect("Cut", 0);
        effect.duration = 1.f;
        Line& line = *m.lineManager->lines.front();
        SymbolHolder& cell = *m.reels[0]->holders[1];
        // Parent and height are noted before Play, which moves the cell out of its reel.
        Platform::Transform* reel = cell.transform().parent();
        const float y = cell.y();

        Platform::Sequence display = Platform::MakeSequence();
        display.Join(effect.Play(cell, 0));
        display.Join(m.effects.lineHitEffect.Play(line, effect.duration));
        // 20 frames are about 0.33 s, so the 1 s display is cut in its first half, while one
        // border copy and the trail copy are alive.
        h.RunFrames(20);
        EXPECT_EQ(EffectCopies(h), 2u);
        EXPECT_NE(cell.transform().parent(), reel) << "lifted above the reels while it shows";
        if (kill) {
            display.Kill();
        } else {
            // Clean-up that hung on a completion callback would not run here, yet the copies must
            // still go.
            display.Complete(false);
        }
        h.RunFrames(1);
        EXPECT_EQ(EffectCopies(h), 0u);
        // The cell must be back under its reel by the time Spin returns. No frame is run before
        // the checks, since a moving reel would change the height compared below.
        m.reels[0]->Spin();
        EXPECT_EQ(cell.transform().parent(), reel);
        EXPECT_NEAR(cell.y(), y, 1.f);
    }
}

// A machine that left with its out transition and comes back without one is
// shown in full again, not left faded and shrunk.
TEST(SlotEffectManager, SkippedTransitionInRestoresAlphaAndScale) {
    MachineHarness h;
    ASSERT_TRUE(h.LoadText(
        TestSupport::TestMachineJson([](nlohmann::json& m) { m["effects"]["transitionOut"] = Transition(false); })));
    ASSERT_TRUE(h.RunUntilIdle());
    auto& m = h.machine();
    // Switches the machine off without destroying it, so the canvas group found below can be
    // checked again after activation.
    m.Deactivate(false);
    ASSERT_TRUE(h.RunUntil([&] { return FrameOf(h, "onDeactivated") >= 0; }, 120, "onDeactivated"));
    auto* group = m.gameObject().GetComponent<Platform::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Confirms that the fade took place; without it, full alpha after activation would prove
    // nothing.
    EXPECT_NEAR(group->alpha, 0.f, 0.01f);
    m.Activate();
    h.RunFrames(1);
    EXPECT_NEAR(group->alpha, 1.f, 1e-4f);
    EXPECT_EQ(m.transform().localScale(), glm::vec3(1.f));
}

// A scene may place the machine at any scale: transitions grow it to that
// scale, shrink it from there, and a skipped one brings that scale back.
TEST(SlotEffectManager, TransitionsKeepTheScaleTheMachineWasPlacedAt) {
    // The setup callback places the machine at scale 2, because at scale 1 a transition that ended
    // at a fixed 1 would pass unnoticed.
    MachineHarness h;
    ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson([](nlohmann::json& m) {
                               m["effects"]["transitionIn"] = Transition(false);
                               m["effects"]["transitionOut"] = Transition(false);
                           }),
                           [](RavvelFramework::Ravvel& m) { m.transform().SetLocalScale(glm::vec3(2.f)); }));
    ASSERT_TRUE(h.RunUntilIdle());
    auto& m = h.machine();
    EXPECT_EQ(m.transform().localScale(), glm::vec3(2.f)) << "after the transition in";
    m.Deactivate(false);
    ASSERT_TRUE(h.RunUntil([&] { return FrameOf(h, "onDeactivated") >= 0; }, 120, "onDeactivated"));
    EXPECT_NEAR(m.transform().localScale().x, 0.f, 0.01f) << "after the transition out";
    // Turned off while the machine is away and shrunk to 0, so the return has to restore the scale
    // without a tween to do it.
    m.effects.transitionIn.disableTransition = true;
    m.Activate();
    h.RunFrames(1);
    EXPECT_EQ(m.transform().localScale(), glm::vec3(2.f)) << "after a skipped transition in";
}

}  // namespace
