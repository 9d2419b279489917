/*
 * Walks the scene trees and turns their graphics into SDL calls. Draw resets the view, the call
 * count and the clip; DrawObject then recurses, handing down the faded alpha and the mask rect,
 * and picks DrawImage, DrawText or DrawMesh by the graphic's type. Axis-aligned pictures and texts
 * go out as rectangle copies, turned or mesh-built ones through RenderTexturedGeometry. Colour,
 * alpha and blend mode stay set on a texture between draws, so every path sets them again first.
 * Corner arrays run bottom left, top left, top right, bottom right for an unturned rect.
 */
#include "platform/sdl/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "platform/render3d/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/sdl/textured_geometry.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/sprite_library.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_vertex.h"

namespace Platform {

namespace {

SDL_FPoint Pixel(const CanvasView& view, glm::vec2 canvas) {
    const glm::vec2 p = view.ToPixels(canvas);
    return {p.x, p.y};
}

// Writes colour, alpha and blend mode together, so nothing an earlier draw left on the texture
// carries over. At fade 0.5 the alpha drops below 255 and even an opaque picture blends.
void Tint(SDL_Texture* texture, const glm::vec4& color, float alpha, bool opaque = false) {
    const glm::u8vec4 c = ToColor32({color.r, color.g, color.b, color.a * alpha});
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // An opaque picture drawn unfaded is a plain copy: much cheaper in software.
    SDL_SetTextureBlendMode(texture, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

bool AxisAligned(const std::array<glm::vec2, 4>& c) {
    constexpr float e = 0.01f;
    return std::abs(c[0].x - c[1].x) < e && std::abs(c[1].y - c[2].y) < e && std::abs(c[2].x - c[3].x) < e &&
           std::abs(c[3].y - c[0].y) < e;
}

// Turned a quarter: the rect is axis-aligned on screen but its left edge lies across.
bool QuarterTurned(const std::array<glm::vec2, 4>& c) {
    constexpr float e = 0.01f;
    return std::abs(c[0].y - c[1].y) < e && std::abs(c[0].x - c[1].x) > e;
}

// SDL's software renderer draws two triangles that make an axis-aligned
// rectangle as a plain copy, which cannot turn the texture a quarter; a skew
// far below a pixel keeps such quads triangles.
void KeepAsTriangles(SDL_Vertex* vertices, std::size_t count) {
    // At y = 1000 the shift is 0.01 pixel.
    for (std::size_t i = 0; i < count; ++i) vertices[i].position.x += vertices[i].position.y * 1e-5f;
}

}  // namespace

void UIRenderer::Draw(const World& world, const CanvasView& view) {
    view_ = view;
    drawCalls_ = 0;
    appliedClip_ = nullptr;
    // Set directly, because ApplyClip would return early on the null appliedClip_, whatever clip
    // the renderer still holds.
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (std::size_t s = 0; s < world.sceneCount(); ++s) {
        const Scene& scene = world.scene(s);
        for (std::size_t r = 0; r < scene.rootCount(); ++r) DrawObject(*scene.root(r), 1.f, nullptr);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void UIRenderer::ApplyClip(const UIRect* clip) {
    if (clip == appliedClip_) return;
    appliedClip_ = clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Canvas y runs up and pixel y down, so the top left pixel comes from min.x and max.y. Edges
    // round outward to keep partly covered pixels: 10.4 to 20.2 gives x 10 and width 21 - 10 = 11.
    // An inverted rect ends with size 0.
    const glm::vec2 a = view_.ToPixels({clip->min.x, clip->max.y}), b = view_.ToPixels({clip->max.x, clip->min.y});
    const SDL_Rect rect{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                        std::max(0, static_cast<int>(std::ceil(b.x) - std::floor(a.x))),
                        std::max(0, static_cast<int>(std::ceil(b.y) - std::floor(a.y)))};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void UIRenderer::DrawObject(const SceneObject& object, float alpha, const UIRect* clip) {
    if (!object.activeInHierarchy() || object.GetComponent<Templates>()) return;
    // Fades multiply down the tree: a group at 0.5 inside another at 0.5 draws at 0.25.
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha;
    // Ends the whole subtree, including any camera in it.
    if (alpha <= 0.f) return;
    UIRect ownClip;
    if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->enabled()) {
        ownClip = WorldRect(object.transform());
        if (clip) ownClip = ownClip.Intersect(*clip);
        clip = &ownClip;
    }
    // Comes before the object's own graphics so that they are painted over the 3D view.
    // WorldRenderer puts the renderer's clip back, so appliedClip_ needs no update here.
    if (const Camera* camera = object.GetComponent<Camera>(); camera && camera->enabled())
        drawCalls_ += worldView_.Draw(object.world(), *camera, view_);
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        ApplyClip(g->maskable ? clip : nullptr);
        if (auto* image = dynamic_cast<Image*>(g))
            DrawImage(*image, alpha);
        else if (auto* text = dynamic_cast<Text*>(g))
            DrawText(*text, alpha);
        else
            DrawMesh(*g, alpha);
    }
    const Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) DrawObject(t.GetChild(i)->gameObject(), alpha, clip);
    // Children may have set their own clip; the next sibling gets this one back.
    ApplyClip(clip);
}

void UIRenderer::DrawImage(Image& image, float alpha) {
    if (image.sprite.empty() || image.color.a * alpha <= 0.f) return;
    if (image.HasMeshEffects()) return DrawMesh(image, alpha);
    std::array<glm::vec2, 4> c = WorldCorners(image.transform());
    if (image.preserveAspect) {
        const glm::vec2 natural = sprites_.NaturalSize(image.sprite);
        const glm::vec2 size = c[2] - c[0];
        // Mirrored rects are left out because lo is built from c[0] as the lower left corner. A
        // 200 x 100 rect with a 50 x 50 picture gets scale min(4, 2) = 2, fit 100 x 100, and lo
        // moves 50 right and 0 up.
        if (natural.x > 0 && natural.y > 0 && AxisAligned(c) && size.x > 0 && size.y > 0) {
            const float scale = std::min(size.x / natural.x, size.y / natural.y);
            const glm::vec2 fit = natural * scale, lo = c[0] + (size - fit) * 0.5f;
            c = {lo, {lo.x, lo.y + fit.y}, lo + fit, {lo.x + fit.x, lo.y}};
        }
    }
    const glm::vec2 pixels = glm::abs(c[2] - c[0]) * view_.scale;
    // detail lowers the resolution asked for, not the size on screen: 200 pixels at detail 0.5 ask
    // for 100. The floor of 1 keeps a collapsed rect from asking for an empty texture.
    SDL_Texture* texture = sprites_.Get(image.sprite, glm::max(pixels * std::clamp(image.detail, 0.1f, 1.f), glm::vec2(1.f)));
    if (!texture) return;
    ++drawCalls_;
    if (AxisAligned(c)) {
        const SDL_FPoint a = Pixel(view_, {std::min(c[0].x, c[2].x), std::max(c[0].y, c[2].y)});
        const SDL_FPoint b = Pixel(view_, {std::max(c[0].x, c[2].x), std::min(c[0].y, c[2].y)});
        // Whole pixels, and the texture's own size when it was made for this
        // size (within a pixel), so the picture is copied, not resampled.
        SDL_FRect dst{std::round(a.x), std::round(a.y), std::round(b.x) - std::round(a.x),
                      std::round(b.y) - std::round(a.y)};
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        const bool native =
            std::abs(static_cast<float>(w) - dst.w) <= 1.f && std::abs(static_cast<float>(h) - dst.h) <= 1.f;
        if (native) dst.w = static_cast<float>(w), dst.h = static_cast<float>(h);
        Tint(texture, image.color, alpha, native && sprites_.IsOpaque(texture));
        // A negative scale puts c[2] left of or below c[0]. A half turn does both, and the two
        // flips together equal that turn.
        const int flip = (c[2].x < c[0].x ? SDL_FLIP_HORIZONTAL : 0) | (c[2].y < c[0].y ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    Tint(texture, image.color, alpha);
    // Rotated: two triangles over the corners.
    const SDL_Color white{255, 255, 255, 255};
    // c[0] is the lower left corner and takes v = 1, because SDL's texture rows start at the top.
    SDL_Vertex v[4] = {{Pixel(view_, c[0]), white, {0.f, 1.f}},
                       {Pixel(view_, c[1]), white, {0.f, 0.f}},
                       {Pixel(view_, c[2]), white, {1.f, 0.f}},
                       {Pixel(view_, c[3]), white, {1.f, 1.f}}};
    const int indices[6] = {0, 1, 2, 2, 3, 0};
    if (QuarterTurned(c)) KeepAsTriangles(v, 4);
    RenderTexturedGeometry(renderer_, texture, v, 4, indices, 6);
}

void UIRenderer::DrawText(Text& text, float alpha) {
    if (text.text.empty() || text.color.a * alpha <= 0.f) return;
    const Transform& t = text.transform();
    const glm::vec2 scale = glm::abs(glm::vec2(t.lossyScale()));
    // A zero scale has to leave here, since scale.y is a divisor further down.
    if (scale.x <= 0.f || scale.y <= 0.f) return;
    // Laid out in local units and made at the pixel size it is shown at, so a
    // scaled text keeps its line breaks and stays sharp.
    const float pixelsPerUnit = view_.scale * scale.y;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelsPerUnit)));
    const int wrap = text.wrap ? std::max(1, static_cast<int>(t.rectSize().x * pixelsPerUnit)) : 0;
    const FontLibrary::Rendered r =
        fonts_.Render(text.font.empty() ? "DejaVu Sans" : text.font, pixelSize, text.text, wrap);
    if (!r.texture) return;
    const std::array<glm::vec2, 4> c = WorldCorners(t);
    if (text.HasMeshEffects() || !AxisAligned(c) || c[2].x < c[0].x || c[2].y < c[0].y) {
        // Turned, mirrored or rewritten by an effect: drawn from its mesh.
        text.SetLayoutSize(r.size / pixelsPerUnit);
        Tint(r.texture, glm::vec4(1.f), 1.f);
        DrawGeometry(text, text.Mesh(), r.texture, alpha);
        return;
    }
    const UIRect rect = WorldRect(t);
    const glm::vec2 lo = view_.ToPixels({rect.min.x, rect.max.y}), hi = view_.ToPixels({rect.max.x, rect.min.y});
    const glm::vec2 place = AlignmentFraction(text.alignment);
    const float fx = place.x, fy = place.y;
    // Stretched across when scaled unevenly.
    const glm::vec2 size = r.size * glm::vec2(scale.x / scale.y, 1.f);
    // The alignment fraction splits the free space: a 300 pixel rect, 100 pixels of text and 0.5
    // leave 100 on the left. Text larger than its rect makes the space negative and hangs over the
    // edges.
    const SDL_FRect dst{lo.x + (hi.x - lo.x - size.x) * fx, lo.y + (hi.y - lo.y - size.y) * fy, size.x, size.y};
    Tint(r.texture, text.color, alpha);
    ++drawCalls_;
    SDL_RenderCopyF(renderer_, r.texture, nullptr, &dst);
}

void UIRenderer::DrawMesh(Graphic& graphic, float alpha) {
    const VertexHelper& mesh = graphic.Mesh();
    if (mesh.indices().empty()) return;
    SDL_Texture* texture = nullptr;
    if (const std::string name = graphic.mainTexture(); !name.empty()) {
        // Made at the size it is shown, which the graphic knows best.
        const glm::vec2 pixels =
            glm::abs(graphic.textureSize() * glm::vec2(graphic.transform().lossyScale())) * view_.scale;
        texture = sprites_.Get(name, glm::max(pixels, glm::vec2(1.f)));
        if (texture) Tint(texture, glm::vec4(1.f), 1.f);
    }
    DrawGeometry(graphic, mesh, texture, alpha);
}

void UIRenderer::DrawGeometry(const Graphic& graphic, const VertexHelper& mesh, SDL_Texture* texture, float alpha) {
    if (mesh.indices().empty()) return;
    const Transform& t = graphic.transform();
    // Without a texture the renderer's own blend mode applies, which starts as none.
    const SDL_BlendMode blend = graphic.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (texture)
        SDL_SetTextureBlendMode(texture, blend);
    else
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    vertices_.clear();
    for (const UIVertex& v : mesh.vertices()) {
        const glm::vec2 world(t.TransformPoint(v.position));
        // The fade scales alpha and leaves the colour alone, 200 at 0.5 becoming 100. v is turned
        // over because uv0.y counts upward: 0.25 becomes 0.75.
        vertices_.push_back(
            {Pixel(view_, world),
             SDL_Color{v.color.r, v.color.g, v.color.b, static_cast<Uint8>(std::lround(v.color.a * alpha))},
             {std::clamp(v.uv0.x, 0.f, 1.f), std::clamp(1.f - v.uv0.y, 0.f, 1.f)}});
    }
    // One test on the graphic's rect decides for the whole mesh, which is skewed as one piece so
    // that shared edges still meet.
    if (QuarterTurned(WorldCorners(t))) KeepAsTriangles(vertices_.data(), vertices_.size());
    ++drawCalls_;
    RenderTexturedGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           mesh.indices().data(), static_cast<int>(mesh.indices().size()));
}

}  // namespace Platform
