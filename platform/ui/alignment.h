#pragma once

#include <glm/vec2.hpp>

namespace Platform {

// Where something sits in a rect: a text in its box, a layout's children in
// their group. Row by row from the top, left to right.
enum class Alignment {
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

// How far across (x) and down (y) the alignment sits: 0, 0.5 or 1, from the
// left and from the top.
inline glm::vec2 AlignmentFraction(Alignment alignment) {
    const int a = static_cast<int>(alignment);
    return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

}  // namespace Platform
