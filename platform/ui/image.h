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
    // The share of its drawn size (on each side) a picture is made at and
    // then stretched: below 1 for soft, full-screen pictures such as
    // backgrounds, whose pixels are the most a scene holds.
    float detail = 1.f;

    std::string mainTexture() const override { return sprite; }
};

}  // namespace Platform
