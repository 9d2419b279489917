/*
 * Fits the design canvas into an output size.
 */
#include "platform/ui/canvas_view.h"

#include <algorithm>

#include <glm/common.hpp>

namespace Platform {

CanvasView CanvasView::Fit(glm::ivec2 output) {
    CanvasView view;
    // At least one pixel each way keeps `scale` above zero, since ToCanvas divides by it.
    view.output = glm::max(output, glm::ivec2(1));
    const glm::vec2 size(view.output);
    // For 1600 by 1200 the smaller ratio, 0.833, wins: the picture is 900 high, with 150 pixels of
    // bar above and below.
    view.scale = std::min(size.x / kDesign.x, size.y / kDesign.y);
    view.offset = (size - kDesign * view.scale) * 0.5f;
    return view;
}

}  // namespace Platform
