#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/scene/component.h"

namespace Platform {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A line or block of text; the font is found by name at draw time.
class Text : public Component {
public:
    std::string text;
    std::string font;
    int fontSize = 14;
    glm::vec4 color{1.f};
    TextAlignment alignment = TextAlignment::MiddleCenter;
};

}  // namespace Platform
