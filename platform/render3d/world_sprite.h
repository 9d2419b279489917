#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace Platform {

// A flat picture standing in the 3D world (a machine's cabinet on the
// lobby's carousel): a quad of `size` world units in the object's local x-y
// plane, centred on its origin, that follows the object's position, rotation
// and scale. Its front faces the object's local +z, the way the object
// looks, so a machine turned to face outward shows its picture outward;
// seen from the front the picture's top is local +y and its right edge local
// -x. A one-sided card is not drawn from behind; a two-sided one shows its
// picture mirrored there, as through glass. Without a sprite nothing is drawn.
class WorldSprite : public Component {
public:
    std::string sprite;
    glm::vec2 size{1.f};
    glm::vec4 color{1.f};
    bool twoSided = false;
};

}  // namespace Platform
