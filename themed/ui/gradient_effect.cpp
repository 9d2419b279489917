#include "themed/ui/gradient_effect.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"

namespace Corvala::Slot {

namespace {

void Tint(Platform::UIVertex& v, const glm::vec4& by) {
    v.color = Platform::ToColor32(Platform::FromColor32(v.color) * by);
}

}  // namespace

Platform::Graphic* GradientEffect::targetGraphic() {
    if (!_targetGraphic) _targetGraphic = gameObject().GetComponent<Platform::Graphic>();
    return _targetGraphic.Get();
}

void GradientEffect::RemapReferences(const Platform::CloneMap& map) { map.Remap(_targetGraphic); }

void GradientEffect::ModifyMesh(Platform::VertexHelper& vh) {
    if (!IsActiveAndEnabled()) return;
    std::vector<Platform::UIVertex> vertexList;
    vh.GetUIVertexStream(vertexList);
    ModifyVertices(vertexList);
    vh.Clear();
    vh.AddUIVertexTriangleStream(vertexList);
}

bool GradientEffect::CompareCarefully(glm::vec4 col1, glm::vec4 col2) {
    for (int c = 0; c < 4; ++c)
        if (std::fabs(col1[c] - col2[c]) >= 0.003f) return false;
    return true;
}

void GradientEffect::ModifyVertices(std::vector<Platform::UIVertex>& vertexList) {
    if (!IsActiveAndEnabled() || vertexList.empty()) return;
    // Without a graphic no vertex can still have its colour.
    const Platform::Graphic* graphic = targetGraphic();
    if (!graphic && !overwriteAllColor) return;
    const glm::vec4 own = graphic ? graphic->color : glm::vec4(1.f);

    if (gradientMode == GradientMode::Global) {
        if (gradientDir == GradientDir::DiagonalLeftToRight || gradientDir == GradientDir::DiagonalRightToLeft)
            gradientDir = GradientDir::Vertical;
        const int axis = gradientDir == GradientDir::Vertical ? 1 : 0;
        const float bottom = vertexList.back().position[axis];
        const float top = vertexList.front().position[axis];
        const float span = top - bottom;
        const glm::u8vec4 own32 = Platform::ToColor32(own);
        for (Platform::UIVertex& v : vertexList) {
            if (!overwriteAllColor && v.color != own32) continue;
            // A flat span has no direction: take the colour of the first vertex's end.
            const float t = span == 0.f ? 1.f : std::clamp((v.position[axis] - bottom) / span, 0.f, 1.f);
            Tint(v, glm::mix(vertex2, vertex1, t));
        }
        return;
    }

    const glm::vec4 mid = glm::mix(vertex2, vertex1, 0.5f);
    for (std::size_t i = 0; i < vertexList.size(); ++i) {
        Platform::UIVertex& v = vertexList[i];
        if (!overwriteAllColor && !CompareCarefully(Platform::FromColor32(v.color), own)) continue;
        const std::size_t corner = i % 4;
        glm::vec4 chosen = vertex1;
        switch (gradientDir) {
            case GradientDir::Vertical:
                chosen = corner < 2 ? vertex1 : vertex2;
                break;
            case GradientDir::Horizontal:
                chosen = (corner == 0 || corner == 3) ? vertex1 : vertex2;
                break;
            case GradientDir::DiagonalLeftToRight:
                chosen = corner == 0 ? vertex1 : (corner == 2 ? vertex2 : mid);
                break;
            case GradientDir::DiagonalRightToLeft:
                chosen = corner == 1 ? vertex1 : (corner == 3 ? vertex2 : mid);
                break;
        }
        Tint(v, chosen);
    }
}

}  // namespace Corvala::Slot
