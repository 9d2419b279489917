#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace Platform {

// A box that rays can hit: `center` and `size` in the object's local units,
// so it moves, turns and scales with the object's transform. A negative size
// counts as its magnitude; a box flat to nothing on an axis (or on an object
// scaled to nothing) is never hit. Switched off, it is ignored.
class BoxCollider : public Component {
public:
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};
};

}  // namespace Platform
