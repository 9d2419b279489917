#pragma once

#include <vector>

#include <SDL.h>

#include "platform/ui/canvas_view.h"

namespace Platform {

class Camera;
class SpriteLibrary;
class World;

// Draws what a camera sees of the world's sprites onto the canvas view:
// the projected cards farthest first, each one SDL_RenderGeometry call with
// its picture rasterised at the size it is shown. Only the canvas area is
// drawn on, not the bars around it; the renderer's clip is restored after.
class WorldRenderer {
public:
    WorldRenderer(SDL_Renderer* renderer, SpriteLibrary& sprites) : renderer_(renderer), sprites_(sprites) {}

    // Returns the draw calls made.
    int Draw(const World& world, const Camera& camera, const CanvasView& view);

private:
    SDL_Renderer* renderer_;
    SpriteLibrary& sprites_;
    std::vector<SDL_Vertex> vertices_;  // reused from card to card
};

}  // namespace Platform
