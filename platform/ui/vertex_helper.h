#pragma once

#include <array>
#include <vector>

#include "platform/ui/ui_vertex.h"

namespace Platform {

// The mesh builder a graphic fills: vertices and triangles over them. A quad
// of vertices a, b, c, d becomes the triangles (a, b, c) and (c, d, a).
class VertexHelper {
public:
    void Clear();
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    void AddTriangle(int a, int b, int c);
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
    // An axis-aligned quad from `min` to `max` in one colour, texture 0..1
    // over it: lower left, upper left, upper right, lower right.
    void AddRectQuad(glm::vec2 min, glm::vec2 max, glm::u8vec4 color);
    // The mesh as a flat list, three vertices a triangle, in triangle order.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    // Replaces nothing: appends the triangles of a flat list.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace Platform
