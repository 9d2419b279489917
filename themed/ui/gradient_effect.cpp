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
        // The ends are the extremes of the whole mesh, whatever order its
        // triangles come in: vertex1 at the top, or at the left.
        const bool vertical = gradientDir == GradientDir::Vertical;
        const int axis = vertical ? 1 : 0;
        float low = vertexList.front().position[axis], high = low;
        for (const Platform::UIVertex& v : vertexList) {
            low = std::min(low, v.position[axis]);
            high = std::max(high, v.position[axis]);
        }
        const float span = high - low;
        const glm::u8vec4 own32 = Platform::ToColor32(own);
        for (Platform::UIVertex& v : vertexList) {
            if (!overwriteAllColor && v.color != own32) continue;
            // A flat mesh has no direction: it takes vertex1.
            const float towardsOne = vertical ? v.position[axis] - low : high - v.position[axis];
            const float t = span == 0.f ? 1.f : std::clamp(towardsOne / span, 0.f, 1.f);
            Tint(v, glm::mix(vertex2, vertex1, t));
        }
        return;
    }

    // Every quad of the stream is six entries (a b c, c d a); each vertex is
    // coloured by the corner of its quad it lies in, found from the quad's
    // extent, so the order a quad's corners come in does not matter.
    const glm::vec4 mid = glm::mix(vertex2, vertex1, 0.5f);
    constexpr std::size_t kQuadEntries = 6;
    for (std::size_t first = 0; first < vertexList.size(); first += kQuadEntries) {
        const std::size_t last = std::min(first + kQuadEntries, vertexList.size());
        glm::vec2 lo(vertexList[first].position), hi = lo;
        for (std::size_t i = first; i < last; ++i) {
            lo = glm::min(lo, glm::vec2(vertexList[i].position));
            hi = glm::max(hi, glm::vec2(vertexList[i].position));
        }
        const glm::vec2 centre = (lo + hi) * 0.5f;
        for (std::size_t i = first; i < last; ++i) {
            Platform::UIVertex& v = vertexList[i];
            if (!overwriteAllColor && !CompareCarefully(Platform::FromColor32(v.color), own)) continue;
            const bool top = v.position.y >= centre.y, left = v.position.x <= centre.x;
            glm::vec4 chosen = vertex1;
            switch (gradientDir) {
                case GradientDir::Vertical:
                    chosen = top ? vertex1 : vertex2;
                    break;
                case GradientDir::Horizontal:
                    chosen = left ? vertex1 : vertex2;
                    break;
                case GradientDir::DiagonalLeftToRight:
                    chosen = top && left ? vertex1 : (!top && !left ? vertex2 : mid);
                    break;
                case GradientDir::DiagonalRightToLeft:
                    chosen = top && !left ? vertex1 : (!top && left ? vertex2 : mid);
                    break;
            }
            Tint(v, chosen);
        }
    }
}

}  // namespace Corvala::Slot
