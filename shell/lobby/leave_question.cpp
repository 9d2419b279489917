/*
 * Asks over the lobby whether to end the game and carries out the answer. Ask shows the page, puts
 * it on the overlay stack and moves the focus; Stay takes these steps back, and Leave quits. The
 * page's active state is the record of an open question, and all three check it first, so a
 * repeated or late call does nothing. Update turns the back keys into Stay.
 */
#include "shell/lobby/leave_question.h"

#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "shell/focus/focus_handling.h"

namespace {

Platform::EventSystem* Events() { return Platform::CurrentWorld().FindComponent<Platform::EventSystem>(); }

}  // namespace

void LeaveQuestion::Awake() {
    if (yesButton) connections_.Listen(yesButton->onClick, [this] { Leave(); });
    if (noButton) connections_.Listen(noButton->onClick, [this] { Stay(); });
    if (yesButton && noButton) Platform::EventSystem::KeepNavigationWithin({yesButton.Get(), noButton.Get()});
}

// A page that goes with its scene leaves the overlay stack by itself.
void LeaveQuestion::OnDestroy() { connections_.DisconnectAll(); }

void LeaveQuestion::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(dialog);
    map.Remap(yesButton);
    map.Remap(noButton);
    map.Remap(focusBefore_);
}

bool LeaveQuestion::asking() const { return dialog && dialog->activeSelf(); }

void LeaveQuestion::Ask() {
    if (!dialog || asking()) return;
    Platform::EventSystem* events = Events();
    // Taken before the focus moves below, since Stay returns to it.
    focusBefore_ = events ? events->currentSelected() : nullptr;
    dialog->SetActive(true);
    Platform::Scenes().PushOverlay(*dialog);
    askedOnFrame_ = Platform::Time().frameCount();
    // No is the safe answer: a second press of OK does not end the game.
    if (KeepsFocus())
        Focus(noButton.Get());
    else
        Focus(nullptr);
}

void LeaveQuestion::Stay() {
    if (!asking()) return;
    // Without the pop the lobby could go on counting as covered, and its Update ignores keys while
    // it is.
    Platform::Scenes().PopOverlay(*dialog);
    dialog->SetActive(false);
    if (KeepsFocus()) Focus(focusBefore_.Get());
}

void LeaveQuestion::Leave() {
    if (asking()) Platform::Runtime::Current().Quit(0);
}

void LeaveQuestion::Update() {
    // A key reads as newly pressed for a whole frame, so when this runs after the lobby's Update
    // in the frame of asking, the same press would close the page again.
    if (!asking() || Platform::Time().frameCount() == askedOnFrame_) return;
    // Something opened over the question keeps its keys.
    if (Platform::Scenes().IsCovered(*dialog)) return;
    const Platform::InputState& in = Platform::Input();
    if (in.GetKeyDown(Platform::Key::Escape) || in.GetButtonDown(Platform::PadButton::B) ||
        in.GetButtonDown(Platform::PadButton::Back))
        Stay();
}

LeaveQuestion& BuildLeaveQuestion(Platform::World& world, Platform::Transform& canvas) {
    using namespace Platform::ViewParts;
    const glm::vec2 design = Platform::CanvasView::kDesign;
    Platform::SceneObject& page = Place(world, "Leave Page", canvas, design * 0.5f, design);
    // Takes every click meant for the lobby beneath.
    AddImage(page, "page_dim");
    Platform::SceneObject& panel = Place(world, "Leave Panel", page.transform(), design * 0.5f, {900.f, 420.f});
    AddImage(panel, "panel");
    Platform::Transform& p = panel.transform();
    AddText(Place(world, "Text Leave", p, {450.f, 290.f}, {820.f, 110.f}), "Lobster", 76, kGold,
            LeaveQuestion::kQuestion);
    LeaveQuestion& question = *canvas.gameObject().AddComponent<LeaveQuestion>();
    // Awake listens only to buttons that are already set, so these fields have to be filled before
    // it runs.
    question.yesButton = &AddButton(world, "Button Yes", p, {270.f, 110.f}, {280.f, 96.f}, "button", "YES", 48);
    question.noButton = &AddButton(world, "Button No", p, {630.f, 110.f}, {280.f, 96.f}, "button", "NO", 48);
    question.dialog = &page;
    // A page left active would count as a question already open, and Ask would return without
    // doing anything.
    page.SetActive(false);
    return question;
}
