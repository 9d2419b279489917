#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

using namespace Platform;

namespace {

// A screen with a button, and overlays over it, as the game has them: a coin
// shop scene, a settings scene and panels its scenes push (a pay table).
class OverlayStackTest : public ::testing::Test {
protected:
    OverlayStackTest() {
        scenes.Register("Lobby", [this](Scene&) {
            lobby = &world.CreateObject("Lobby");
            lobbyButton = &world.CreateObject("Button", &lobby->transform());
        });
        for (const char* name : {"Shop", "Settings"})
            scenes.Register(
                name, [this](Scene& scene) { roots[scene.name()] = &world.CreateObject(scene.name()); },
                SceneKind::Overlay);
        scenes.Load("Lobby");
        scenes.ApplyPending();
        table = &world.CreateObject("Pay table", &lobby->transform());
        tableClose = &world.CreateObject("Close", &table->transform());
    }
    SceneObject* root(const std::string& scene) const { return roots.at(scene); }

    World world;
    SceneManager scenes{world};
    SceneObject* lobby = nullptr;
    SceneObject* lobbyButton = nullptr;
    SceneObject* table = nullptr;
    SceneObject* tableClose = nullptr;
    std::map<std::string, SceneObject*> roots;
};

TEST_F(OverlayStackTest, PushAndPopWaitForTheFrameBoundary) {
    scenes.PushOverlay(*table);
    EXPECT_FALSE(scenes.IsCovered(*lobbyButton)) << "a key pressed this frame still reaches the screen";
    scenes.ApplyPending();
    EXPECT_TRUE(scenes.IsCovered(*lobbyButton));
    EXPECT_EQ(scenes.overlayCount(), 1u);

    scenes.PopOverlay(*table);
    EXPECT_TRUE(scenes.IsCovered(*lobbyButton)) << "the key that closed the panel does not fall through";
    scenes.ApplyPending();
    EXPECT_FALSE(scenes.IsCovered(*lobbyButton));
    EXPECT_EQ(scenes.overlayCount(), 0u);

    // Pushed and popped within one frame, it never covers.
    scenes.PushOverlay(*table);
    scenes.PopOverlay(*table);
    scenes.ApplyPending();
    EXPECT_EQ(scenes.overlayCount(), 0u);
}

TEST_F(OverlayStackTest, OnlyWhatIsInsideTheTopOverlayIsUncovered) {
    scenes.PushOverlay(*table);
    scenes.Load("Shop", LoadMode::Additive);
    scenes.ApplyPending();
    struct Case {
        const char* what;
        const SceneObject* object;
        bool covered;
    };
    const Case withShopOnTop[] = {
        {"the screen", lobby, true},
        {"the screen's button", lobbyButton, true},
        {"the panel beneath the shop", table, true},
        {"the panel's button", tableClose, true},
        {"the shop scene", root("Shop"), false},
    };
    for (const Case& c : withShopOnTop) EXPECT_EQ(scenes.IsCovered(*c.object), c.covered) << c.what;

    scenes.Unload("Shop");
    scenes.ApplyPending();
    const Case withPanelOnTop[] = {
        {"the screen", lobby, true},
        {"the screen's button", lobbyButton, true},
        {"the panel", table, false},
        {"the panel's button", tableClose, false},
    };
    for (const Case& c : withPanelOnTop) EXPECT_EQ(scenes.IsCovered(*c.object), c.covered) << c.what;
}

TEST_F(OverlayStackTest, AnOverlaySceneIsOnTheStackWhileLoadedWhoeverLoadsIt) {
    scenes.Load("Settings", LoadMode::Additive);
    EXPECT_FALSE(scenes.IsCovered(*lobbyButton));
    scenes.ApplyPending();
    EXPECT_TRUE(scenes.IsCovered(*lobbyButton));
    scenes.Load("Settings", LoadMode::Additive);  // loaded once, on the stack once
    scenes.ApplyPending();
    EXPECT_EQ(scenes.overlayCount(), 1u);

    // Its own close button unloads it: the stack lets go of it at the same boundary.
    scenes.Unload("Settings");
    EXPECT_TRUE(scenes.IsCovered(*lobbyButton));
    scenes.ApplyPending();
    EXPECT_FALSE(scenes.IsCovered(*lobbyButton));
    EXPECT_EQ(scenes.overlayCount(), 0u);

    // A screen loaded in place of everything takes every overlay away with it.
    scenes.Load("Settings", LoadMode::Additive);
    scenes.PushOverlay(*table);
    scenes.ApplyPending();
    ASSERT_EQ(scenes.overlayCount(), 2u);
    scenes.Load("Lobby");
    scenes.ApplyPending();
    EXPECT_EQ(scenes.overlayCount(), 0u);
    EXPECT_FALSE(scenes.IsCovered(*lobbyButton));
}

TEST_F(OverlayStackTest, AnOverlayGoneWithoutAPopUncoversAtOnce) {
    scenes.Load("Shop", LoadMode::Additive);
    scenes.ApplyPending();
    SceneObject& window = world.CreateObject("Window", &root("Shop")->transform());
    scenes.PushOverlay(window);
    scenes.ApplyPending();
    ASSERT_TRUE(scenes.IsCovered(*root("Shop")));
    world.Destroy(window);
    EXPECT_FALSE(scenes.IsCovered(*root("Shop"))) << "the shop is the top again";
    EXPECT_TRUE(scenes.IsCovered(*lobbyButton));
    // A push of what is destroyed before the boundary never lands.
    SceneObject& brief = world.CreateObject("Brief", &root("Shop")->transform());
    scenes.PushOverlay(brief);
    world.Destroy(brief);
    scenes.ApplyPending();
    EXPECT_EQ(scenes.overlayCount(), 1u);
}

// Every screen and overlay listens for the back key and takes it only when
// nothing covers it: whatever the order they hear it in, one press closes the
// top one only, and the next press the one beneath.
TEST_F(OverlayStackTest, TheBackKeyGoesToTheTopOverlayOnly) {
    scenes.Load("Settings", LoadMode::Additive);
    scenes.ApplyPending();
    scenes.PushOverlay(*table);
    scenes.Load("Shop", LoadMode::Additive);
    scenes.ApplyPending();

    std::vector<std::string> open{"Lobby", "Pay table", "Settings", "Shop"}, closed;
    const auto press = [&](bool reversed) {
        std::vector<std::string> order = open;
        if (reversed) std::reverse(order.begin(), order.end());
        for (const std::string& who : order) {
            const SceneObject& object = who == "Lobby" ? *lobby : who == "Pay table" ? *table : *root(who);
            if (scenes.IsCovered(object)) continue;
            closed.push_back(who);
            if (who != "Lobby") std::erase(open, who);
            if (who == "Pay table")
                scenes.PopOverlay(*table);
            else if (who != "Lobby")
                scenes.Unload(who);
        }
        scenes.ApplyPending();
    };
    press(false);
    press(true);
    press(false);
    press(true);
    EXPECT_EQ(closed, (std::vector<std::string>{"Shop", "Pay table", "Settings", "Lobby"}));
}

}  // namespace
