/*
 * Checks that the coin shop, loaded on top of another scene, can be closed from the keyboard and
 * hands the focus back to the scene beneath. Shell registers both scenes, and the test loads them
 * in turn, stepping a frame after each load before it looks at the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/key.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "shell/coin_shop/coin_shop_scene.h"
#include "shell_run.h"
#include "themed/save/saved_state.h"

namespace {

// A scene with a play button and the focus on it, and the shop (here without products).
struct Shell : ShellRun {
    Shell() {
        runtime.scenes.Register("Machine", [](Platform::Scene& scene) {
            Platform::SceneObject& play = scene.world().CreateObject("Button Play");
            auto* events = scene.world().CreateObject("EventSystem").AddComponent<Platform::EventSystem>();
            events->SetSelectedGameObject(play.AddComponent<Platform::Button>());
        });
        RegisterShopScene(runtime.scenes);
    }
};

TEST(ShopScene, ClosesByItsButtonOrTheBackKeyAndGivesTheFocusBack) {
    // A fresh Shell per key, as the first close has already unloaded the shop.
    for (const Platform::Key close : {Platform::Key::Space, Platform::Key::Escape}) {
        Shell shell;
        shell.runtime.scenes.Load("Machine");
        shell.Frames(1);
        // Additive keeps "Machine" loaded, so its play button is still there to take the focus
        // back.
        shell.runtime.scenes.Load("Shop", Platform::LoadMode::Additive);
        shell.Frames(1);
        ASSERT_TRUE(shell.runtime.scenes.IsLoaded("Shop"));
        // With no product to select, the focus falls to the close button; the Space case depends
        // on this.
        EXPECT_EQ(shell.Selected(), "Button Close");
        shell.Key(close);  // Space presses the focused close button
        EXPECT_FALSE(shell.runtime.scenes.IsLoaded("Shop"));
        EXPECT_TRUE(shell.runtime.scenes.IsLoaded("Machine"));
        EXPECT_EQ(shell.Selected(), "Button Play");
    }
}

}  // namespace
