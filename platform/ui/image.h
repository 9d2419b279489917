#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace Platform {

// A picture on the UI: the sprite is named, and the presentation layer
// finds and rasterises it; the colour tints it. Without a sprite nothing is
// drawn (a plain panel is a sprite too).
class Image : public Graphic {
public:
    std::string sprite;
    bool preserveAspect = false;

    std::string mainTexture() const override { return sprite; }
};

}  // namespace Platform
