#pragma once

#include "platform/core/lifetime.h"
#include "platform/scene/component.h"

namespace Platform {
class Image;
class Selectable;
}  // namespace Platform

// A glowing ring round the focused control, so that on a television or with
// keys or a pad the player always sees what OK, Enter or A will press: the
// button's own highlighted picture alone is too faint on some of them. It
// follows the world's event system ("EventSystem") from one control to the
// next, also into overlays loaded on top, and breathes gently. Not shown on
// touch-only devices, nor while the focused control is switched off, nor
// while the pointer rests on another control (that one is lit instead).
class FocusFrame : public Platform::Component {
public:
    // Layout units the ring stands out past the control on each side.
    float margin = 14.f;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Hide();

    Platform::Weak<Platform::Selectable> shown_;
    Platform::Weak<Platform::Image> ring_;
};
