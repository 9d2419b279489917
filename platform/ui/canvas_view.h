#pragma once

#include <glm/vec2.hpp>

namespace Platform {

// The landscape design canvas (layout units, y up, origin at the lower left)
// fitted into an output of `output` pixels (y down): scaled evenly and
// centred, with bars on the sides or above and below.
struct CanvasView {
    static constexpr glm::vec2 kDesign{1920.f, 1080.f};

    glm::ivec2 output{1920, 1080};
    float scale = 1.f;
    glm::vec2 offset{0.f};  // pixels of bar left and top

    static CanvasView Fit(glm::ivec2 output);

    glm::vec2 ToPixels(glm::vec2 canvas) const {
        return {offset.x + canvas.x * scale, offset.y + (kDesign.y - canvas.y) * scale};
    }
    glm::vec2 ToCanvas(glm::vec2 pixels) const {
        return {(pixels.x - offset.x) / scale, kDesign.y - (pixels.y - offset.y) / scale};
    }
};

}  // namespace Platform
