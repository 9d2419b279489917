#pragma once

#include <SDL.h>

namespace Platform {

// SDL_RenderGeometry with a texture. SDL 2.26's software renderer keeps a
// triangle's area times a texel coordinate in 32 bits, so a large turned
// picture read pixels far outside its texture (a crash when they lie beyond
// its mapping); there triangles are split until that product fits. Other
// renderers get the triangles as they are.
void RenderTexturedGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                            const int* indices, int indexCount);

}  // namespace Platform
