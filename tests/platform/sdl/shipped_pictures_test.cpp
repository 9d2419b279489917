#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <SDL.h>

#include "platform/sdl/sprite_library.h"

namespace {

namespace fs = std::filesystem;

// Whether some pixel of the texture shows once it is drawn over a clear surface.
bool Shows(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Texture* texture) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    const auto* pixels = static_cast<const Uint32*>(surface->pixels);
    for (int i = 0; i < surface->w * surface->h; ++i)
        if (pixels[i] & surface->format->Amask) return true;
    return false;
}

// Every shipped picture is found by its file name alone (a name picks the
// first picture found with it, so a second one would hide the first at
// random), says how large it is and draws something.
TEST(ShippedPictures, EachHasANameOfItsOwnASizeAndDraws) {
    const fs::path root = fs::path(TESK_SOURCE_DIR) / "assets";
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        Platform::SpriteLibrary library(renderer, root);
        std::map<std::string, fs::path> byName;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const fs::path& file = entry.path();
            if (file.extension() != ".svg" && file.extension() != ".png") continue;
            const std::string name = file.stem().string();
            const auto [first, fresh] = byName.emplace(name, file);
            EXPECT_TRUE(fresh) << file << " and " << first->second << " are both named \"" << name << "\"";
            const glm::vec2 natural = library.NaturalSize(name);
            EXPECT_GT(natural.x * natural.y, 1.f) << file << ": no width and height";
            SDL_Texture* texture = library.Get(name, natural / 4.f);
            EXPECT_TRUE(texture && Shows(renderer, surface, texture)) << file << ": draws nothing";
        }
        EXPECT_GT(byName.size(), 40u) << "the assets folder is not where it was";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
