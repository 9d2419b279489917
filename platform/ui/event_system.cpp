#include "platform/ui/event_system.h"

#include <limits>

#include <glm/geometric.hpp>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_rect.h"

namespace Platform {

namespace {

// A group at alpha 0 that blocks raycasts, or one that does not, hides its buttons from the pointer.
bool TakesPointer(const Button& b) {
    for (const Transform* t = &b.transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>(); g && (!g->blocksRaycasts || g->alpha <= 0.f))
            return false;
    return true;
}

}  // namespace

void EventSystem::SetSelectedGameObject(Button* button) {
    if (selected_) selected_->selected = false;
    selected_ = button;
    if (selected_) selected_->selected = true;
}

std::vector<Button*> EventSystem::Buttons() const {
    std::vector<Button*> found;
    for (Button* b : world().FindComponents<Button>())
        if (b->IsInteractable()) found.push_back(b);
    return found;
}

Button* EventSystem::ButtonAt(glm::vec2 at) const {
    // Later in the hierarchy is drawn later, so on top.
    Button* top = nullptr;
    for (Button* b : Buttons())
        if (TakesPointer(*b) && WorldRect(b->transform()).Contains(at)) top = b;
    return top;
}

Button* EventSystem::FindSelectable(const Button& from, glm::vec2 direction, const std::vector<Button*>& candidates) {
    if (from.navigation.mode == Button::NavigationMode::None) return nullptr;
    if (from.navigation.mode == Button::NavigationMode::Explicit) {
        if (direction.y > 0.5f) return from.navigation.up;
        if (direction.y < -0.5f) return from.navigation.down;
        if (direction.x < -0.5f) return from.navigation.left;
        return from.navigation.right;
    }
    // Automatic: the nearest centre ahead, favouring buttons straight ahead.
    const glm::vec2 origin = WorldRect(from.transform()).center();
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : candidates) {
        if (b == &from || b->navigation.mode == Button::NavigationMode::None) continue;
        const glm::vec2 to = WorldRect(b->transform()).center() - origin;
        const float ahead = glm::dot(to, direction);
        if (ahead <= 0.f) continue;
        const float across = glm::length(to - ahead * direction);
        const float score = ahead + 2.f * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

void EventSystem::Navigate(glm::vec2 direction) {
    const std::vector<Button*> buttons = Buttons();
    if (buttons.empty()) return;
    if (!selected_ || !selected_->IsInteractable()) {
        SetSelectedGameObject(buttons.front());
        return;
    }
    if (Button* next = FindSelectable(*selected_, direction, buttons); next && next->IsInteractable()) SetSelectedGameObject(next);
}

void EventSystem::Update() {
    const InputState& in = Input();
    const glm::vec2 at = in.pointerPosition();
    Button* under = ButtonAt(at);
    if (hovered_ != under) {
        if (hovered_) hovered_->hovered = false;
        hovered_ = under;
        if (hovered_) hovered_->hovered = true;
    }
    if (in.GetPointerDown() && under) {
        pressed_ = under;
        pressed_->pressed = true;
    }
    if (in.GetPointerUp() && pressed_) {
        Button* released = pressed_;
        released->pressed = false;
        pressed_ = nullptr;
        if (released == under) released->Click();
    }

    if (!navigationEnabled) return;
    if (in.GetKeyDown(Key::Up) || in.GetButtonDown(PadButton::DpadUp)) Navigate({0.f, 1.f});
    if (in.GetKeyDown(Key::Down) || in.GetButtonDown(PadButton::DpadDown)) Navigate({0.f, -1.f});
    if (in.GetKeyDown(Key::Left) || in.GetButtonDown(PadButton::DpadLeft)) Navigate({-1.f, 0.f});
    if (in.GetKeyDown(Key::Right) || in.GetButtonDown(PadButton::DpadRight)) Navigate({1.f, 0.f});
    if (selected_ && (in.GetKeyDown(Key::Enter) || in.GetKeyDown(Key::Space) || in.GetButtonDown(PadButton::A)))
        selected_->Click();
}

}  // namespace Platform
