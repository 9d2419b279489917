#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/scene/component.h"

namespace Platform {

// A picture on the UI: the sprite is named, and the presentation layer
// finds and rasterises it; the colour tints it.
class Image : public Component {
public:
    std::string sprite;
    glm::vec4 color{1.f};
    bool preserveAspect = false;
};

}  // namespace Platform
