#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/ui/graphic.h"

namespace RavvelFramework {

// A polyline of constant thickness through Points, drawn as a strip of
// textured quads with short end caps: the texture's left half covers the
// first cap, its right half the last, its centre column everything between.
class SGLineRenderer : public Platform::Graphic {
public:
    struct Rect {
        float x = 0.f;
        float y = 0.f;
        float width = 1.f;
        float height = 1.f;
        bool operator==(const Rect&) const = default;
    };

    float LineThickness = 2.f;
    bool UseMargins = false;
    glm::vec2 Margin{0.f};
    // In local units, or fractions of the rect's size with relativeSize.
    std::vector<glm::vec2> Points;
    bool relativeSize = false;

    // Empty means the plain white texture.
    std::string mainTexture() const override { return m_Texture; }
    // The texture is shown at its size on the caps, each of which carries
    // half of it; the line's rect has nothing to do with it.
    glm::vec2 textureSize() const override;

    void SetTexture(const std::string& value);
    // Kept for the scene; the geometry does not read it.
    const Rect& uvRect() const { return m_UVRect; }
    void SetUvRect(const Rect& value);

    // One quad: positions and texture coordinates in the graphic's colour.
    std::array<Platform::UIVertex, 4> SetVbo(const std::array<glm::vec2, 4>& vertices,
                                             const std::array<glm::vec2, 4>& uvs) const;
    // `point` turned about `pivot` by Euler `angles` in degrees, as the scene graph turns.
    static glm::vec3 RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, glm::vec3 angles);

protected:
    void OnPopulateMesh(Platform::VertexHelper& vh) override;

private:
    std::string m_Texture;
    Rect m_UVRect;
    float capLength_ = 0.f;  // in local units, as last built
};

}  // namespace RavvelFramework
