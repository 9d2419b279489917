#pragma once

#include <glm/vec4.hpp>

#include "platform/tween/tween.h"

namespace Platform {

class CanvasGroup;
class Graphic;

// Fades of the UI. Each targets the component itself (key: its address;
// life: the component's), so queries find them by &graphic or &group.
// They live with the UI so that the tweens need not know it.
Tween Color(Graphic& graphic, glm::vec4 end, float duration);  // all four channels
Tween Alpha(Graphic& graphic, float end, float duration);      // the colour's alpha only
Tween Alpha(CanvasGroup& group, float end, float duration);

}  // namespace Platform
