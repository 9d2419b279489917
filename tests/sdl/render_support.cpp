/*
 * Shared helpers that play a prepared runtime headless, save its picture and read the pixels back.
 * RenderHeadless() writes into the scratch folder and returns the path, which goes on to Bytes()
 * for exact comparison or to a Picture for colour checks. A Picture owns its surface; the pixel
 * readers need a loaded one and coordinates inside it, as they check neither.
 */
#include "render_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/runtime/runtime.h"
#include "platform/sdl/game_loop.h"
#include "platform/ui/canvas_view.h"

namespace RenderSupport {

fs::path Scratch(const std::string& name) {
    const char* tmp = std::getenv("TESK_TEST_TMP");
    const fs::path dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "sdl";
    fs::create_directories(dir);
    return dir / name;
}

fs::path RenderHeadless(Platform::Runtime& runtime, const std::string& name, std::int64_t frames) {
    Platform::GameLoopOptions options =
        Platform::GameLoopOptions::Headless({960, 540}, frames, fs::path(TESK_SOURCE_DIR) / "assets");
    options.screenshot = Scratch(name).string();
    std::ostringstream out, err;
    // A failed run is reported with the loop's own error text, but the path is still returned.
    EXPECT_EQ(Platform::RunGameLoop(runtime, options, out, err), 0) << err.str();
    return options.screenshot;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Picture::Picture(const fs::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
        // At() depends on this layout for its shifts.
        surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
}

Picture::~Picture() { SDL_FreeSurface(surface); }

// A picture that failed to load measures 0 x 0, so a test can check the size before it touches
// pixels.
int Picture::width() const { return surface ? surface->w : 0; }
int Picture::height() const { return surface ? surface->h : 0; }

glm::vec3 Picture::At(int x, int y) const {
    const Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
    return {static_cast<float>((p >> 16) & 255), static_cast<float>((p >> 8) & 255), static_cast<float>(p & 255)};
}

glm::vec3 Picture::AtCanvas(glm::vec2 canvas) const {
    // Canvas y grows upwards and picture rows downwards, so y is flipped before halving: on the
    // 1080 high canvas, (900, 600) reads pixel (450, 240).
    return At(static_cast<int>(canvas.x * 0.5f), static_cast<int>((Platform::CanvasView::kDesign.y - canvas.y) * 0.5f));
}

glm::vec3 Picture::Mean(int x, int y, int half) const {
    glm::vec3 sum{0.f};
    int n = 0;
    // Both ends count: `half` 2 averages 5 x 5 = 25 pixels, and 0 gives the pixel itself.
    for (int j = y - half; j <= y + half; ++j)
        for (int i = x - half; i <= x + half; ++i) {
            sum += At(i, j);
            ++n;
        }
    return sum / static_cast<float>(n);
}

float Picture::Spread(int x0, int y0, int x1, int y1) const {
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::vec3 c = At(x, y);
            const double v = (c.r + c.g + c.b) / 3.0;
            sum += v;
            squares += v * v;
            ++n;
        }
    const double mean = sum / n;
    // The standard deviation of brightness; the max keeps a rounding error on a flat box from
    // reaching the root as a negative number.
    return static_cast<float>(std::sqrt(std::max(0.0, squares / n - mean * mean)));
}

}  // namespace RenderSupport
