#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/scene/component.h"

namespace Platform {

class Image;

// Something on the UI that the event system points at, selects and moves
// the selection between: buttons, sliders. It keeps the state the event
// system sets, shows a sprite per state on its target image and links to
// its neighbours; each kind answers the pointer, the arrows and submit in
// its own way through the On... hooks.
class Selectable : public Component {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    enum class NavigationMode { None, Automatic, Explicit };

    struct SpriteState {
        std::string highlighted, pressed, selected, disabled;
    };
    struct Navigation {
        NavigationMode mode = NavigationMode::Automatic;
        Selectable* up = nullptr;
        Selectable* down = nullptr;
        Selectable* left = nullptr;
        Selectable* right = nullptr;
    };

    // The image whose sprite follows the state; the sprite it is given is the normal one.
    Image* targetGraphic = nullptr;
    SpriteState spriteState;
    Navigation navigation;
    bool interactable = true;

    // Interactable, active and not inside a group that switches input off.
    bool IsInteractable() const;
    State state() const;

    // Set by the event system.
    bool hovered = false;
    bool pressed = false;
    bool selected = false;
    // Selected while the pointer rests on another control: drawn as not selected.
    bool outshone = false;

    // What the event system hands on; positions in canvas units.
    virtual void OnPointerDown(glm::vec2 at) { (void)at; }
    // Every frame the pointer stays down after pressing this, wherever it is.
    virtual void OnDrag(glm::vec2 at) { (void)at; }
    // `over`: the pointer was released over this selectable.
    virtual void OnPointerUp(bool over) { (void)over; }
    // An arrow or D-pad press while selected (unit vector, canvas y up).
    // True when the press was used here, so the selection stays.
    virtual bool OnMove(glm::vec2 direction) {
        (void)direction;
        return false;
    }
    // Enter, Space or the pad's A while selected.
    virtual void OnSubmit() {}

protected:
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

private:
    std::string normalSprite_;
    std::string applied_;
};

}  // namespace Platform
