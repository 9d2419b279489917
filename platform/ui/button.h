#pragma once

#include "platform/core/channel.h"
#include "platform/ui/selectable.h"

namespace Platform {

// A clickable UI element with a sprite per state. The event system moves
// the pointer, selection and presses onto it; Click() is also the way for
// code to press it.
class Button : public Selectable {
public:
    Channel<> onClick;

    // Raises onClick when interactable.
    void Click();

    // Released over the button, or submitted while selected: a click.
    void OnPointerUp(bool over) override;
    void OnSubmit() override { Click(); }
};

}  // namespace Platform
