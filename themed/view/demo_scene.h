#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "engine/debug/demo_menu.h"

namespace Platform {
class Button;
class CanvasGroup;
class SceneManager;
class World;
}  // namespace Platform

namespace Corvala::Slot {

// The demo screen's menu with its buttons: the menu button opens and closes
// it, one button a screen shows that screen, the language button toggles
// the flag. While the menu is open the screens beneath take no input, and
// the keyboard and pad focus moves to the menu and back.
class DemoScreen : public RavvelFramework::DemoMenu {
public:
    Platform::Weak<Platform::Button> menuButton;
    Platform::Weak<Platform::Button> languageButton;
    // One a screen, in the order of `list`.
    std::vector<Platform::Weak<Platform::Button>> switchButtons;
    // The button focused when that screen is shown, in the order of `list`.
    std::vector<Platform::Weak<Platform::Button>> screenFocus;
    // Holds every screen; off while the menu is open.
    Platform::Weak<Platform::CanvasGroup> screens;

protected:
    void Awake() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    // After the menu opened, closed or switched: where input goes.
    void FollowMenu();

    Platform::Connections connections_;
};

// Builds the demo screen into the world's active scene: the machines of
// `machineFiles` side by side on one screen, and each alone on a screen of
// its own, switched from the menu; the frame rate in the corner. Null, with
// the faults logged, when a file does not load.
DemoScreen* BuildDemoScene(Platform::World& world, const std::vector<std::filesystem::path>& machineFiles);

// Registers the "Demo" scene; a file that does not load ends the game with status 1.
void RegisterDemoScene(Platform::SceneManager& scenes, std::vector<std::filesystem::path> machineFiles);

}  // namespace Corvala::Slot
