/*
 * Lays out the slot game's control panel on the canvas and records each part that changes or is
 * pressed in the TeskUI it is given. BuildPanel drives the helpers, which place objects from fixed
 * canvas coordinates, measured from the parent's lower left corner to the object's centre. Only
 * weak references go into the view; the scene holds the objects. Nothing is wired to a click here,
 * and figures get no text. Plates are made before the texts that lie on them, so creation order
 * matters.
 */
#include "themed/view/panel_layout.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "themed/view/tesk_ui.h"

namespace Corvala::Slot {

namespace {

using namespace Platform::ViewParts;
using Platform::SceneObject;
using Platform::Transform;

// The same x as the machine's centre in BuildMachineScene, so the panel sits centred under the
// reels; move both together.
constexpr float kPanelX = 900.f;
constexpr float kCaptionY = 160.f, kValueY = 100.f;
// The steppers sit either side of a value.
constexpr float kStepperOffset = 72.f;
// At an offset of 72, two 54-wide buttons leave 90 units clear between them for the figure.
const glm::vec2 kStepperSize{54.f, 54.f};

Platform::Text& Value(Platform::World& world, Transform& parent, const char* name, float x) {
    return AddText(Place(world, name, parent, {x, kValueY}, {150.f, 70.f}), "DejaVu Sans Bold", 40, kGold);
}

// `name` is the object's name in the scene, `caption` the words the player reads.
void Caption(Platform::World& world, Transform& parent, const std::string& name, const char* caption, float x) {
    AddText(Place(world, name, parent, {x, kCaptionY}, {220.f, 40.f}), "Bebas Neue", 34, kCaptionGold, caption);
}

// A value with a lower and a raise button either side.
void Stepper(Platform::World& world, Transform& buttons, const char* what, float x,
             Platform::Weak<Platform::Button>& down, Platform::Weak<Platform::Button>& up) {
    // The references are the view's own fields, so assigning them here fills the view. For "Bet"
    // at 685 this makes "Button Bet Down" at 613 and "Button Bet Up" at 757.
    down = &AddButton(world, std::string("Button ") + what + " Down", buttons, {x - kStepperOffset, kValueY},
                      kStepperSize, "round_button", "-", 46);
    up = &AddButton(world, std::string("Button ") + what + " Up", buttons, {x + kStepperOffset, kValueY}, kStepperSize,
                    "round_button", "+", 46);
}

// A badge on the left that shows while its mode is in force.
SceneObject& Indicator(Platform::World& world, Transform& parent, const char* caption, float y,
                       Platform::Weak<Platform::Text>& count) {
    SceneObject& badge = Place(world, caption, parent, {175.f, y}, {260.f, 120.f});
    // The picture must be on the badge object itself: BuildMachineScene fetches the free-spin
    // badge's Image from goFreeSpin for skins to repaint.
    AddImage(badge, "panel");
    AddText(Place(world, "Caption", badge.transform(), {130.f, 82.f}, {240.f, 40.f}), "Bebas Neue", 32, kCaptionGold,
            caption);
    count =
        &AddText(Place(world, "Count", badge.transform(), {130.f, 40.f}, {240.f, 50.f}), "DejaVu Sans Bold", 36, kGold);
    return badge;
}

// The level star over the experience bar, down the left of the reels.
void LevelBar(Platform::World& world, Transform& canvas, TeskUI& view) {
    constexpr float x = 165.f;
    // A dark plate keeps the figures readable over any skin's background.
    AddImage(Place(world, "Level Plate", canvas, {x, 905.f}, {310.f, 330.f}), "panel");
    AddText(Place(world, "Label Level", canvas, {x, 1030.f}, {260.f, 40.f}), "Bebas Neue", 34, kCaptionGold, "LEVEL");
    SceneObject& star = Place(world, "Level", canvas, {x, 925.f}, {150.f, 150.f});
    AddImage(star, "level_star");
    // A child of the star, so its position is relative to the star's corner: 75 is half of the 150
    // width.
    view.textLevel = &AddText(Place(world, "Text Level", star.transform(), {75.f, 70.f}, {120.f, 60.f}),
                              "DejaVu Sans Bold", 40, kGold);

    view.sliderExp = &AddProgressBar(world, "Exp Bar", canvas, {x, 815.f}, {270.f, 34.f});
    view.textExp = &AddText(Place(world, "Text Exp", canvas, {x, 768.f}, {300.f, 44.f}), "DejaVu Sans Bold", 30, kGold);
}

// The buttons along the top right: back to the lobby, music and sound on or off.
void TopButtons(Platform::World& world, Transform& buttons, TeskUI& view) {
    // Centres 170 apart leave 10 units between these 160-wide buttons.
    const glm::vec2 size{160.f, 64.f};
    view.lobbyButton = &AddButton(world, "Button Lobby", buttons, {1460.f, 1010.f}, size, "button", "LOBBY", 36);
    view.musicButton = &AddButton(world, "Button Music", buttons, {1630.f, 1010.f}, size, "button", "MUSIC", 36);
    view.soundButton = &AddButton(world, "Button Sound", buttons, {1800.f, 1010.f}, size, "button", "SOUND", 36);
    view.backgroundButton =
        &AddButton(world, "Button Background", buttons, {1640.f, 680.f}, {96.f, 96.f}, "bg_button", "", 0);
}

}  // namespace

// Must run before the rest of BuildMachineScene uses buttonPlay, panelButtons and goFreeSpin, the
// last of which it dereferences unchecked.
void BuildPanel(Platform::World& world, Transform& canvas, TeskUI& view) {
    view.background = &AddImage(Place(world, "Panel", canvas, {kPanelX, 120.f}, {1100.f, 150.f}), "panel");
    LevelBar(world, canvas, view);
    // Each figure is named "Text …" (the names scripts and the run report read), its caption "Label …".
    struct Column {
        const char* caption;
        const char* name;
        // Points at the view's field, so the loop below can fill it.
        Platform::Weak<Platform::Text>* value;
    };
    // The order is tied to `x` below, and the steppers take Bet and Lines by index 1 and 2;
    // reorder all of them together.
    const Column columns[5] = {{"BALANCE", "Balance", &view.textMoney},
                               {"BET", "Bet", &view.textBet},
                               {"LINES", "Lines", &view.textLines},
                               {"TOTAL BET", "Round Cost", &view.textRoundCost},
                               {"WIN", "Win", &view.winText}};
    const float x[5] = {465.f, 685.f, 905.f, 1130.f, 1345.f};
    for (int i = 0; i < 5; ++i) {
        Caption(world, canvas, std::string("Label ") + columns[i].name, columns[i].caption, x[i]);
        *columns[i].value = &Value(world, canvas, (std::string("Text ") + columns[i].name).c_str(), x[i]);
    }

    // Every button of the panel in one group, which the pay table page switches off.
    SceneObject& buttons = Place(world, "Panel Buttons", canvas, {0.f, 0.f}, {0.f, 0.f});
    // The figures stay outside this group, directly on the canvas, so switching the buttons off
    // leaves them alone.
    view.panelButtons = buttons.AddComponent<Platform::CanvasGroup>();
    // The group has no size and sits at the canvas origin, so its children use canvas coordinates
    // and can share `x` with the figures.
    Transform& b = buttons.transform();
    Stepper(world, b, "Bet", x[1], view.betDownButton, view.betUpButton);
    Stepper(world, b, "Lines", x[2], view.linesDownButton, view.linesUpButton);
    view.maxBetButton = &AddButton(world, "Button Max Bet", b, {1640.f, 110.f}, {250.f, 88.f}, "button", "MAX BET", 44);
    view.payTableButton =
        &AddButton(world, "Button Pay Table", b, {1640.f, 515.f}, {250.f, 88.f}, "button", "PAY TABLE", 44);
    TopButtons(world, b, view);

    SceneObject& spin = Place(world, "Button Play", b, {1640.f, 300.f}, {250.f, 250.f});
    Platform::Button& play = *spin.AddComponent<Platform::Button>();
    play.targetGraphic = &AddImage(spin, "spin_button");
    AddText(Place(world, kButtonCaption, spin.transform(), {125.f, 125.f}, {200.f, 80.f}), "Bebas Neue Bold", 64,
            kWhite, "SPIN");
    // Later steps of the scene take this button for the bonus round, the item shop and the first
    // selection.
    view.buttonPlay = &play;
    // Turbo beside the spin button, where a thumb on it reaches.
    view.turboButton =
        &AddButton(world, "Button Turbo", b, {1842.f, 255.f}, {140.f, 100.f}, "button", "TURBO", 40);

    AddImage(Place(world, "Round Plate", canvas, {175.f, 130.f}, {290.f, 140.f}), "panel");
    view.textRound =
        &AddText(Place(world, "Round", canvas, {175.f, 160.f}, {260.f, 40.f}), "Bebas Neue", 32, kCaptionGold);
    view.textIncome =
        &AddText(Place(world, "Income", canvas, {175.f, 105.f}, {260.f, 50.f}), "DejaVu Sans Bold", 30, kGold);
    // At 120 high, the badges at 620 and 470 stay 30 units apart, so both can show at once.
    view.goFreeSpin = &Indicator(world, canvas, "FREE SPINS", 620.f, view.textFreeSpin);
    view.goBonus = &Indicator(world, canvas, "BONUS", 470.f, view.textBonus);
}

}  // namespace Corvala::Slot
