/*
 * Checks when a World calls a component's lifecycle hooks. Probe writes the hooks it receives to a
 * log held by the fixture, and most expectations compare that log with an exact sequence after
 * activating, reparenting, ticking or destroying objects. Tick performs one full frame. Where
 * setup would add entries of its own, a test clears the log first so that only the step in
 * question is compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "platform/time/frame_time.h"

using namespace Platform;

namespace {

// Records every hook it receives as "<name>.<Hook>".
struct Probe : Component {
    Probe(std::vector<std::string>* log, std::string tag) : log(log), tag(std::move(tag)) {}
    std::vector<std::string>* log;
    std::string tag;
    std::function<void(Probe&)> onUpdate;
    int setting = 0;
    // Starts at -1, which differs from the default setting, so a probe that has not woken can be
    // told apart.
    int settingSeenAtAwake = -1;

    void Record(const char* hook) {
        // A probe may be built with no log, and then records nothing.
        if (log) log->push_back(tag + "." + hook);
    }
    void Awake() override {
        settingSeenAtAwake = setting;
        Record("Awake");
    }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        Record("Update");
        // Runs after the entry is logged, so hooks caused by the callback follow "Update" in the
        // log.
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    Probe& AddProbe(SceneObject& object, std::string tag) { return *object.AddComponent<Probe>(&log, std::move(tag)); }
    Probe& AddProbeInBuild(SceneObject& object, std::string tag) {
        // Awake is held back until this scope ends, which is when the function returns; the caller
        // gets a probe that has already woken if its object is active.
        World::BuildScope build(world);
        return AddProbe(object, std::move(tag));
    }
    void Tick() {
        time.BeginFrame(1.0 / 60.0);
        world.Tick(time);
        world.EndFrame();
    }

    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    FrameTime time;
};

TEST_F(LifecycleTest, HooksRunInOrderThroughEnableDisableAndDestroy) {
    SceneObject& object = world.CreateObject("a");
    Probe& probe = AddProbeInBuild(object, "a");
    Tick();
    Tick();
    object.SetActive(false);
    Tick();  // inactive: no Update
    object.SetActive(true);
    probe.SetEnabled(false);
    probe.SetEnabled(true);
    world.Destroy(object);
    Tick();
    // Awake and Start appear once although the probe is enabled three times. Switching it off and
    // on takes effect without a tick in between, and destroying an enabled probe disables it
    // first.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update", "a.OnDisable",
                                             "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, BuildDefersAwakeUntilTheBuilderHasSetFields) {
    SceneObject& object = world.CreateObject("a");
    Probe* probe = nullptr;
    {
        World::BuildScope build(world);
        probe = &AddProbe(object, "a");
        probe->setting = 42;
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(probe->settingSeenAtAwake, 42);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesOnFirstActivation) {
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& child = world.CreateObject("child", &parent.transform());
    parent.SetActive(false);
    AddProbeInBuild(child, "child");
    Tick();
    EXPECT_TRUE(log.empty());
    // The inactive parent alone keeps the child from being active; the child's own flag stays
    // true.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    parent.SetActive(true);
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.Start", "child.Update"}));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    SceneObject& hidden = world.CreateObject("hidden");
    hidden.SetActive(false);
    SceneObject& object = world.CreateObject("a");
    AddProbeInBuild(object, "a");
    // Moving the object under the inactive parent disables the probe at once, and moving it back
    // to the root enables it again without a second Awake.
    object.transform().SetParent(&hidden.transform());
    object.transform().SetParent(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, TicksInHierarchyOrderParentBeforeChildren) {
    SceneObject& a = world.CreateObject("a");
    SceneObject& a1 = world.CreateObject("a1", &a.transform());
    SceneObject& a2 = world.CreateObject("a2", &a.transform());
    SceneObject& a11 = world.CreateObject("a11", &a1.transform());
    SceneObject& b = world.CreateObject("b");
    // Probes are added in a different order from the one expected, so the result must come from
    // the hierarchy. The first tick is discarded because it also logs Start.
    for (SceneObject* o : {&b, &a11, &a2, &a1, &a}) AddProbeInBuild(*o, o->name());
    log.clear();
    Tick();
    log.clear();
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a1.Update", "a11.Update", "a2.Update", "b.Update"}));
}

TEST_F(LifecycleTest, DestroyingDuringTickIsSafeAndImmediate) {
    SceneObject& killer = world.CreateObject("killer");
    SceneObject& victim = world.CreateObject("victim");
    Probe& k = AddProbeInBuild(killer, "killer");
    Weak<Probe> v = &AddProbeInBuild(victim, "victim");
    Tick();
    log.clear();
    k.onUpdate = [&](Probe& self) {
        // The victim's own Update would come later in this tick; its absence from the log shows
        // that destroyed objects are passed over.
        world.Destroy(victim);
        // The weak reference reads as empty straight away, not at the end of the frame.
        EXPECT_FALSE(v);
        EXPECT_EQ(world.Find("victim"), nullptr);
        world.Destroy(self.gameObject());  // itself, in its own Update
    };
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"killer.Update", "victim.OnDisable", "victim.OnDestroy",
                                             "killer.OnDisable", "killer.OnDestroy"}));
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(LifecycleTest, ObjectsMadeDuringTickStartNextFrame) {
    SceneObject& maker = world.CreateObject("maker");
    Probe& m = AddProbeInBuild(maker, "maker");
    Tick();
    log.clear();
    m.onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        // Added outside a build scope, so Awake and OnEnable run inside the maker's Update, while
        // Start waits for the next tick.
        AddProbe(world.CreateObject("made"), "made");
    };
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"maker.Update", "made.Awake", "made.OnEnable"}));
    log.clear();
    Tick();
    // Every Start of a frame runs before its first Update.
    EXPECT_EQ(log, (std::vector<std::string>{"made.Start", "maker.Update", "made.Update"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    SceneObject& object = world.CreateObject("a");
    Probe& first = AddProbeInBuild(object, "first");
    AddProbeInBuild(object, "second");
    world.Destroy(first);
    Tick();
    EXPECT_EQ(object.GetComponents<Probe>().size(), 1u);
    EXPECT_EQ(object.GetComponent<Probe>()->tag, "second");
}

TEST_F(LifecycleTest, DestroyRunsHooksForTheWholeSubtreeOnce) {
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& child = world.CreateObject("child", &parent.transform());
    AddProbeInBuild(parent, "parent");
    Probe& c = AddProbeInBuild(child, "child");
    log.clear();
    c.onUpdate = nullptr;
    world.Destroy(parent);
    world.Destroy(parent);  // twice is harmless
    // Both OnDisable calls come before the first OnDestroy, with the parent ahead of the child in
    // each pass.
    EXPECT_EQ(log,
              (std::vector<std::string>{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));
}

}  // namespace
