#include "platform/sdl/textured_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Platform {

namespace {

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    const auto mid = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    return {{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
            {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b),
             mid(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

// Appends the triangle, split in four at its edges' midpoints while its
// area in pixels is above `maxArea`.
void Split(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float maxArea, int depth,
           std::vector<SDL_Vertex>& out) {
    const float area = std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                                (b.position.y - a.position.y) * (c.position.x - a.position.x)) *
                       0.5f;
    if (area <= maxArea || depth == 0) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    const SDL_Vertex ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
    Split(a, ab, ca, maxArea, depth - 1, out);
    Split(ab, b, bc, maxArea, depth - 1, out);
    Split(ca, bc, c, maxArea, depth - 1, out);
    Split(ab, bc, ca, maxArea, depth - 1, out);
}

}  // namespace

void RenderTexturedGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                            const int* indices, int indexCount) {
    SDL_RendererInfo info{};
    int w = 0, h = 0;
    if (!texture || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "software") != 0 ||
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) {
        SDL_RenderGeometry(renderer, texture, vertices, count, indices, indexCount);
        return;
    }
    // The renderer multiplies a texel coordinate (up to the texture's side) by
    // eight times the triangle's area in pixels (half-pixel fixed point) in an
    // int; half of its range leaves room for rounding.
    const float maxArea = static_cast<float>(1u << 30) / (8.f * static_cast<float>(std::max({w, h, 1})));
    std::vector<SDL_Vertex> split;
    const int corners = indices ? indexCount : count;
    for (int i = 0; i + 2 < corners; i += 3) {
        const auto at = [&](int k) -> const SDL_Vertex& { return vertices[indices ? indices[i + k] : i + k]; };
        Split(at(0), at(1), at(2), maxArea, 8, split);
    }
    SDL_RenderGeometry(renderer, texture, split.data(), static_cast<int>(split.size()), nullptr, 0);
}

}  // namespace Platform
