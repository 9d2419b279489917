#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/lifetime.h"
#include "platform/input/key.h"
#include "platform/scene/component.h"

namespace Platform {

class Button;
class Selectable;

// Routes input to the selectables (buttons, sliders) of its world once a
// frame: the pointer (mouse or touch, in canvas units) highlights and
// presses the topmost interactable one under it, drags what it pressed and
// releases it (a button clicks when released over itself); arrows and the
// D-pad go to the selection first (a slider steps its value) and otherwise
// move it (explicit links, or the nearest selectable that way); Enter,
// Space and the pad's A submit the selection. With navigation off, only the
// pointer works. Lives on the object named "EventSystem".
class EventSystem : public Component {
public:
    bool navigationEnabled = true;

    Selectable* currentSelected() const { return selected_.Get(); }
    void SetSelectedGameObject(Selectable* selectable);

    // The selectable `from` leads to in a direction (unit vector, canvas y up), or null.
    static Selectable* FindSelectable(const Selectable& from, glm::vec2 direction,
                                      const std::vector<Selectable*>& candidates);
    // The topmost interactable selectable under `at`, or null.
    Selectable* SelectableAt(glm::vec2 at) const;
    // The topmost interactable button under `at`, or null.
    Button* ButtonAt(glm::vec2 at) const;

protected:
    void Update() override;

private:
    std::vector<Selectable*> Selectables() const;
    template <class Kind>
    Kind* TopmostAt(glm::vec2 at) const;
    void UpdatePointer();
    void Move(glm::vec2 direction);
    void Navigate(glm::vec2 direction);

    // Weak: a selectable may be destroyed between frames (a scene unloads).
    Weak<Selectable> selected_;
    Weak<Selectable> pressed_;
    Weak<Selectable> hovered_;
};

}  // namespace Platform
