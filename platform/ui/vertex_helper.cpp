/*
 * Collects vertices and index triples for a mesh, and converts between that shared form and a flat
 * triangle list.
 */
#include "platform/ui/vertex_helper.h"

namespace Platform {

void VertexHelper::Clear() {
    vertices_.clear();
    indices_.clear();
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
    // Taken before the vertices go in, so the indices hold in a mesh that already has some: after
    // 4 vertices the triangles are (4, 5, 6) and (6, 7, 4).
    const int start = currentVertCount();
    for (const UIVertex& v : quad) AddVert(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddRectQuad(glm::vec2 min, glm::vec2 max, glm::u8vec4 color) {
    AddUIVertexQuad({UIVertex{{min.x, min.y, 0.f}, color, {0.f, 0.f}}, UIVertex{{min.x, max.y, 0.f}, color, {0.f, 1.f}},
                     UIVertex{{max.x, max.y, 0.f}, color, {1.f, 1.f}},
                     UIVertex{{max.x, min.y, 0.f}, color, {1.f, 0.f}}});
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(indices_.size());
    for (int i : indices_) stream.push_back(vertices_[static_cast<std::size_t>(i)]);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    for (const UIVertex& v : stream) {
        // The count before AddVert is the new vertex's index. Nothing is shared again, so a quad
        // flattened and added back has 6 vertices.
        indices_.push_back(currentVertCount());
        AddVert(v);
    }
}

}  // namespace Platform
