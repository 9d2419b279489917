#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

class Camera;
class World;
class WorldSprite;

// A corner of a projected triangle: where it lands on the design canvas
// (units, y up), where it reads the picture (0, 0 its top left, v downwards)
// and the colour that multiplies the picture there.
struct CanvasVertex {
    glm::vec2 position{0.f};
    glm::vec2 uv{0.f};
    glm::vec4 color{1.f};
};

// One world sprite as a camera sees it, ready for a 2D triangle renderer.
struct ProjectedSprite {
    const WorldSprite* source = nullptr;
    // View depth of the card's centre: the painter's order key.
    float depth = 0.f;
    // The picture's width and height on the canvas where it is largest, for
    // choosing the resolution to rasterise it at.
    glm::vec2 extent{0.f};
    std::vector<CanvasVertex> vertices;
    std::vector<int> indices;  // three a triangle

    std::size_t triangleCount() const { return indices.size() / 3; }
};

// Every active world sprite that `camera` sees, farthest first, so drawing
// them in order paints nearer cards over farther ones. Each quad is cut into
// grid x grid cells (grid kept within 1 .. 32) of two triangles, so that a
// renderer that maps textures affinely per triangle shows little warping
// under perspective; parts nearer than the near plane or beyond the far one
// are clipped away. Cards wholly outside the view, seen from behind while
// one-sided, without a sprite, flat to nothing or under a Templates object
// are left out. The camera's fade tints the vertices by depth.
std::vector<ProjectedSprite> ProjectWorldSprites(const World& world, const Camera& camera, int grid = 6);

}  // namespace Platform
