/*
 * Builds the autoplay controls of a machine scene in code and hands pointers to them to an
 * AutoplayPanel, which does the work at run time. BuildAutoplay adds the Autoplay controller to
 * the canvas's object, creates the panel on an inactive holder, and fills its fields from the
 * given view and from the controls it places. BuildPage adds the settings page, using Label,
 * Toggle and Steps to lay out one row each at the height Row gives. The holder is activated last,
 * because the panel connects its listeners when it wakes and skips parts that are still null.
 */
#include "themed/view/autoplay_page.h"

#include <array>
#include <string>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "themed/autoplay/autoplay.h"
#include "themed/view/autoplay_panel.h"
#include "themed/view/tesk_ui.h"

namespace Corvala::Slot {

namespace {

using namespace Platform::ViewParts;
using Platform::SceneObject;
using Platform::Transform;

const glm::vec2 kBoard{1400.f, 960.f};
// The rows from the top, the label on the left and its controls centred on the right.
constexpr float kFirstRow = 780.f, kRowStep = 105.f;
constexpr float kLabelX = 345.f, kControlX = 1020.f;
// Puts the arrows at x 800 and 1240. The value text between them is 340 wide, from 850 to 1190, so
// 15 units stay free on each side of it beside the 70-wide arrows.
constexpr float kStepperReach = 220.f;

// Heights grow upwards, so later rows get smaller values: row 0 is at 780 and row 5 at 780 - 5 *
// 105 = 255, still above the message line at 160.
float Row(int index) { return kFirstRow - kRowStep * static_cast<float>(index); }

void Label(Platform::World& world, Transform& board, int row, const char* text) {
    Platform::Text& label = AddText(Place(world, "Label Autoplay Row", board, {kLabelX, Row(row)}, {560.f, 70.f}),
                                    "Bebas Neue", 44, kCaptionGold, text);
    label.alignment = Platform::Alignment::MiddleLeft;
}

Platform::Text* CaptionOf(Platform::Button& button) {
    return button.gameObject().GetComponentInChildren<Platform::Text>(true);
}

// The "OFF" caption is only a starting text: the caption is returned along with the button so that
// AutoplayPanel::Refresh can rewrite it from the settings when the page opens.
AutoplayPanel::Switch Toggle(Platform::World& world, Transform& board, int row, const std::string& name) {
    Platform::Button& button =
        AddButton(world, "Button Autoplay " + name, board, {kControlX, Row(row)}, {200.f, 80.f}, "button", "OFF", 40);
    return {&button, CaptionOf(button)};
}

// The value text gets no string here; AutoplayPanel::Refresh writes it when the page opens.
AutoplayPanel::Stepper Steps(Platform::World& world, Transform& board, int row, const std::string& name) {
    AutoplayPanel::Stepper steps;
    const float y = Row(row);
    const glm::vec2 size{70.f, 70.f};
    steps.down = &AddButton(world, "Button " + name + " Down", board, {kControlX - kStepperReach, y}, size,
                            "round_button", "-", 46);
    steps.up =
        &AddButton(world, "Button " + name + " Up", board, {kControlX + kStepperReach, y}, size, "round_button", "+", 46);
    steps.value = &AddText(Place(world, "Text " + name, board, {kControlX, y}, {340.f, 70.f}), "DejaVu Sans Bold", 36,
                           kGold);
    return steps;
}

// Fills the panel's page, choice, switch, stepper, message, start and close fields. It has to run
// before the panel wakes, since a button set later would get no click listener.
void BuildPage(Platform::World& world, Transform& canvas, AutoplayPanel& panel) {
    const glm::vec2 design = Platform::CanvasView::kDesign;
    SceneObject& page = Place(world, "Autoplay", canvas, design * 0.5f, design);
    // Takes every click meant for the machine beneath.
    AddImage(page, "page_dim");
    SceneObject& boardObject = Place(world, "Autoplay Board", page.transform(), design * 0.5f, kBoard);
    AddImage(boardObject, "panel");
    Transform& board = boardObject.transform();
    AddText(Place(world, "Label Autoplay", board, {kBoard.x * 0.5f, 895.f}, {800.f, 100.f}), "Lobster", 72,
            {1.f, 0.86f, 0.42f, 1.f}, "Autoplay");

    Label(world, board, 0, "SPINS");
    constexpr float kChoiceStep = 130.f;
    // The buttons are appended in the order of kAutoplaySpinChoices, because the panel pairs
    // button i with choice i both when it is pressed and when it is tinted.
    for (std::size_t i = 0; i < std::size(kAutoplaySpinChoices); ++i) {
        const std::string spins = std::to_string(kAutoplaySpinChoices[i]);
        // Index 2 falls on the control column: i = 0 gives 1020 - 260 = 760, i = 2 gives 1020 and
        // i = 4 gives 1280. The buttons are 118 wide, so a step of 130 leaves gaps of 12.
        const float x = kControlX + kChoiceStep * (static_cast<float>(i) - 2.f);
        panel.spinChoices.emplace_back(
            &AddButton(world, "Button Spins " + spins, board, {x, Row(0)}, {118.f, 80.f}, "button", spins, 40));
    }
    Label(world, board, 1, "STOP ON ANY WIN");
    panel.anyWin = Toggle(world, board, 1, "Any Win");
    Label(world, board, 2, "STOP ON A SINGLE WIN OF");
    panel.winTimes = Steps(world, board, 2, "Win Times");
    Label(world, board, 3, "STOP ON FREE SPINS OR BONUS");
    panel.feature = Toggle(world, board, 3, "Feature");
    Label(world, board, 4, "STOP WHEN DOWN BY (LOSS LIMIT)");
    panel.lossLimit = Steps(world, board, 4, "Loss Limit");
    Label(world, board, 5, "STOP WHEN UP BY");
    panel.winLimit = Steps(world, board, 5, "Win Limit");

    panel.message = &AddText(Place(world, "Text Autoplay Message", board, {kBoard.x * 0.5f, 160.f}, {1200.f, 56.f}),
                             "DejaVu Sans Bold", 34, {1.f, 0.55f, 0.45f, 1.f});
    panel.startButton =
        &AddButton(world, "Button Autoplay Start", board, {540.f, 75.f}, {280.f, 96.f}, "button", "START", 48);
    panel.closeButton = &AddButton(world, "Button Close", board, {860.f, 75.f}, {280.f, 96.f}, "button", "CLOSE", 48);

    // The arrows and the pad stay among the page's own buttons.
    std::vector<Platform::Selectable*> buttons;
    for (const auto& choice : panel.spinChoices) buttons.push_back(choice.Get());
    for (const Platform::Weak<Platform::Button>* button :
         {&panel.anyWin.button, &panel.winTimes.down, &panel.winTimes.up, &panel.feature.button, &panel.lossLimit.down,
          &panel.lossLimit.up, &panel.winLimit.down, &panel.winLimit.up, &panel.startButton, &panel.closeButton})
        buttons.push_back(button->Get());
    Platform::EventSystem::KeepNavigationWithin(buttons);
    panel.page = &page;
    // The panel takes an active page to mean an open one, so a page left active here would make
    // its Open return at once.
    page.SetActive(false);
}

}  // namespace

AutoplayPanel& BuildAutoplay(Platform::World& world, Transform& canvas, Tesk& game, TeskUI& view) {
    Autoplay& autoplay = *canvas.gameObject().AddComponent<Autoplay>();
    autoplay.tesk = &game;
    autoplay.panel = &view;
    // The link goes both ways: the controller knows the view and the view knows the controller.
    view.autoplay = &autoplay;

    // Woken once every part is wired below.
    SceneObject& holder = Place(world, "Autoplay Panel", canvas, {0.f, 0.f}, {0.f, 0.f});
    holder.SetActive(false);
    AutoplayPanel& panel = *holder.AddComponent<AutoplayPanel>();
    panel.autoplay = &autoplay;
    panel.tesk = &game;
    panel.panel = &view;
    // This may be null; the panel then gives the selection to the open button when the page
    // closes.
    panel.spinButton = view.buttonPlay;
    panel.betText = view.textBet;

    // Without a button panel in the view, the open button goes straight onto the canvas at the
    // same coordinates.
    Transform& buttons = view.panelButtons ? view.panelButtons->transform() : canvas;
    panel.openButton = &AddButton(world, "Button Auto", buttons, {1842.f, 385.f}, {140.f, 100.f}, "button", "AUTO", 38);
    if (view.buttonPlay) {
        Transform& spin = view.buttonPlay->transform();
        // Looked up before the badge adds texts of its own under the spin button, so the search
        // cannot return one of those instead of the button's caption.
        panel.spinCaption = CaptionOf(*view.buttonPlay);
        SceneObject& badge = Place(world, "Autoplay Count", spin, {125.f, 125.f}, {250.f, 250.f});
        AddText(Place(world, "Text Autoplay Label", badge.transform(), {125.f, 178.f}, {200.f, 40.f}),
                "Bebas Neue Bold", 34, kWhite, "AUTO");
        panel.count = &AddText(Place(world, "Text Autoplay Count", badge.transform(), {125.f, 118.f}, {200.f, 80.f}),
                               "Bebas Neue Bold", 72, kWhite);
        panel.countBadge = &badge;
    }
    // On a plate of its own between the reels and the panel, shown with a line only.
    SceneObject& plate = Place(world, "Autoplay Notice", canvas, {900.f, 221.f}, {1060.f, 50.f});
    AddImage(plate, "panel");
    // Centred on the plate, at half of its 1060 by 50; the text is 1020 by 46, leaving a margin of
    // 20 at each end.
    panel.notice = &AddText(Place(world, "Text Autoplay Notice", plate.transform(), {530.f, 25.f}, {1020.f, 46.f}),
                            "DejaVu Sans Bold", 30, kGold);
    panel.noticePlate = &plate;
    // "BET UP" takes the bet's caption's place while it shows.
    if (Transform* label = canvas.Find("Label Bet")) {
        // With no "Label Bet" on the canvas, both betUp and betLabel stay null and a timed raise
        // only pulses the bet text.
        const glm::vec2 at = label->anchoredPosition();
        panel.betUp = &AddText(Place(world, "Text Bet Up", canvas, at, {220.f, 40.f}), "Bebas Neue Bold", 38,
                               {1.f, 0.62f, 0.3f, 1.f}, "BET UP");
        panel.betLabel = &label->gameObject();
    }
    BuildPage(world, canvas, panel);
    // Must stay after all the wiring above: the panel's Awake connects only the buttons set by
    // then, and also hides the count badge, "BET UP" and the notice plate, which were built
    // visible.
    holder.SetActive(true);
    return panel;
}

}  // namespace Corvala::Slot
