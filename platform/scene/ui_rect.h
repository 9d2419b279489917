#pragma once

#include <array>

#include <glm/vec2.hpp>

namespace Platform {

class Transform;

// An axis-aligned rectangle in canvas units.
struct UIRect {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    UIRect Intersect(const UIRect& other) const;
};

// The four corners of a rect transform in world (canvas) units: lower left,
// upper left, upper right, lower right.
std::array<glm::vec2, 4> WorldCorners(const Transform& t);
// The box around those corners.
UIRect WorldRect(const Transform& t);

}  // namespace Platform
