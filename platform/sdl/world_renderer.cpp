/*
 * Paints the sprites a camera sees as textured triangles. Draw takes the projected cards in the
 * order ProjectWorldSprites returns them, narrows the clip to the canvas, and for each card
 * fetches a texture, converts the vertices to pixels and submits them. SavedClip restores the
 * caller's clip when Draw returns, so a mask set by the UI survives the 3D view.
 */
#include "platform/sdl/world_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render3d/camera.h"
#include "platform/render3d/world_projection.h"
#include "platform/render3d/world_sprite.h"
#include "platform/sdl/sprite_library.h"
#include "platform/sdl/textured_geometry.h"
#include "platform/ui/ui_vertex.h"

namespace Platform {

namespace {

// The clip in force before drawing, to put back after.
struct SavedClip {
    explicit SavedClip(SDL_Renderer* renderer) : renderer_(renderer), enabled_(SDL_RenderIsClipEnabled(renderer)) {
        SDL_RenderGetClipRect(renderer, &rect_);
    }
    // The flag matters: with clipping off the saved rect is empty, and setting that would cut away
    // what is drawn later.
    ~SavedClip() { SDL_RenderSetClipRect(renderer_, enabled_ ? &rect_ : nullptr); }
    SavedClip(const SavedClip&) = delete;
    SavedClip& operator=(const SavedClip&) = delete;

private:
    SDL_Renderer* renderer_;
    bool enabled_;
    SDL_Rect rect_{};
};

}  // namespace

int WorldRenderer::Draw(const World& world, const Camera& camera, const CanvasView& view) {
    const std::vector<ProjectedSprite> cards = ProjectWorldSprites(world, camera);
    if (cards.empty()) return 0;
    const SavedClip saved(renderer_);
    const glm::vec2 a = view.ToPixels({0.f, CanvasView::kDesign.y}), b = view.ToPixels({CanvasView::kDesign.x, 0.f});
    const SDL_Rect canvas{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                          static_cast<int>(std::lround(b.x - a.x)), static_cast<int>(std::lround(b.y - a.y))};
    SDL_RenderSetClipRect(renderer_, &canvas);

    int calls = 0;
    for (const ProjectedSprite& card : cards) {
        // Rasterise at the scale where the card is shown largest, whatever its quad's shape.
        const glm::vec2 natural = sprites_.NaturalSize(card.source->sprite);
        // Written as a negation so that a NaN size is skipped too.
        if (!(natural.x > 0.f && natural.y > 0.f)) continue;
        // A 100 x 50 picture with a 200 x 200 extent gives max(2, 4) = 4, so at view scale 1 it is
        // asked for at 400 x 200.
        const float fit = std::max(card.extent.x / natural.x, card.extent.y / natural.y) * view.scale;
        SDL_Texture* texture = sprites_.Get(card.source->sprite, glm::max(natural * fit, glm::vec2(1.f)));
        if (!texture) continue;
        // The vertex colours tint and fade; the texture itself may carry a UI image's settings from earlier.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        // UIRenderer's Tint can leave SDL_BLENDMODE_NONE on an opaque picture, which would ignore
        // the fade in the vertex alpha.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        vertices_.clear();
        for (const CanvasVertex& v : card.vertices) {
            const glm::vec2 p = view.ToPixels(v.position);
            const glm::u8vec4 c = ToColor32(v.color);
            vertices_.push_back({{p.x, p.y}, {c.r, c.g, c.b, c.a}, {v.uv.x, v.uv.y}});
        }
        RenderTexturedGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                               card.indices.data(), static_cast<int>(card.indices.size()));
        ++calls;
    }
    return calls;
}

}  // namespace Platform
