/*
 * Places a transform's local rect in world space, as corners or as the axis-aligned box around
 * them, and clips such boxes against each other.
 */
#include "platform/scene/ui_rect.h"

#include <glm/common.hpp>

#include "platform/scene/transform.h"

namespace Platform {

UIRect UIRect::Intersect(const UIRect& other) const {
    UIRect r{glm::max(min, other.min), glm::min(max, other.max)};
    // Boxes apart leave max below min: x 0..10 against 20..30 gives min 20, max 10. Collapsing max
    // onto min keeps size() from going negative.
    if (r.empty()) r.max = r.min;
    return r;
}

std::array<glm::vec2, 4> WorldCorners(const Transform& t) {
    const glm::vec2 lo = t.rectMin(), hi = lo + t.rectSize();
    const glm::vec2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = glm::vec2(t.TransformPoint({local[i], 0.f}));
    return out;
}

UIRect WorldRect(const Transform& t) {
    const auto c = WorldCorners(t);
    UIRect r{c[0], c[0]};
    for (const glm::vec2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

}  // namespace Platform
