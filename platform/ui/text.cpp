#include "platform/ui/text.h"

#include "platform/scene/transform.h"

namespace Platform {

void Text::SetLayoutSize(glm::vec2 size) {
    if (layoutSize_ == size) return;
    layoutSize_ = size;
    SetVerticesDirty();
}

std::array<glm::vec2, 2> Text::LayoutBox() const {
    const Transform& t = transform();
    const glm::vec2 lo = t.rectMin(), rect = t.rectSize();
    const glm::vec2 size = layoutSize_.value_or(rect);
    // Upper alignments hug the rect's top edge (y up), lower ones its bottom.
    const glm::vec2 down = AlignmentFraction(alignment);
    const glm::vec2 f{down.x, 1.f - down.y};
    const glm::vec2 min = lo + (rect - size) * f;
    return {min, min + size};
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    const auto [min, max] = LayoutBox();
    vh.AddRectQuad(min, max, ToColor32(color));
}

}  // namespace Platform
