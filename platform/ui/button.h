#pragma once

#include <string>

#include "platform/core/channel.h"
#include "platform/scene/component.h"

namespace Platform {

class Image;

// A clickable UI element with a sprite per state. The event system moves
// the pointer, selection and presses onto it; Click() is also the way for
// code to press it.
class Button : public Component {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    enum class NavigationMode { None, Automatic, Explicit };

    struct SpriteState {
        std::string highlighted, pressed, selected, disabled;
    };
    struct Navigation {
        NavigationMode mode = NavigationMode::Automatic;
        Button* up = nullptr;
        Button* down = nullptr;
        Button* left = nullptr;
        Button* right = nullptr;
    };

    // The image whose sprite follows the state; the sprite it is given is the normal one.
    Image* targetGraphic = nullptr;
    SpriteState spriteState;
    Navigation navigation;
    bool interactable = true;
    Channel<> onClick;

    // Interactable, active and not inside a group that switches input off.
    bool IsInteractable() const;
    State state() const;
    // Raises onClick when interactable.
    void Click();

    // Set by the event system.
    bool hovered = false;
    bool pressed = false;
    bool selected = false;

protected:
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

private:
    std::string normalSprite_;
    std::string applied_;
};

}  // namespace Platform
