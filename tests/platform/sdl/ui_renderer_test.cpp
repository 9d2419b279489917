/*
 * Draws one picture stretched over a 640 x 360 off-screen surface, first at full detail and then
 * at half, and checks the texture bytes the sprite library reports after each draw.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <SDL.h>

#include "platform/scene/world.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/sprite_library.h"
#include "platform/sdl/ui_renderer.h"
#include "platform/ui/canvas_root.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/image.h"
#include "fixtures/scratch_dir.h"

namespace {

// A full-screen picture drawn at a lower detail is made at that share of the
// screen on each side and stretched: a quarter of the pixels at one half.
TEST(UIRenderer, ABackgroundAtHalfDetailIsMadeAtHalfTheScreenOnEachSide) {
    const auto root = TestScratchDir();
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before the sprite library is built on the folder.
    std::ofstream(root / "glow.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="192" height="108" viewBox="0 0 192 108">)"
        << R"(<circle cx="96" cy="54" r="50" fill="#a040c0"/></svg>)";
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The inner scope destroys both libraries and the UI renderer before the SDL renderer they
        // were built on.
        Platform::SpriteLibrary sprites(renderer, root);
        Platform::FontLibrary fonts(renderer);
        Platform::UIRenderer draw(renderer, sprites, fonts);
        Platform::World world;
        Platform::SceneObject& canvas = Platform::CreateCanvasRoot(world);
        Platform::SceneObject& back = world.CreateObject("Background", &canvas.transform());
        back.transform().SetAnchors({0.f, 0.f}, {1.f, 1.f});
        back.transform().SetSizeDelta({0.f, 0.f});
        Platform::Image& image = *back.AddComponent<Platform::Image>();
        image.sprite = "glow";
        const auto view = Platform::CanvasView::Fit({640, 360});

        draw.Draw(world, view);
        EXPECT_EQ(sprites.textureBytes(), 640u * 360u * 4u);
        image.detail = 0.5f;
        sprites.Rescale();
        draw.Draw(world, view);
        // 230,400 bytes against 921,600 before. The exact match also shows that the full-size
        // texture is no longer counted after Rescale.
        EXPECT_EQ(sprites.textureBytes(), 320u * 180u * 4u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
