#include "platform/ui/graphic.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace Platform {

const VertexHelper& Graphic::Mesh() {
    const glm::vec2 size = transform().rectSize();
    if (verticesDirty_ || size != builtSize_ || color != builtColor_) {
        Rebuild(mesh_);
        builtSize_ = size;
        builtColor_ = color;
        verticesDirty_ = false;
    }
    materialDirty_ = false;
    return mesh_;
}

void Graphic::Rebuild(VertexHelper& vh) {
    vh.Clear();
    OnPopulateMesh(vh);
    for (BaseMeshEffect* effect : gameObject().GetComponents<BaseMeshEffect>())
        if (effect->IsActiveAndEnabled()) effect->ModifyMesh(vh);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const Transform& t = transform();
    const glm::vec2 min = t.rectMin(), max = min + t.rectSize();
    const glm::u8vec4 c = ToColor32(color);
    vh.AddUIVertexQuad({UIVertex{{min.x, min.y, 0.f}, c, {0.f, 0.f}}, UIVertex{{min.x, max.y, 0.f}, c, {0.f, 1.f}},
                        UIVertex{{max.x, max.y, 0.f}, c, {1.f, 1.f}}, UIVertex{{max.x, min.y, 0.f}, c, {1.f, 0.f}}});
}

}  // namespace Platform
