/*
 * Turns a list of points into a strip of quads, one rotated rectangle per segment plus a joining
 * quad at each bend. Extra points near both ends set off the caps, so the texture is stretched
 * there and not over the middle. Building the mesh also records the drawn length of the first cap,
 * which the texture size is derived from, so that size follows the last mesh built.
 */
#include "engine/lines/sg_line_renderer.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/scene/transform.h"

namespace RavvelFramework {

namespace {

constexpr float kCapLength = 24.f;
constexpr float kPi = 3.1415927f;

// Points nearer than this have no direction, so the cap collapses onto the end.
glm::vec2 Direction(glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = to - from;
    const float length = glm::length(d);
    return length > 0.00001f ? d / length : glm::vec2(0.f);
}

using Quad = std::array<glm::vec2, 4>;

// Corners run start-bottom, start-top, end-top, end-bottom, the order in which OnPopulateMesh
// builds c1 to c4. The middle set has no width in u, so it stretches one texture column.
const Quad kFirstUvs{{{0.f, 0.f}, {0.f, 1.f}, {0.5f, 1.f}, {0.5f, 0.f}}};
const Quad kMiddleUvs{{{0.5f, 0.f}, {0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 0.f}}};
const Quad kLastUvs{{{0.5f, 0.f}, {0.5f, 1.f}, {1.f, 1.f}, {1.f, 0.f}}};

}  // namespace

void SGLineRenderer::SetTexture(const std::string& value) {
    // An unchanged value returns early and so causes no mesh or material rebuild.
    if (m_Texture == value) return;
    m_Texture = value;
    SetVerticesDirty();
    SetMaterialDirty();
}

void SGLineRenderer::SetUvRect(const Rect& value) {
    if (m_UVRect == value) return;
    m_UVRect = value;
    SetVerticesDirty();
}

std::array<Platform::UIVertex, 4> SGLineRenderer::SetVbo(const std::array<glm::vec2, 4>& vertices,
                                                         const std::array<glm::vec2, 4>& uvs) const {
    const glm::u8vec4 c = Platform::ToColor32(color);
    std::array<Platform::UIVertex, 4> quad;
    for (std::size_t k = 0; k < 4; ++k) {
        quad[k].position = glm::vec3(vertices[k], 0.f);
        quad[k].color = c;
        quad[k].uv0 = uvs[k];
    }
    return quad;
}

glm::vec3 SGLineRenderer::RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, glm::vec3 angles) {
    return Platform::QuaternionFromEuler(angles) * (point - pivot) + pivot;
}

glm::vec2 SGLineRenderer::textureSize() const {
    // The cap length is 0 until a mesh is built, and also when the first two points coincide; the
    // base size serves then. A cap of 24 with thickness 10 gives 48 by 10.
    if (capLength_ <= 0.f || LineThickness <= 0.f) return Graphic::textureSize();
    return {2.f * capLength_, LineThickness};
}

void SGLineRenderer::OnPopulateMesh(Platform::VertexHelper& vh) {
    if (Points.size() < 2) Points = {{0.f, 0.f}, {1.f, 1.f}};
    const std::size_t n = Points.size();

    const Platform::Transform& rect = transform();
    const glm::vec2 size = rect.rectSize();
    const glm::vec2 pivot = rect.pivot();
    glm::vec2 scale = relativeSize ? size : glm::vec2(1.f);
    glm::vec2 offset = -pivot * size;

    // Caps are measured in the units of Points, before scaling.
    std::vector<glm::vec2> points;
    points.reserve(n + 2);
    points.push_back(Points[0]);
    points.push_back(Points[0] + kCapLength * Direction(Points[0], Points[1]));
    // Interior points only; with two points this adds nothing and the strip is cap, middle, cap.
    points.insert(points.end(), Points.begin() + 1, Points.end() - 1);
    points.push_back(Points[n - 1] - kCapLength * Direction(Points[n - 2], Points[n - 1]));
    points.push_back(Points[n - 1]);

    if (UseMargins) {
        // With relativeSize, a width of 200, a centred pivot and a margin of 20, the scale is 180
        // and the offset -90, so x runs from -90 to 90.
        scale -= Margin;
        offset += Margin * 0.5f;
    }

    capLength_ = glm::length((points[1] - points[0]) * scale);
    vh.Clear();
    const float half = LineThickness / 2.f;
    glm::vec2 prevA{0.f}, prevB{0.f};
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec2 p = points[i - 1] * scale + offset;
        const glm::vec2 q = points[i] * scale + offset;
        // In degrees, as RotatePointAroundPivot expects. Corners are laid out for a horizontal
        // segment and then turned about their own end point, which keeps the thickness constant at
        // any slope.
        const float angle = std::atan2(q.y - p.y, q.x - p.x) * 180.f / kPi;
        const glm::vec3 turn{0.f, 0.f, angle};
        const auto around = [&turn](glm::vec2 corner, glm::vec2 centre) {
            return glm::vec2(RotatePointAroundPivot(glm::vec3(corner, 0.f), glm::vec3(centre, 0.f), turn));
        };
        const glm::vec2 c1 = around(p + glm::vec2(0.f, -half), p);
        const glm::vec2 c2 = around(p + glm::vec2(0.f, half), p);
        const glm::vec2 c3 = around(q + glm::vec2(0.f, half), q);
        const glm::vec2 c4 = around(q + glm::vec2(0.f, -half), q);

        // Bridges the gap between the end edge of the previous segment and the start edge of this
        // one; the first segment has nothing to join.
        if (i >= 2) vh.AddUIVertexQuad(SetVbo({prevA, prevB, c1, c2}, kMiddleUvs));
        const Quad& uvs = i == 1 ? kFirstUvs : (i == points.size() - 1 ? kLastUvs : kMiddleUvs);
        vh.AddUIVertexQuad(SetVbo({c1, c2, c3, c4}, uvs));
        prevA = c3;
        prevB = c4;
    }
}

}  // namespace RavvelFramework
