#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace Platform {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A line or block of text; the font is found by name at draw time.
class Text : public Graphic {
public:
    std::string text;
    std::string font;
    int fontSize = 14;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    // Long lines break at spaces to fit the rect's width.
    bool wrap = true;
};

}  // namespace Platform
