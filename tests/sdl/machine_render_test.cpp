/*
 * Plays the machine scene headless, saves a frame and judges the picture by its pixels. Render()
 * builds a fresh runtime from a seed and an input script, runs the game loop and returns the path
 * of the saved file. One test loads that file into a Picture and measures the brightness spread
 * over the reel cells; the other compares the raw bytes of several runs. The checks rest on a
 * fixed seed and a fixed time step, so equal arguments have to give equal files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/input/input_script.h"
#include "platform/runtime/runtime.h"
#include "platform/sdl/game_loop.h"
#include "themed/view/machine_view.h"

namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
    const char* tmp = std::getenv("TESK_TEST_TMP");
    // TESK_TEST_TMP wins over the system's temp folder; the "sdl" folder below it is created on
    // demand, so a first run needs no setup.
    const fs::path dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "sdl";
    fs::create_directories(dir);
    return dir / name;
}

// Renders the machine scene headless at 960 x 540 and saves frame `frames`.
fs::path Render(const std::string& name, std::int64_t frames, const std::string& script, std::uint64_t seed = 5) {
    Platform::Runtime runtime(seed);
    Corvala::Slot::RegisterMachineScene(runtime.scenes, fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json");
    runtime.scenes.Load("Machine");
    if (!script.empty()) {
        std::string error;
        auto parsed = Platform::InputScript::Parse(script, "test", error);
        EXPECT_TRUE(parsed) << error;
        // EXPECT above does not stop the function, so a script that failed to parse has to be kept
        // from being dereferenced here.
        if (parsed) runtime.SetInputScript(std::make_shared<Platform::InputScript>(std::move(*parsed)));
    }
    Platform::GameLoopOptions options;
    options.headless = true;
    options.size = {960, 540};
    options.frames = frames;
    // Time goes by frame count, not by the wall clock: 400 frames are about 6.7 s of play on a
    // slow or a fast computer.
    options.fixedStep = 1.0 / 60.0;
    options.assets = fs::path(TESK_SOURCE_DIR) / "assets";
    options.screenshot = Scratch(name).string();
    std::ostringstream out, err;
    EXPECT_EQ(Platform::RunGameLoop(runtime, options, out, err), 0) << err.str();
    return options.screenshot;
}

struct Picture {
    SDL_Surface* surface = nullptr;
    explicit Picture(const fs::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            // One known layout for whatever the file holds, as At() reads red, green and blue by
            // fixed shifts. A file that does not load leaves `surface` null, so check it before
            // reading pixels.
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface); }
    // Red, green and blue at a pixel.
    glm::vec3 At(int x, int y) const {
        // The pitch is a row's length in bytes and may include padding, so the row offset comes
        // from it and not from the width.
        const Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
        return {static_cast<float>((p >> 16) & 255), static_cast<float>((p >> 8) & 255), static_cast<float>(p & 255)};
    }
    // The spread of brightness over a box: a drawn symbol has detail, a plain backing has little.
    float Spread(int x0, int y0, int x1, int y1) const {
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
        // Standard deviation as the root of mean square minus squared mean: half the pixels at 100
        // and half at 124 give sqrt(12688 - 12544) = 12. Rounding can push a flat box just below
        // 0, hence the max.
        return static_cast<float>(std::sqrt(std::max(0.0, squares / n - mean * mean)));
    }
};

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The reel window of the 960 x 540 picture: the machine is centred at canvas
// (900, 600), 1005 x 615 canvas units (scale 1.25 of 804 x 492), padded by 15.
constexpr float kScale = 0.5f;
constexpr float kLeft = (900.f - 1005.f / 2.f + 15.f) * kScale, kTop = (1080.f - 600.f - 615.f / 2.f + 15.f) * kScale;
// In picture pixels the window starts at (206.25, 93.75) and a cell is 97.5 wide and high.
constexpr float kCell = 156.f * 1.25f * kScale;

TEST(MachineRender, EveryVisibleCellShowsASymbolAfterARound) {
    const Picture shot(Render("stopped.png", 400, "10 key Space\n"));
    ASSERT_NE(shot.surface, nullptr);
    ASSERT_EQ(shot.surface->w, 960);
    for (int reel = 0; reel < 5; ++reel)
        for (int row = 0; row < 3; ++row) {
            const int x = static_cast<int>(kLeft + kCell * reel), y = static_cast<int>(kTop + kCell * row);
            const int inset = static_cast<int>(kCell * 0.2f);
            // The inset of 19 pixels keeps the cell's borders out: reel 0, row 0 is measured from
            // (225, 112) up to, not including, (284, 171).
            EXPECT_GT(shot.Spread(x + inset, y + inset, x + static_cast<int>(kCell) - inset, y + static_cast<int>(kCell) - inset), 12.f)
                << "reel " << reel << " row " << row;
        }
    // Between two rows lies the reel's plain backing: symbols rest on rows, not across them.
    for (int reel = 0; reel < 5; ++reel) {
        const int x = static_cast<int>(kLeft + kCell * (reel + 0.5f)), y = static_cast<int>(kTop + kCell);
        EXPECT_LT(shot.Spread(x - 20, y - 2, x + 20, y + 2), 12.f) << "reel " << reel;
    }
}

TEST(MachineRender, SameArgumentsSamePictureAndSpinningReelsMove) {
    const std::string first = Bytes(Render("a.png", 30, "10 key Space\n"));
    const std::string again = Bytes(Render("b.png", 30, "10 key Space\n"));
    const std::string idle = Bytes(Render("c.png", 30, ""));
    // Bytes() gives an empty string for a file it cannot open, and two of those would pass as
    // equal.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    EXPECT_NE(first, idle);
}

}  // namespace
