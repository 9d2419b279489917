#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/sdl/sprite_library.h"
#include "fixtures/render_support.h"
#include "fixtures/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Platform::SpriteLibrary;

// A software renderer on a plain surface and a folder of pictures.
class SpriteLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of the test's own: tests run side by side would rewrite a shared one mid-read.
        root_ = TestScratchDir();
        std::ofstream(root_ / "square.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
            << R"(<rect x="-1" y="-1" width="102" height="102" fill="#3060c0"/></svg>)";
        std::ofstream(root_ / "dot.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
            << R"(<circle cx="50" cy="50" r="40" fill="#ffd040"/></svg>)";
        std::ofstream(root_ / "veil.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
            << R"(<rect width="16" height="16" fill="#0a0208" fill-opacity="0.78"/></svg>)";
        std::ofstream(root_ / "tick.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
            << R"(<circle cx="8" cy="8" r="5" fill="#ffffff"/></svg>)";
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    static glm::ivec2 Size(SDL_Texture* texture) {
        glm::ivec2 size{0};
        SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y);
        return size;
    }

    fs::path root_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(SpriteLibraryTest, SteadySizesAreExactAndAnimatedOnesRoundUpToSteps) {
    SpriteLibrary library(renderer_, root_);
    // Drawn at another aspect than its own: made stretched, at exactly that size.
    SDL_Texture* wide = library.Get("square", {40.f, 20.f});
    EXPECT_EQ(Size(wide), glm::ivec2(40, 20));
    EXPECT_EQ(library.Get("square", {40.2f, 19.8f}), wide);
    for (float side : {30.f, 50.f, 70.f}) EXPECT_EQ(Size(library.Get("square", {side, side})), glm::ivec2(side));
    // A fifth size: the picture is taken to be animated.
    const glm::ivec2 stepped = Size(library.Get("square", {61.f, 61.f}));
    EXPECT_EQ(stepped, glm::ivec2(SpriteLibrary::SizeStep(61.f)));
    EXPECT_GE(stepped.x, 61);
    // Sizes made exactly before stay exact.
    EXPECT_EQ(Size(library.Get("square", {30.f, 30.f})), glm::ivec2(30));
    EXPECT_EQ(library.Get("missing", {10.f, 10.f}), nullptr);

    // After a new output size has settled, sizes are exact again.
    library.Rescale();
    EXPECT_EQ(library.textureCount(), 0u);
    EXPECT_EQ(Size(library.Get("square", {61.f, 61.f})), glm::ivec2(61));
}

// A size that is not a number (a place computed through a transform scaled
// to nothing) draws nothing and is no fault of the picture's; once a picture
// is taken to be animated it used to become a negative width, which the SVG
// parser refuses ("Couldn't parse SVG image").
TEST_F(SpriteLibraryTest, ASizeThatIsNotANumberDrawsNothingAndLogsNoFault) {
    SpriteLibrary library(renderer_, root_);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Platform::Log::Capture log;
    // "square" is taken to be animated by now, "dot" has been drawn at no size yet.
    for (float side = 20.f; side < 26.f; side += 1.f) library.Get("square", glm::vec2(side));
    for (const char* name : {"square", "dot"})
        for (glm::vec2 size : {glm::vec2(nan), glm::vec2(nan, 20.f), glm::vec2(20.f, nan), glm::vec2(inf, nan)})
            EXPECT_EQ(library.Get(name, size), nullptr) << name << " at " << size.x << " x " << size.y;
    EXPECT_FALSE(log.Contains("cannot rasterise")) << log.Lines().front();
    EXPECT_GT(SpriteLibrary::SizeStep(nan), 0);
}

// A session that meets many sizes keeps only a budget's worth of pixels, and
// a picture drawn every frame keeps its texture.
TEST_F(SpriteLibraryTest, ManySizesStayWithinTheBudgetAndASteadyPictureKeepsItsTexture) {
    constexpr std::size_t budget = 3 * 64 * 64 * 4;
    SpriteLibrary library(renderer_, root_, budget);
    SDL_Texture* steady = library.Get("dot", {32.f, 32.f});
    for (int frame = 0; frame < 40; ++frame) {
        library.EndFrame();
        ASSERT_EQ(library.Get("dot", {32.f, 32.f}), steady) << "frame " << frame;
        ASSERT_NE(library.Get("square", glm::vec2(40.f + static_cast<float>(frame))), nullptr);
        EXPECT_LE(library.textureBytes(), budget) << "frame " << frame;
    }
    EXPECT_LT(library.textureCount(), 10u);
}

// A veil of one colour drawn over the whole screen is made at its own size
// and stretched, not rasterised at the screen's size; a small picture with
// an edge is made at the size it is drawn at.
TEST_F(SpriteLibraryTest, APictureOfOneColourIsMadeAtItsOwnSizeOnly) {
    SpriteLibrary library(renderer_, root_);
    EXPECT_EQ(Size(library.Get("veil", {1920.f, 1080.f})), glm::ivec2(16));
    EXPECT_EQ(library.textureBytes(), 16u * 16u * 4u);
    EXPECT_EQ(Size(library.Get("tick", {200.f, 200.f})), glm::ivec2(200));
}

// The budget follows the output: a few screens of it, never above the most
// the library was made with, and a smaller one lets go of what is over it.
TEST_F(SpriteLibraryTest, TheBudgetIsAFewScreensOfTheOutput) {
    constexpr std::size_t most = 1u << 20;
    SpriteLibrary library(renderer_, root_, most);
    for (int frame = 0; frame < 8; ++frame) {
        library.Get("square", glm::vec2(100.f + 10.f * static_cast<float>(frame)));
        library.EndFrame();
    }
    library.FitBudget({64, 64});
    EXPECT_EQ(library.budget(), static_cast<std::size_t>(SpriteLibrary::kBudgetScreens * 64 * 64 * 4));
    EXPECT_LE(library.textureBytes(), library.budget());
    library.FitBudget({4000, 3000});
    EXPECT_EQ(library.budget(), most);
}

// A panel zooming in past the screen would make a picture of several
// screens' pixels for a frame or two: it is made at the output's size.
TEST_F(SpriteLibraryTest, NoPictureIsMadeLargerThanTheOutput) {
    SpriteLibrary library(renderer_, root_);
    library.FitBudget({640, 360});
    EXPECT_EQ(Size(library.Get("square", {2000.f, 1000.f})), glm::ivec2(640, 320));
    EXPECT_EQ(Size(library.Get("square", {500.f, 900.f})), glm::ivec2(200, 360));
    EXPECT_EQ(Size(library.Get("square", {600.f, 300.f})), glm::ivec2(600, 300));
}

TEST_F(SpriteLibraryTest, OnlyPicturesWithoutTransparentPixelsAreOpaque) {
    SpriteLibrary library(renderer_, root_);
    EXPECT_TRUE(library.IsOpaque(library.Get("square", {32.f, 32.f})));
    EXPECT_FALSE(library.IsOpaque(library.Get("dot", {32.f, 32.f})));
    EXPECT_FALSE(library.IsOpaque(nullptr));
}

}  // namespace
