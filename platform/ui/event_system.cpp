#include "platform/ui/event_system.h"

#include <limits>

#include <glm/geometric.hpp>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_rect.h"

namespace Platform {

namespace {

// A group at alpha 0 that blocks raycasts, or one that does not, hides its selectables from the pointer.
bool TakesPointer(const Selectable& s) {
    for (const Transform* t = &s.transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
            g && (!g->blocksRaycasts || g->alpha <= 0.f))
            return false;
    return true;
}

}  // namespace

void EventSystem::SetSelectedGameObject(Selectable* selectable) {
    if (Selectable* old = selected_.Get()) old->selected = false;
    selected_ = selectable;
    if (selectable) selectable->selected = true;
}

std::vector<Selectable*> EventSystem::Selectables() const {
    std::vector<Selectable*> found;
    for (Selectable* s : world().FindComponents<Selectable>())
        if (s->IsInteractable()) found.push_back(s);
    return found;
}

template <class Kind>
Kind* EventSystem::TopmostAt(glm::vec2 at) const {
    // Later in the hierarchy is drawn later, so on top.
    Kind* top = nullptr;
    for (Selectable* s : Selectables())
        if (auto* k = dynamic_cast<Kind*>(s); k && TakesPointer(*s) && WorldRect(s->transform()).Contains(at)) top = k;
    return top;
}

Selectable* EventSystem::SelectableAt(glm::vec2 at) const { return TopmostAt<Selectable>(at); }

Button* EventSystem::ButtonAt(glm::vec2 at) const { return TopmostAt<Button>(at); }

Selectable* EventSystem::FindSelectable(const Selectable& from, glm::vec2 direction,
                                        const std::vector<Selectable*>& candidates) {
    using Mode = Selectable::NavigationMode;
    if (from.navigation.mode == Mode::None) return nullptr;
    if (from.navigation.mode == Mode::Explicit) {
        if (direction.y > 0.5f) return from.navigation.up;
        if (direction.y < -0.5f) return from.navigation.down;
        if (direction.x < -0.5f) return from.navigation.left;
        return from.navigation.right;
    }
    // Automatic: the nearest centre ahead, favouring selectables straight ahead.
    const glm::vec2 origin = WorldRect(from.transform()).center();
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : candidates) {
        if (s == &from || s->navigation.mode == Mode::None) continue;
        const glm::vec2 to = WorldRect(s->transform()).center() - origin;
        const float ahead = glm::dot(to, direction);
        if (ahead <= 0.f) continue;
        const float across = glm::length(to - ahead * direction);
        const float score = ahead + 2.f * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

void EventSystem::Navigate(glm::vec2 direction) {
    const std::vector<Selectable*> selectables = Selectables();
    if (selectables.empty()) return;
    Selectable* current = selected_.Get();
    if (!current || !current->IsInteractable()) {
        SetSelectedGameObject(selectables.front());
        return;
    }
    if (Selectable* next = FindSelectable(*current, direction, selectables); next && next->IsInteractable())
        SetSelectedGameObject(next);
}

void EventSystem::Move(glm::vec2 direction) {
    // The selection may use the press itself (a slider stepping its value).
    if (Selectable* current = selected_.Get(); current && current->IsInteractable() && current->OnMove(direction))
        return;
    Navigate(direction);
}

void EventSystem::UpdatePointer() {
    const InputState& in = Input();
    const glm::vec2 at = in.pointerPosition();
    Selectable* under = SelectableAt(at);
    if (hovered_.Get() != under) {
        if (Selectable* old = hovered_.Get()) old->hovered = false;
        hovered_ = under;
        if (under) under->hovered = true;
    }
    if (in.GetPointerDown() && under) {
        // A release we never saw (the window lost the pointer) ends the old press.
        if (Selectable* old = pressed_.Get()) old->pressed = false;
        pressed_ = under;
        under->pressed = true;
        under->OnPointerDown(at);
    } else if (Selectable* held = pressed_.Get(); held && in.GetPointer() && held->IsInteractable()) {
        held->OnDrag(at);
    }
    if (in.GetPointerUp()) {
        if (Selectable* released = pressed_.Get()) {
            released->pressed = false;
            pressed_ = nullptr;
            if (released->IsInteractable()) released->OnPointerUp(released == under);
        }
    }
}

void EventSystem::Update() {
    UpdatePointer();
    if (!navigationEnabled) return;
    const InputState& in = Input();
    if (in.GetKeyDown(Key::Up) || in.GetButtonDown(PadButton::DpadUp)) Move({0.f, 1.f});
    if (in.GetKeyDown(Key::Down) || in.GetButtonDown(PadButton::DpadDown)) Move({0.f, -1.f});
    if (in.GetKeyDown(Key::Left) || in.GetButtonDown(PadButton::DpadLeft)) Move({-1.f, 0.f});
    if (in.GetKeyDown(Key::Right) || in.GetButtonDown(PadButton::DpadRight)) Move({1.f, 0.f});
    Selectable* current = selected_.Get();
    if (current && current->IsInteractable() &&
        (in.GetKeyDown(Key::Enter) || in.GetKeyDown(Key::Space) || in.GetButtonDown(PadButton::A)))
        current->OnSubmit();
}

}  // namespace Platform
