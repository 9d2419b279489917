#pragma once

#include "platform/scene/component.h"

namespace Platform {

// Marks an object whose children are templates that copies are made from:
// the subtree keeps running like any other but is never drawn.
class Templates : public Component {};

}  // namespace Platform
