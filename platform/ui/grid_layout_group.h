#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/component.h"

namespace Platform {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Arranges the active children of its rect in a grid of equal cells, from
// the top-left corner, filling rows first (Horizontal) or columns first.
class GridLayoutGroup : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.f};
    glm::vec2 spacing{0.f};
    RectOffset padding;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Places every active child now: anchored to the top-left corner, sized
    // to the cell and moved so that its rect fills its cell.
    void SetLayout();
};

}  // namespace Platform
