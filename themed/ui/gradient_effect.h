#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/lifetime.h"
#include "platform/ui/graphic.h"

namespace Corvala::Slot {

// Tints the vertices of the graphic on the same object with a two-colour
// gradient, across the whole graphic (from its lowest to its highest vertex,
// or its leftmost to its rightmost) or repeated on every quad (by the corner
// of the quad each vertex lies in). vertex1 is the top or left colour.
class GradientEffect : public Platform::BaseMeshEffect {
public:
    enum class GradientMode { Global = 0, Local = 1 };
    enum class GradientDir { Vertical = 0, Horizontal = 1, DiagonalLeftToRight = 2, DiagonalRightToLeft = 3 };

    GradientMode gradientMode = GradientMode::Global;
    GradientDir gradientDir = GradientDir::Vertical;
    // Off: vertices already recoloured by someone else keep their colour.
    bool overwriteAllColor = false;
    glm::vec4 vertex1{1.f, 1.f, 1.f, 1.f};
    glm::vec4 vertex2{0.f, 0.f, 0.f, 1.f};

    void ModifyMesh(Platform::VertexHelper& vh) override;
    // `vertexList` is a flat triangle list, in the order the mesh delivers it.
    void ModifyVertices(std::vector<Platform::UIVertex>& vertexList);
    // Equal within 0.003 on every channel.
    static bool CompareCarefully(glm::vec4 col1, glm::vec4 col2);

protected:
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Graphic* targetGraphic();

    Platform::Weak<Platform::Graphic> _targetGraphic;
};

}  // namespace Corvala::Slot
