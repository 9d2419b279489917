#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/scene/component.h"
#include "platform/ui/vertex_helper.h"

namespace Platform {

// Something drawn on the UI over its rect transform: a colour, an optional
// texture (a sprite name; empty is plain white) and a mesh that it builds
// itself. Mesh effects on the same object rewrite that mesh afterwards.
// Graphics are pointer targets unless raycastTarget is off (see EventSystem):
// a graphic on top, visible or not, takes the pointer from what lies under it.
class Graphic : public Component {
public:
    glm::vec4 color{1.f};
    bool raycastTarget = true;
    // Inside a mask, drawn only where the mask's rect is.
    bool maskable = true;
    // Adds its light to what lies under it instead of covering it: glows and
    // sparks on dark backgrounds. Meshes only; images and texts always blend.
    bool additive = false;

    virtual std::string mainTexture() const { return {}; }
    // The size in local units the texture is made at: the rect's unless the
    // mesh maps the texture over something else (a line's caps).
    virtual glm::vec2 textureSize() const;
    // Some enabled mesh effect on the object rewrites the mesh, so the
    // renderer draws this graphic from its mesh whatever kind it is.
    bool HasMeshEffects() const;

    // The geometry must be built again before the next draw.
    void SetVerticesDirty() { verticesDirty_ = true; }
    void SetMaterialDirty() { materialDirty_ = true; }
    bool verticesDirty() const { return verticesDirty_; }
    bool materialDirty() const { return materialDirty_; }

    // The mesh, rebuilt when dirty, when the rect's size changed or the
    // colour changed: OnPopulateMesh, then every enabled mesh effect on the
    // object in component order.
    const VertexHelper& Mesh();
    // Builds the mesh afresh into `vh`, whatever the flags say.
    void Rebuild(VertexHelper& vh);

protected:
    // A quad over the rect in the graphic's colour, texture 0..1.
    virtual void OnPopulateMesh(VertexHelper& vh);

private:
    VertexHelper mesh_;
    bool verticesDirty_ = true;
    bool materialDirty_ = true;
    glm::vec2 builtSize_{-1.f};
    glm::vec4 builtColor_{-1.f};
};

// Rewrites the vertices of the graphic on its object after it built them.
// Switching the effect on or off has the graphic rebuild its mesh; after
// changing an effect's settings, call SetVerticesDirty.
class BaseMeshEffect : public Component {
public:
    virtual void ModifyMesh(VertexHelper& vh) = 0;
    // The graphics on the object build their meshes again before the next draw.
    void SetVerticesDirty();

protected:
    void OnEnable() override { SetVerticesDirty(); }
    void OnDisable() override { SetVerticesDirty(); }
};

}  // namespace Platform
