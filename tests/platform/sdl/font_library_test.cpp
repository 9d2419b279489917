#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/sdl/font_library.h"

namespace {

using Platform::FontLibrary;

// A text scaled by a tween meets a new pixel size every frame: the sizes it
// has left are closed once they go unused, its textures stay within the
// budget, and a text drawn every frame keeps its texture.
TEST(FontLibrary, SizesNoLongerUsedAreClosedAndASteadyTextKeepsItsTexture) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        FontLibrary fonts(renderer);
        const SDL_Texture* steady = fonts.Render("DejaVu Sans", 20, "BALANCE", 0).texture;
        ASSERT_NE(steady, nullptr);
        for (int frame = 0; frame < 300; ++frame) {
            fonts.Render("DejaVu Sans", 21 + frame % 150, "WIN!", 0);
            ASSERT_EQ(fonts.Render("DejaVu Sans", 20, "BALANCE", 0).texture, steady) << "frame " << frame;
            ASSERT_LE(fonts.textBytes(), FontLibrary::kBudgetBytes + (1u << 20)) << "frame " << frame;
            fonts.EndFrame();
        }
        EXPECT_LE(fonts.openFontCount(), 122u);
        for (int frame = 0; frame < 200; ++frame) fonts.EndFrame();
        EXPECT_EQ(fonts.openFontCount(), 0u);
        EXPECT_NE(fonts.Render("DejaVu Sans", 90, "WIN!", 0).texture, nullptr);  // opened again when needed
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
}

}  // namespace
