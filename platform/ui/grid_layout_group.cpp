/*
 * Lays children out in a grid of equal cells. SetLayout collects the active ones in child order,
 * works out how many go on one line of the start axis, then turns each index into a column and a
 * row and moves the child there.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/scene_object.h"

namespace Platform {

void GridLayoutGroup::SetLayout() {
    Transform& rect = transform();
    std::vector<Transform*> cells;
    for (std::size_t i = 0; i < rect.childCount(); ++i) {
        Transform* child = rect.GetChild(i);
        if (child->gameObject().activeSelf()) cells.push_back(child);
    }
    if (cells.empty()) return;

    const glm::vec2 step = cellSize + spacing;
    const int count = static_cast<int>(cells.size());
    // How many cells fit along the first axis before the grid wraps.
    int perLine = count;
    if (constraint != Constraint::Flexible) {
        // True when the fixed count is itself the length of a line. Otherwise it is the number of
        // lines, and the length is the cell count divided by it, rounded up: 7 cells in 3 lines
        // give (7 + 3 - 1) / 3 = 3 per line.
        const bool alongColumns = (constraint == Constraint::FixedColumnCount) == (startAxis == Axis::Horizontal);
        const int fixed = std::max(1, constraintCount);
        perLine = alongColumns ? fixed : (count + fixed - 1) / fixed;
    } else {
        const glm::vec2 size = rect.rectSize();
        const float room = startAxis == Axis::Horizontal ? size.x - padding.left - padding.right
                                                         : size.y - padding.top - padding.bottom;
        const bool horizontal = startAxis == Axis::Horizontal;
        const float pitch = horizontal ? step.x : step.y;
        const float gap = horizontal ? spacing.x : spacing.y;
        // A line of n cells has only n - 1 gaps, so one gap is added to the room: 320 with cells
        // of 100 and gaps of 10 gives 330 / 110 = 3. Without a positive pitch and room, all cells
        // stay on one line.
        if (pitch > 0.f && room > 0.f) perLine = std::max(1, static_cast<int>(std::floor((room + gap) / pitch)));
    }

    const glm::vec2 origin = rect.rectMin() + glm::vec2(0.f, rect.rectSize().y);  // top-left corner, local
    for (int i = 0; i < count; ++i) {
        const int along = i % perLine;
        const int across = i / perLine;
        const int column = startAxis == Axis::Horizontal ? along : across;
        const int row = startAxis == Axis::Horizontal ? across : along;
        Transform& cell = *cells[static_cast<std::size_t>(i)];
        cell.SetAnchors({0.f, 1.f}, {0.f, 1.f});
        cell.SetSizeDelta(cellSize);
        const glm::vec2 topLeft = origin + glm::vec2(padding.left + column * step.x, -(padding.top + row * step.y));
        const glm::vec2 pivot = cell.pivot();
        // The position is that of the pivot, with y up: a pivot y of 1 lies on the cell's top
        // edge, 0 a cell height below it.
        const glm::vec2 at = topLeft + glm::vec2(pivot.x * cellSize.x, -(1.f - pivot.y) * cellSize.y);
        cell.SetLocalPosition({at.x, at.y, cell.localPosition().z});
    }
}

}  // namespace Platform
