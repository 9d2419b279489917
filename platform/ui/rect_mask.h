#pragma once

#include "platform/scene/component.h"

namespace Platform {

// Clips the graphics below it to its own rect (the reel window).
class RectMask : public Component {};

}  // namespace Platform
