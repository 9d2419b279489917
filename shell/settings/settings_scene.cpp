/*
 * Builds the settings overlay in code: a dim page, a panel, two picture toggles, a worded switch
 * and a close button. The Settings component sits on the canvas and is handed the buttons and
 * sprite names it works with. The pictures and the caption given here are just a starting state,
 * which Settings::Start replaces with what the store says. The four buttons are linked into a ring
 * for keys and pads.
 */
#include "shell/settings/settings_scene.h"

#include <array>

#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_root.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "shell/settings/settings.h"
#include "shell/scene_names.h"

namespace {

using namespace Platform::ViewParts;

// Children are placed in the panel's own units by their centres, y upwards: 450 is the middle
// across, and the title at 800 stands above the close button at 100.
constexpr glm::vec2 kPanel{900.f, 900.f};
constexpr glm::vec2 kToggle{180.f, 180.f};

// A label on the left of the panel and its round toggle on the right.
Platform::Button& AddToggleRow(Platform::World& world, Platform::Transform& panel, float y, const std::string& name,
                               const char* label, const std::string& picture) {
    AddText(Place(world, "Label " + name, panel, {330.f, y}, {480.f, 80.f}), "Bebas Neue", 60, kCaptionGold, label);
    Platform::SceneObject& object = Place(world, "Button " + name, panel, {690.f, y}, kToggle);
    Platform::Button& button = *object.AddComponent<Platform::Button>();
    // The image must sit on the same object as the button, because Settings::Show looks for both
    // there.
    button.targetGraphic = &AddImage(object, picture);
    return button;
}

void BuildSettings(Platform::World& world) {
    Platform::World::BuildScope build(world);
    Platform::SceneObject& canvas = Platform::CreateCanvasRoot(world);
    Platform::Transform& c = canvas.transform();
    const glm::vec2 design = Platform::CanvasView::kDesign;
    // Takes every click meant for the scene beneath.
    AddImage(Place(world, "Settings Page", c, design * 0.5f, design), "page_dim");
    Platform::SceneObject& panel = Place(world, "Settings Panel", c, design * 0.5f, kPanel);
    AddImage(panel, "panel");
    Platform::Transform& p = panel.transform();
    AddText(Place(world, "Label Settings", p, {450.f, 800.f}, {800.f, 100.f}), "Lobster", 80, kGold, "Settings");

    // Settings::Awake wires the buttons through fields that are filled further down, so the
    // component must not wake before this function has set them.
    Settings& settings = *canvas.AddComponent<Settings>();
    Platform::Button& music = AddToggleRow(world, p, 660.f, "BGM", "MUSIC", "mute_bgm");
    Platform::Button& effects = AddToggleRow(world, p, 475.f, "SFX", "SOUND EFFECTS", "mute_sfx");
    // A switch with words rather than a picture: what it does is not a sound.
    AddText(Place(world, "Label Motion", p, {330.f, 300.f}, {480.f, 80.f}), "Bebas Neue", 60, kCaptionGold,
            "REDUCE MOTION");
    Platform::Button& motion = AddButton(world, "Button Motion", p, {690.f, 300.f}, {200.f, 96.f}, "button", "OFF", 48);
    Platform::Button& close = AddButton(world, "Button Close", p, {450.f, 100.f}, {280.f, 96.f}, "button", "CLOSE", 48);
    // The toggles are handed over as objects, as Settings needs their image as well as their
    // button; close and motion are handed over as buttons.
    settings.BGM_BUTTON = &music.gameObject();
    settings.MUTE_BGM_DEFAULT = "mute_bgm";
    settings.MUTE_BGM_HIGHLIGHT = "mute_bgm_highlight";
    settings.UNMUTE_BGM_DEFAULT = "unmute_bgm";
    settings.UNMUTE_BGM_HIGHLIGHT = "unmute_bgm_highlight";
    settings.SFX_BUTTON = &effects.gameObject();
    settings.MUTE_SFX_DEFAULT = "mute_sfx";
    settings.MUTE_SFX_HIGHLIGHT = "mute_sfx_highlight";
    settings.UNMUTE_SFX_DEFAULT = "unmute_sfx";
    settings.UNMUTE_SFX_HIGHLIGHT = "unmute_sfx_highlight";

    settings.closeButton = &close;
    settings.motionButton = &motion;

    // Top to bottom and round again: the selection never reaches the lobby beneath.
    const std::array<Platform::Button*, 4> order{&music, &effects, &motion, &close};
    // The remainder closes the ring: for close (3), down is 4 % 4 = 0, music; for music (0), up is
    // (0 + 4 - 1) % 4 = 3, close. Adding the size first keeps the unsigned index from dropping
    // below zero.
    for (std::size_t i = 0; i < order.size(); ++i) {
        Platform::Selectable::Navigation& nav = order[i]->navigation;
        nav.mode = Platform::Selectable::NavigationMode::Explicit;
        nav.down = order[(i + 1) % order.size()];
        nav.up = order[(i + order.size() - 1) % order.size()];
    }
}

}  // namespace

// Settings::Exit unloads by this same name, so both use the constant.
void RegisterSettingsScene(Platform::SceneManager& scenes) {
    scenes.Register(
        SceneNames::kSettings, [](Platform::Scene& scene) { BuildSettings(scene.world()); },
        Platform::SceneKind::Overlay);
}
