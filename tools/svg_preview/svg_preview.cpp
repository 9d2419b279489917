// Rasterises SVG files the way the game loads them (SDL2_image, nanosvg inside)
// and writes them side by side on one PNG, so art can be checked without the game.
//
//   svg_preview OUT.png SIZE file1.svg [file2.svg ...]

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

constexpr int kPad = 8;
constexpr int kChecker = 8;

// Native size first, so the fit keeps the document's aspect whatever the loader does.
Surface loadFitted(const char* path, int size) {
    SDL_RWops* rw = SDL_RWFromFile(path, "rb");
    if (!rw) return nullptr;
    Surface native(IMG_LoadSVG_RW(rw));
    if (!native || native->w <= 0 || native->h <= 0) {
        // The SVG loaders leave the stream open, so each way out after opening it has to close it.
        SDL_RWclose(rw);
        return nullptr;
    }
    // The smaller ratio makes both sides fit: a 200 x 100 drawing at size 64 scales by 0.32 to 64
    // x 32.
    const double scale = std::min(double(size) / native->w, double(size) / native->h);
    // A very thin drawing could round to nothing: 1000 x 2 at size 64 gives a height of 0.128,
    // which is raised to 1.
    const int w = std::max(1, int(std::lround(native->w * scale)));
    const int h = std::max(1, int(std::lround(native->h * scale)));
    // The first load has moved the read position, so the second must start from the beginning
    // again.
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    Surface sized(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    return sized;
}

// Tiles at the right and bottom edges are cut to the cell: a 20 pixel cell gets tiles of 8, 8 and
// 4.
void fillChecker(SDL_Surface* sheet, const SDL_Rect& cell) {
    const Uint32 light = SDL_MapRGB(sheet->format, 0x9a, 0x9a, 0x9a);
    const Uint32 dark = SDL_MapRGB(sheet->format, 0x6e, 0x6e, 0x6e);
    for (int y = 0; y < cell.h; y += kChecker) {
        for (int x = 0; x < cell.w; x += kChecker) {
            SDL_Rect r{cell.x + x, cell.y + y, std::min(kChecker, cell.w - x), std::min(kChecker, cell.h - y)};
            SDL_FillRect(sheet, &r, ((x / kChecker + y / kChecker) % 2) ? dark : light);
        }
    }
}

}  // namespace

// Exits with 2 for bad arguments and 1 if SDL, the sheet, any drawing or the save fails.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT.png SIZE file1.svg [file2.svg ...]\n", argv[0]);
        return 2;
    }
    const std::string_view sizeArg = argv[2];
    int size = 0;
    // Parsing stops at the first character that is not a digit, so "64px" yields 64 without an
    // error; comparing the end pointer rejects it.
    auto [end, ec] = std::from_chars(sizeArg.data(), sizeArg.data() + sizeArg.size(), size);
    if (ec != std::errc{} || end != sizeArg.data() + sizeArg.size() || size < 8 || size > 8192) {
        std::fprintf(stderr, "SIZE must be a whole number of pixels from 8 to 8192, not '%s'\n", argv[2]);
        return 2;
    }

    // Only surfaces are used, so any video driver (dummy included) is enough.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);

    const int count = argc - 3;
    // The grid is as near square as the count allows: 5 files give 3 columns and, rounding up, 2
    // rows.
    const int cols = std::max(1, int(std::ceil(std::sqrt(double(count)))));
    const int rows = (count + cols - 1) / cols;
    // Each cell carries the gap before it, and the sheet adds one closing gap: 3 columns of 64
    // take 3 * 72 + 8 = 224 pixels.
    const int cellStep = size + kPad;

    Surface sheet(
        SDL_CreateRGBSurfaceWithFormat(0, cols * cellStep + kPad, rows * cellStep + kPad, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) {
        std::fprintf(stderr, "cannot make a %dx%d sheet: %s\n", cols * cellStep + kPad, rows * cellStep + kPad,
                     SDL_GetError());
        IMG_Quit();
        SDL_Quit();
        return 1;
    }
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGB(sheet->format, 0x30, 0x30, 0x30));

    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const char* path = argv[3 + i];
        const SDL_Rect cell{kPad + (i % cols) * cellStep, kPad + (i / cols) * cellStep, size, size};
        fillChecker(sheet.get(), cell);

        Surface art = loadFitted(path, size);
        // A file that fails leaves its checkered cell empty, and the rest are still drawn and
        // saved.
        if (!art) {
            std::fprintf(stderr, "%s: %s\n", path, SDL_GetError());
            ++failures;
            continue;
        }
        // Blending lets the checker show through the transparent parts of the art.
        SDL_SetSurfaceBlendMode(art.get(), SDL_BLENDMODE_BLEND);
        // The shorter side is centred: 64 x 32 art in a 64 pixel cell starts 16 pixels down.
        SDL_Rect dst{cell.x + (size - art->w) / 2, cell.y + (size - art->h) / 2, art->w, art->h};
        SDL_BlitSurface(art.get(), nullptr, sheet.get(), &dst);
        std::printf("%s: %dx%d\n", path, art->w, art->h);
    }

    const int saved = IMG_SavePNG(sheet.get(), argv[1]);
    if (saved != 0) std::fprintf(stderr, "%s: %s\n", argv[1], SDL_GetError());
    // The sheet is released by hand because its own destructor would run only after SDL_Quit.
    sheet.reset();
    IMG_Quit();
    SDL_Quit();
    return (saved != 0 || failures != 0) ? 1 : 0;
}
