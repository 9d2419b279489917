#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/scene/ui_rect.h"
#include "platform/sdl/world_renderer.h"
#include "platform/ui/canvas_view.h"

namespace Platform {

class FontLibrary;
class Graphic;
class Image;
class SceneObject;
class SpriteLibrary;
class Text;
class VertexHelper;
class World;

// Draws the world's graphics onto the canvas view, scenes in load order and
// each hierarchy depth first, parents under their children: images, texts
// and graphics that build their own meshes (images and texts too when a
// mesh effect rewrites theirs, or a text is turned), faded by canvas groups and
// clipped by rect masks. Template subtrees are skipped. An enabled camera
// met on the way draws its 3D view right there, behind what follows it.
class UIRenderer {
public:
    UIRenderer(SDL_Renderer* renderer, SpriteLibrary& sprites, FontLibrary& fonts)
        : renderer_(renderer), sprites_(sprites), fonts_(fonts) {}

    void Draw(const World& world, const CanvasView& view);
    // Draw calls of the last Draw.
    int drawCalls() const { return drawCalls_; }

private:
    void DrawObject(const SceneObject& object, float alpha, const UIRect* clip);
    void DrawImage(Image& image, float alpha);
    void DrawText(Text& text, float alpha);
    void DrawMesh(Graphic& graphic, float alpha);
    void DrawGeometry(const Graphic& graphic, const VertexHelper& mesh, SDL_Texture* texture, float alpha);
    void ApplyClip(const UIRect* clip);

    SDL_Renderer* renderer_;
    SpriteLibrary& sprites_;
    FontLibrary& fonts_;
    WorldRenderer worldView_{renderer_, sprites_};
    CanvasView view_;
    const UIRect* appliedClip_ = nullptr;
    int drawCalls_ = 0;
    // Reused by every mesh, so steady frames allocate nothing.
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace Platform
