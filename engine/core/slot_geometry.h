#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/grid_layout_group.h"

namespace RavvelFramework {

// The size of a cell and the window's margins: the layouter sets the grids
// from them, the holders and lines that sit in the grids read them.
struct SlotGeometry {
    glm::vec2 sizeSymbol{150.f, 150.f};
    glm::vec2 spacingSymbol{0.f, 0.f};
    Platform::RectOffset paddingMainScreen;
};

}  // namespace RavvelFramework
