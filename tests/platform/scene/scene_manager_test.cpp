/*
 * Checks how a scene manager queues scene changes and applies them to a world only when
 * ApplyPending is called. The fixture registers three scenes whose builders each make one root
 * with a component that writes its Awake and OnDestroy calls to a shared log. The tests queue
 * loads and unloads, apply them, then compare the world's scene list and that log, so both the
 * result and the order of steps are pinned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

using namespace Platform;

namespace {

// Both callbacks write through log unchecked, so the pointer must be set before Awake can run.
struct Named : Component {
    std::vector<std::string>* log = nullptr;
    void Awake() override { log->push_back("awake " + gameObject().scene().name()); }
    void OnDestroy() override { log->push_back("destroy " + gameObject().scene().name()); }
};

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        for (const char* name : {"Lobby", "Machine", "Shop"}) {
            scenes.Register(name, [this](Scene& scene) {
                SceneObject& root = world.CreateObject(scene.name() + " root");  // lands in the scene being built
                root.AddComponent<Named>()->log = &log;                          // field set before Awake
            });
        }
    }
    std::vector<std::string> loaded() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < world.sceneCount(); ++i) names.push_back(world.scene(i).name());
        return names;
    }

    // Declared before world so that it outlives it: members are destroyed in reverse order, and
    // the components in the world keep a pointer to this vector.
    std::vector<std::string> log;
    World world;
    SceneManager scenes{world};
};

TEST_F(SceneManagerTest, ChangesWaitForTheFrameBoundary) {
    scenes.Load("Lobby");
    EXPECT_FALSE(scenes.IsLoaded("Lobby"));
    scenes.ApplyPending();
    EXPECT_EQ(loaded(), (std::vector<std::string>{"Lobby"}));
    EXPECT_EQ(world.scene(0).rootCount(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"awake Lobby"}));
}

TEST_F(SceneManagerTest, SingleReplacesAdditiveStacksUnloadRemoves) {
    scenes.Load("Lobby");
    scenes.ApplyPending();
    scenes.Load("Shop", LoadMode::Additive);
    scenes.Load("Shop", LoadMode::Additive);  // not twice
    scenes.ApplyPending();
    EXPECT_EQ(loaded(), (std::vector<std::string>{"Lobby", "Shop"}));
    EXPECT_EQ(world.activeScene().name(), "Lobby");  // objects made later still go to the lobby

    scenes.Unload("Shop");
    scenes.ApplyPending();
    EXPECT_EQ(loaded(), (std::vector<std::string>{"Lobby"}));

    scenes.Load("Shop", LoadMode::Additive);
    // Queued changes are applied in order, not merged: Shop is still built and then destroyed when
    // Machine replaces everything. The log shows the old scenes going last loaded first, and both
    // gone before Machine awakes.
    scenes.Load("Machine");
    scenes.ApplyPending();
    EXPECT_EQ(loaded(), (std::vector<std::string>{"Machine"}));
    EXPECT_EQ(log, (std::vector<std::string>{"awake Lobby", "awake Shop", "destroy Shop", "awake Shop", "destroy Shop",
                                             "destroy Lobby", "awake Machine"}));
}

TEST_F(SceneManagerTest, UnknownSceneIsRefusedWithALogLine) {
    Log::Capture capture;
    EXPECT_FALSE(scenes.Load("Casino"));
    EXPECT_TRUE(capture.Contains("Cannot load scene \"Casino\""));
    EXPECT_FALSE(scenes.HasPending());
}

TEST_F(SceneManagerTest, ASceneMayReplaceItselfFromItsOwnCallback) {
    scenes.Register("Boot", [this](Scene&) { scenes.Load("Lobby"); });
    scenes.Load("Boot");
    scenes.ApplyPending();
    // The load requested while Boot was being built is not applied in the same pass; it stays
    // queued for the next ApplyPending.
    EXPECT_EQ(loaded(), (std::vector<std::string>{"Boot"}));
    scenes.ApplyPending();
    EXPECT_EQ(loaded(), (std::vector<std::string>{"Lobby"}));
}

}  // namespace
