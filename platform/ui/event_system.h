#pragma once

#include <functional>

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/lifetime.h"
#include "platform/input/key.h"
#include "platform/scene/component.h"

namespace Platform {

class Button;
class SceneObject;
class Selectable;
struct UIRect;

// Routes input to the selectables (buttons, sliders) of its world once a
// frame: the pointer (mouse or touch, in canvas units) goes to the topmost
// pointer target under it, in drawing order: a graphic with raycastTarget on
// (an image, a text, an invisible collider area) or an interactable
// selectable's rect. The target's nearest selectable (on its own object or
// above it) gets the pointer; a target without one, or whose selectable is
// not interactable, swallows it, so an overlay blocks what lies beneath.
// Targets inside a canvas group at alpha 0 or that does not block raycasts,
// outside their rect mask or under a Templates object do not count. The
// pointer highlights and presses that selectable, drags what it pressed and
// releases it (a button clicks when released over itself); a press also
// moves the selection to it (unless it takes no navigation), and while the
// pointer rests on another control the selection shows no highlight, so only
// one control is lit at a time; arrows and the
// D-pad go to the selection first (a slider steps its value) and otherwise
// move it (explicit links, or the nearest selectable that way); Enter,
// Space and the pad's A submit the selection. With navigation off, only the
// pointer works. Lives on the object named "EventSystem".
class EventSystem : public Component {
public:
    bool navigationEnabled = true;
    // Space and the pad's A are offered here before the focused control gets
    // them; true keeps them (a machine spins on them whatever has the focus).
    std::function<bool()> onPrimaryPress;

    Selectable* currentSelected() const { return selected_.Get(); }
    Selectable* currentHovered() const { return hovered_.Get(); }
    void SetSelectedGameObject(Selectable* selectable);

    // The selectable `from` leads to in a direction (unit vector, canvas y up), or null.
    static Selectable* FindSelectable(const Selectable& from, glm::vec2 direction,
                                      const std::vector<Selectable*>& candidates);
    // Links each of `group` to its nearest neighbour in the group each way
    // (explicit navigation), so the arrows never lead out of it: an
    // overlay's buttons keep the focus while the overlay is open.
    static void KeepNavigationWithin(const std::vector<Selectable*>& group);
    // The object of the topmost pointer target under `at`, or null.
    SceneObject* RaycastAt(glm::vec2 at) const;
    // The interactable selectable that takes the pointer at `at`, or null
    // (nothing there, or blocked by what lies on top).
    Selectable* SelectableAt(glm::vec2 at) const;
    // The same when it is a button.
    Button* ButtonAt(glm::vec2 at) const;

protected:
    void Update() override;

private:
    std::vector<Selectable*> Selectables() const;
    static void Raycast(SceneObject& object, glm::vec2 at, const UIRect* clip, SceneObject*& top);
    void UpdatePointer();
    void Move(glm::vec2 direction);
    void Navigate(glm::vec2 direction);

    // Weak: a selectable may be destroyed between frames (a scene unloads).
    Weak<Selectable> selected_;
    Weak<Selectable> pressed_;
    Weak<Selectable> hovered_;
};

}  // namespace Platform
