#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace Platform {

// Draws the live particles of the ParticleSystem on the same object, one
// textured quad each (its size, rotation and colour, tinted by `color`), in
// the hierarchy's draw order like any other graphic.
//
// Drawing is a component of its own rather than inside the system: the
// system stays plain simulation (the engine and its tests emit and count
// without a canvas), and the graphic is what the renderer already knows how
// to draw, a mesh with one sprite.
//
// The renderer rasterises a mesh's sprite at the size of its rect, so the
// graphic keeps its rect as large as the largest particle can grow; the rect
// means nothing else here. Particles are never pointer targets.
class ParticleGraphic : public Graphic {
public:
    // Empty: plain squares.
    std::string sprite;

    ParticleGraphic() { raycastTarget = false; }

    std::string mainTexture() const override { return sprite; }

protected:
    void LateUpdate() override;
    void OnPopulateMesh(VertexHelper& vh) override;
};

}  // namespace Platform
