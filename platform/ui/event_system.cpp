/*
 * Turns one frame's input into calls and flags on selectables. Update runs the pointer first: a
 * depth-first walk of the scenes finds the topmost target, and the nearest enabled selectable at
 * or above it becomes hovered, pressed, dragged or released. Arrow and submit input then acts on
 * the selection, which a press in that same frame may already have moved. Three weak references
 * (selected, pressed, hovered) carry the state between frames, and the matching flags on the
 * selectables are changed along with them.
 */
#include "platform/ui/event_system.h"

#include <limits>

#include <glm/geometric.hpp>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"

namespace Platform {

namespace {

// Exact for turned and scaled rects too; a rect scaled to nothing contains nothing.
bool Contains(const Transform& t, glm::vec2 at) {
    // The point is brought into the rect's own space, where the rect is axis-aligned whatever its
    // rotation, so two range checks are enough. The edges count as inside: on an edge shared by
    // two rects both match, and the one drawn later wins.
    const glm::vec2 local(t.InverseTransformPoint({at, 0.f}));
    const glm::vec2 lo = t.rectMin(), hi = lo + t.rectSize();
    return local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y;
}

// One enabled graphic with raycastTarget on is enough. A selectable that is not interactable
// therefore still stops the pointer if it has such a graphic, and lets it through if it has none.
bool IsPointerTarget(const SceneObject& object) {
    for (const Graphic* g : object.GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget) return true;
    const Selectable* s = object.GetComponent<Selectable>();
    return s && s->IsInteractable();
}

}  // namespace

// The old selection is cleared before the new one is set, so selecting the same control again
// leaves it selected. Its outshone flag goes too, because Update only refreshes that flag on the
// current selection. Null just clears the selection.
void EventSystem::SetSelectedGameObject(Selectable* selectable) {
    if (Selectable* old = selected_.Get()) {
        old->selected = false;
        old->outshone = false;
    }
    selected_ = selectable;
    if (selectable) selectable->selected = true;
}

std::vector<Selectable*> EventSystem::Selectables() const {
    std::vector<Selectable*> found;
    for (Selectable* s : world().FindComponents<Selectable>())
        if (s->IsInteractable()) found.push_back(s);
    return found;
}

// Drawing order: scenes in load order, each hierarchy depth first, parents
// under their children; so the last target met is the topmost.
void EventSystem::Raycast(SceneObject& object, glm::vec2 at, const UIRect* clip, SceneObject*& top) {
    // Returning here, or at the canvas group below, skips the whole subtree and not just this
    // object.
    if (!object.activeInHierarchy() || object.GetComponent<Templates>()) return;
    if (const CanvasGroup* g = object.GetComponent<CanvasGroup>();
        g && g->enabled() && (!g->blocksRaycasts || g->alpha <= 0.f))
        return;
    // Lives in this call's frame, so the pointer handed to the children stays valid for the whole
    // recursion below. Nested masks narrow it step by step, and a mask also clips its own object.
    UIRect ownClip;
    if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->enabled()) {
        ownClip = WorldRect(object.transform());
        if (clip) ownClip = ownClip.Intersect(*clip);
        clip = &ownClip;
    }
    // The children are visited whether or not this rect holds the point, so a child reaching
    // outside its parent can still be hit.
    if ((!clip || clip->Contains(at)) && IsPointerTarget(object) && Contains(object.transform(), at)) top = &object;
    const Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) Raycast(t.GetChild(i)->gameObject(), at, clip, top);
}

// The same `top` passes through all roots of all scenes, so a hit in a later scene replaces one
// from an earlier scene.
SceneObject* EventSystem::RaycastAt(glm::vec2 at) const {
    SceneObject* top = nullptr;
    const World& w = world();
    for (std::size_t s = 0; s < w.sceneCount(); ++s) {
        const Scene& scene = w.scene(s);
        for (std::size_t r = 0; r < scene.rootCount(); ++r) Raycast(*scene.root(r), at, nullptr, top);
    }
    return top;
}

Selectable* EventSystem::SelectableAt(glm::vec2 at) const {
    // The first enabled selectable on the way up decides. If it is not interactable the answer is
    // null and the climb stops, while a disabled one is passed over.
    for (SceneObject* o = RaycastAt(at); o; o = o->parent())
        for (Selectable* s : o->GetComponents<Selectable>())
            if (s->enabled()) return s->IsInteractable() ? s : nullptr;
    return nullptr;
}

// Null also when the topmost selectable is of another kind, such as a slider; no button beneath it
// is looked for.
Button* EventSystem::ButtonAt(glm::vec2 at) const { return dynamic_cast<Button*>(SelectableAt(at)); }

