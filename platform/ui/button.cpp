/*
 * Turns a release over the button into onClick while it is interactable.
 */
#include "platform/ui/button.h"

namespace Platform {

void Button::Click() {
    if (IsInteractable()) onClick.Raise();
}

void Button::OnPointerUp(bool over) {
    if (over) Click();
}

}  // namespace Platform
