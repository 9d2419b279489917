/*
 * Builds a graphic's mesh on demand and caches it. Mesh compares the rect's size and the colour
 * with those of the last build; on a difference or a dirty flag it runs Rebuild, where the graphic
 * fills the mesh before the active effects change it.
 */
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
    // Cleared on every call, even when the cached mesh is returned, so a caller that needs
    // materialDirty must read it before calling Mesh.
    materialDirty_ = false;
    return mesh_;
}

glm::vec2 Graphic::textureSize() const { return transform().rectSize(); }

bool Graphic::HasMeshEffects() const {
    for (const BaseMeshEffect* effect : gameObject().GetComponents<BaseMeshEffect>())
        if (effect->IsActiveAndEnabled()) return true;
    return false;
}

void BaseMeshEffect::SetVerticesDirty() {
    for (Graphic* graphic : gameObject().GetComponents<Graphic>()) graphic->SetVerticesDirty();
}

void Graphic::Rebuild(VertexHelper& vh) {
    vh.Clear();
    OnPopulateMesh(vh);
    for (BaseMeshEffect* effect : gameObject().GetComponents<BaseMeshEffect>())
        if (effect->IsActiveAndEnabled()) effect->ModifyMesh(vh);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const Transform& t = transform();
    vh.AddRectQuad(t.rectMin(), t.rectMin() + t.rectSize(), ToColor32(color));
}

}  // namespace Platform
