#pragma once

#include "platform/scene/component.h"

namespace Platform {

// Fades a whole subtree: its alpha multiplies down into every graphic below.
class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace Platform
