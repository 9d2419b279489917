#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/key.h"
#include "platform/scene/component.h"

namespace Platform {

class Button;

// Routes input to the buttons of its world once a frame: the pointer
// (mouse or touch, in canvas units) highlights, presses and clicks the
// topmost interactable button under it; arrows and the D-pad move the
// selection (explicit links, or the nearest button that way); Enter, Space
// and the pad's A click the selection. With navigation off, only the pointer
// works. Lives on the object named "EventSystem".
class EventSystem : public Component {
public:
    bool navigationEnabled = true;

    Button* currentSelected() const { return selected_; }
    void SetSelectedGameObject(Button* button);

    // The button `from` leads to in a direction (unit vector, canvas y up), or null.
    static Button* FindSelectable(const Button& from, glm::vec2 direction, const std::vector<Button*>& candidates);
    // The topmost interactable button under `at`, or null.
    Button* ButtonAt(glm::vec2 at) const;

protected:
    void Update() override;

private:
    std::vector<Button*> Buttons() const;
    void Navigate(glm::vec2 direction);

    Button* selected_ = nullptr;
    Button* pressed_ = nullptr;
    Button* hovered_ = nullptr;
};

}  // namespace Platform
