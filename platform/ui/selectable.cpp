/*
 * Turns the flags set from outside into one state, and the state into the sprite of the target
 * image. LateUpdate asks state(), which asks IsInteractable() first. The normal sprite is picked
 * up from the image itself, so applied_ must hold what was last written there.
 */
#include "platform/ui/selectable.h"

#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace Platform {

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // The walk starts at this object's own transform, so a group on the control itself counts too.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>(); group && !group->interactable)
            return false;
    return true;
}

Selectable::State Selectable::state() const {
    // The order is the priority: a disabled control ignores a press, and a pressed one stays
    // Pressed while hovered.
    if (!IsInteractable()) return State::Disabled;
    if (pressed) return State::Pressed;
    if (hovered) return State::Highlighted;
    if (selected && !outshone) return State::Selected;
    return State::Normal;
}

void Selectable::LateUpdate() {
    if (!targetGraphic) return;
    // A sprite set from outside since the last frame is the new normal one.
    if (targetGraphic->sprite != applied_) normalSprite_ = targetGraphic->sprite;
    const std::string* sprite = &normalSprite_;
    auto use = [&](const std::string& s) {
        if (!s.empty()) sprite = &s;
    };
    switch (state()) {
        case State::Normal:
            break;
        case State::Highlighted:
            use(spriteState.highlighted);
            break;
        case State::Pressed:
            use(spriteState.pressed);
            break;
        case State::Selected:
            // With neither sprite set, the empty name is ignored and the normal sprite stays.
            use(spriteState.selected.empty() ? spriteState.highlighted : spriteState.selected);
            break;
        case State::Disabled:
            use(spriteState.disabled);
            break;
    }
    targetGraphic->sprite = *sprite;
    applied_ = *sprite;
}

void Selectable::RemapReferences(const CloneMap& map) {
    map.Remap(targetGraphic);
    for (Selectable** link : {&navigation.up, &navigation.down, &navigation.left, &navigation.right}) map.Remap(*link);
}

}  // namespace Platform