Selectable* EventSystem::FindSelectable(const Selectable& from, glm::vec2 direction,
                                        const std::vector<Selectable*>& candidates) {
    using Mode = Selectable::NavigationMode;
    if (from.navigation.mode == Mode::None) return nullptr;
    // The vertical part is tested first, and whatever is not up, down or left counts as right. An
    // unset link gives null, which leaves the selection where it is.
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
        // This is a distance only because `direction` has length 1. Candidates level with the
        // origin or behind it are dropped.
        const float ahead = glm::dot(to, direction);
        if (ahead <= 0.f) continue;
        const float across = glm::length(to - ahead * direction);
        // Sideways distance counts double. Going right, a centre at (100, 0) scores 100 and one at
        // (60, 30) scores 60 + 2 * 30 = 120, so the first wins although it is farther away. On a
        // tie the earlier candidate stays.
        const float score = ahead + 2.f * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

void EventSystem::KeepNavigationWithin(const std::vector<Selectable*>& group) {
    using Mode = Selectable::NavigationMode;
    // Found by position first, so none may stay out of automatic navigation meanwhile.
    for (Selectable* s : group) s->navigation.mode = Mode::Automatic;
    // Gathered for the whole group before any is written, so the searches all run while the
    // members are still Automatic.
    std::vector<Selectable::Navigation> links;
    for (Selectable* from : group) {
        const auto to = [&](glm::vec2 direction) { return FindSelectable(*from, direction, group); };
        links.push_back({Mode::Explicit, to({0.f, 1.f}), to({0.f, -1.f}), to({-1.f, 0.f}), to({1.f, 0.f})});
    }
    for (std::size_t i = 0; i < group.size(); ++i) group[i]->navigation = links[i];
}

void EventSystem::Navigate(glm::vec2 direction) {
    const std::vector<Selectable*> selectables = Selectables();
    if (selectables.empty()) return;
    Selectable* current = selected_.Get();
    // Without a usable selection, the arrow only gives the focus to the first control that takes
    // navigation; it does not move a step further.
    if (!current || !current->IsInteractable()) {
        // Controls that take no navigation (a touch screen's) are not given the focus by an arrow either.
        for (Selectable* s : selectables)
            if (s->navigation.mode != Selectable::NavigationMode::None) {
                SetSelectedGameObject(s);
                break;
            }
        return;
    }
    // Explicit links bypass the filtered list, so the target is checked here. A link to a control
    // that is not interactable drops the press instead of looking beyond it.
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
    // Press and release are tested separately, so a press and release within one frame still reach
    // both handlers.
    if (in.GetPointerDown() && under) {
        // A release we never saw (the window lost the pointer) ends the old press.
        if (Selectable* old = pressed_.Get()) old->pressed = false;
        pressed_ = under;
        under->pressed = true;
        // What was pressed is what the keys go on with; controls kept out of
        // navigation (a touch screen's) take no focus.
        if (under->navigation.mode != Selectable::NavigationMode::None) SetSelectedGameObject(under);
        under->OnPointerDown(at);
    } else if (Selectable* held = pressed_.Get(); held && in.GetPointer() && held->IsInteractable()) {
        // Goes to the control that was pressed, not the one under the pointer, so a drag carries
        // on outside its rect.
        held->OnDrag(at);
    }
    if (in.GetPointerUp()) {
        if (Selectable* released = pressed_.Get()) {
            // The press is cleared before the handler runs, so the handler already sees the
            // control as released. Pressing A and letting go over B passes false to A.
            released->pressed = false;
            pressed_ = nullptr;
            if (released->IsInteractable()) released->OnPointerUp(released == under);
        }
    }
}

void EventSystem::Update() {
    UpdatePointer();
    // One highlight at a time: the pointer resting on another control outshines the focus.
    if (Selectable* focused = selected_.Get()) {
        const Selectable* under = hovered_.Get();
        // Worked out after the pointer, so it uses this frame's hover and selection, and ahead of
        // the navigation check, so it is kept up with navigation off too.
        focused->outshone = under && under != focused;
    }
    if (!navigationEnabled) return;
    const InputState& in = Input();
    // The four directions are independent: Up and Right pressed in one frame make two moves, the
    // second starting from wherever the first left the selection.
    if (in.GetKeyDown(Key::Up) || in.GetButtonDown(PadButton::DpadUp)) Move({0.f, 1.f});
    if (in.GetKeyDown(Key::Down) || in.GetButtonDown(PadButton::DpadDown)) Move({0.f, -1.f});
    if (in.GetKeyDown(Key::Left) || in.GetButtonDown(PadButton::DpadLeft)) Move({-1.f, 0.f});
    if (in.GetKeyDown(Key::Right) || in.GetButtonDown(PadButton::DpadRight)) Move({1.f, 0.f});
    const bool primary = in.GetKeyDown(Key::Space) || in.GetButtonDown(PadButton::A);
    // Taking the press ends the frame's handling, so Enter pressed in the same frame does not
    // submit either.
    if (primary && onPrimaryPress && onPrimaryPress()) return;
    // Read afresh, since the arrows or the callback above may have changed the selection.
    Selectable* current = selected_.Get();
    if (current && current->IsInteractable() && (in.GetKeyDown(Key::Enter) || primary)) current->OnSubmit();
}

}  // namespace Platform
