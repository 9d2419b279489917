#include "platform/sdl/sprite_library.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include <fmt/format.h>
#include <glm/common.hpp>

#include <SDL.h>
#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/core/log.h"
#include "platform/ui/picture_files.h"

namespace Platform {

namespace {

// width and height of an SVG's root, from the attributes or the viewBox.
glm::vec2 SvgSize(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string head(2048, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    std::smatch m;
    static const std::regex viewBox(R"re(viewBox\s*=\s*"\s*[-\d.]+[\s,]+[-\d.]+[\s,]+([\d.]+)[\s,]+([\d.]+))re");
    if (std::regex_search(head, m, viewBox)) return {std::stof(m[1]), std::stof(m[2])};
    static const std::regex width(R"re(<svg[^>]*\swidth\s*=\s*"([\d.]+))re"),
        height(R"re(<svg[^>]*\sheight\s*=\s*"([\d.]+))re");
    glm::vec2 size{0.f};
    if (std::regex_search(head, m, width)) size.x = std::stof(m[1]);
    if (std::regex_search(head, m, height)) size.y = std::stof(m[1]);
    return size;
}

// Whether `test` holds for every 32-bit pixel (false for other formats).
template <class Test>
bool EveryPixel(SDL_Surface& surface, Test test) {
    if (surface.format->BytesPerPixel != 4 || SDL_LockSurface(&surface) != 0) return false;
    bool all = true;
    for (int y = 0; y < surface.h && all; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w && all; ++x) all = test(row[x]);
    }
    SDL_UnlockSurface(&surface);
    return all;
}

// Whether every pixel is fully opaque: such pictures are copied without blending.
bool Opaque(SDL_Surface& surface) {
    if (!surface.format->Amask) return true;
    const Uint32 mask = surface.format->Amask;
    return EveryPixel(surface, [mask](Uint32 pixel) { return (pixel & mask) == mask; });
}

// Every pixel the same as the first.
bool AllOneColour(SDL_Surface& surface) {
    if (surface.format->BytesPerPixel != 4 || surface.w <= 0 || surface.h <= 0) return false;
    if (SDL_LockSurface(&surface) != 0) return false;
    const Uint32 first = *static_cast<const Uint32*>(surface.pixels);
    SDL_UnlockSurface(&surface);
    return EveryPixel(surface, [first](Uint32 pixel) { return pixel == first; });
}

// The SVG at exactly w x h pixels. Its root is told to fill that size (a
// picture drawn at another aspect than its own is drawn stretched anyway, and
// a stretched raster looks better than a stretched copy); SDL_image alone
// rounds the size up and keeps the aspect.
SDL_Surface* RasteriseSvg(const std::filesystem::path& file, glm::vec2 natural, int w, int h) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t open = text.find("<svg");
    const std::size_t close = open == std::string::npos ? open : text.find('>', open);
    if (close == std::string::npos) {
        SDL_SetError("no <svg> root in the file");
        return nullptr;
    }
    static const std::regex sizing(R"re(\s(width|height|preserveAspectRatio)\s*=\s*"[^"]*")re");
    std::string root = std::regex_replace(text.substr(open, close - open), sizing, "");
    if (root.find("viewBox") == std::string::npos) root += fmt::format(" viewBox=\"0 0 {} {}\"", natural.x, natural.y);
    root += fmt::format(" width=\"{}\" height=\"{}\" preserveAspectRatio=\"none\"", w, h);
    text.replace(open, close - open, root);
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return surface;
}

}  // namespace

SpriteLibrary::SpriteLibrary(SDL_Renderer* renderer, const std::filesystem::path& root, std::size_t budgetBytes)
    : renderer_(renderer), mostBytes_(budgetBytes), textures_(budgetBytes, [this](SDL_Texture* texture) {
          opaque_.erase(texture);
          SDL_DestroyTexture(texture);
      }) {
    for (const PictureFile& picture : FindPictures(root)) {
        Entry entry;
        entry.file = picture.file;
        entry.svg = picture.file.extension() == ".svg";
        entries_.emplace(picture.name, entry);
    }
    if (entries_.empty()) Log::Write("[Warning] no pictures found under " + root.string());
}

SpriteLibrary::~SpriteLibrary() { Rescale(); }

void SpriteLibrary::EndFrame() {
    textures_.EndFrame();
#ifdef __GLIBC__
    // The pixels let go of are freed inside the renderer, and the C library
    // keeps freed heap for itself: hand it back now and then, or the
    // process's size stays at its highest.
    if (textures_.releasedBytes() - trimmedAt_ >= kTrimBytes) {
        trimmedAt_ = textures_.releasedBytes();
        malloc_trim(0);
    }
#endif
}

void SpriteLibrary::Rescale() {
    textures_.Clear();
    for (auto& [name, entry] : entries_) entry.exactSizes.clear();
}

void SpriteLibrary::FitBudget(glm::ivec2 pixels) {
    const std::size_t screen = static_cast<std::size_t>(std::max(pixels.x, 0)) * static_cast<std::size_t>(std::max(pixels.y, 0)) * 4;
    textures_.SetBudget(std::min(mostBytes_, static_cast<std::size_t>(kBudgetScreens * static_cast<double>(screen))));
    if (pixels.x > 0 && pixels.y > 0) output_ = glm::min(glm::vec2(pixels), glm::vec2(4096.f));
}

SpriteLibrary::Entry* SpriteLibrary::Find(std::string_view name) {
    auto it = entries_.find(name);
    if (it != entries_.end()) return &it->second;
    if (!name.empty() && !reported_.count(name)) {
        reported_.emplace(std::string(name), true);
        Log::Write("[Warning] no picture named \"" + std::string(name) + "\" in the assets");
    }
    return nullptr;
}

glm::vec2 SpriteLibrary::NaturalSize(std::string_view name) {
    Entry* e = Find(name);
    if (!e) return {0.f, 0.f};
    if (e->natural.x <= 0.f) {
        if (e->svg) {
            e->natural = SvgSize(e->file);
        } else if (SDL_Surface* s = IMG_Load(e->file.string().c_str())) {
            e->natural = {static_cast<float>(s->w), static_cast<float>(s->h)};
            SDL_FreeSurface(s);
        }
        if (e->natural.x <= 0.f || e->natural.y <= 0.f) e->natural = {1.f, 1.f};
    }
    return e->natural;
}

SDL_Surface* SpriteLibrary::Rasterise(const Entry& entry, int w, int h) const {
    return entry.svg ? RasteriseSvg(entry.file, entry.natural, w, h) : IMG_Load(entry.file.string().c_str());
}

bool SpriteLibrary::Uniform(Entry& entry) {
    if (!entry.uniform) {
        entry.uniform = false;
        constexpr float kSmallArea = 32.f * 32.f;
        if (entry.svg && entry.natural.x * entry.natural.y <= kSmallArea) {
            if (SDL_Surface* s = Rasterise(entry, static_cast<int>(std::lround(entry.natural.x)),
                                           static_cast<int>(std::lround(entry.natural.y)))) {
                entry.uniform = AllOneColour(*s);
                SDL_FreeSurface(s);
            }
        }
    }
    return *entry.uniform;
}

int SpriteLibrary::SizeStep(float pixels) {
    if (!(pixels > 16.f)) return 16;
    // Steps of 2^(1/8): at most 9% larger than asked, so a downscale stays sharp.
    const float step = std::ceil(std::log2(pixels) * 8.f - 1e-4f) / 8.f;
    return static_cast<int>(std::ceil(std::exp2(step)));
}

SDL_Texture* SpriteLibrary::Get(std::string_view name, glm::vec2 pixels) {
    // A size that is not a number would round to a width the rasteriser refuses.
    if (std::isnan(pixels.x) || std::isnan(pixels.y)) return nullptr;
    Entry* e = Find(name);
    if (!e) return nullptr;
    // Larger than the output, it is made at the output's size and stretched.
    if (pixels.x > output_.x || pixels.y > output_.y) pixels *= std::min(output_.x / pixels.x, output_.y / pixels.y);
    const glm::vec2 natural = NaturalSize(name);
    const float aspect = natural.x / natural.y;
    int w = 0, h = 0;
    const glm::ivec2 exact(std::max(1, static_cast<int>(std::lround(std::min(pixels.x, 4096.f)))),
                           std::max(1, static_cast<int>(std::lround(std::min(pixels.y, 4096.f)))));
    const bool known = std::find(e->exactSizes.begin(), e->exactSizes.end(), exact) != e->exactSizes.end();
    if (Uniform(*e)) {
        w = std::max(1, static_cast<int>(std::lround(natural.x)));
        h = std::max(1, static_cast<int>(std::lround(natural.y)));
    } else if (known || e->exactSizes.size() < kMaxExactSizes) {
        // Pictures that keep their size are made at exactly that size, so
        // drawing them is a plain copy; one drawn at another aspect than
        // its own is drawn stretched, so it is made stretched.
        if (!known) e->exactSizes.push_back(exact);
        w = exact.x;
        h = exact.y;
    } else {
        // An animated size: the step above the larger side, keeping the picture's aspect.
        const float longest = std::max(pixels.x / natural.x, pixels.y / natural.y) * std::max(natural.x, natural.y);
        const int side = SizeStep(std::min(longest, 4096.f));
        w = aspect >= 1.f ? side : std::max(1, static_cast<int>(std::lround(side * aspect)));
        h = aspect >= 1.f ? std::max(1, static_cast<int>(std::lround(side / aspect))) : side;
    }
    const std::string key = e->file.string() + "@" + std::to_string(w) + "x" + std::to_string(h);
    if (SDL_Texture* kept = textures_.Find(key)) return kept;

    SDL_Surface* surface = Rasterise(*e, w, h);
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    std::size_t bytes = 0;
    if (surface) {
        opaque = Opaque(*surface);
        bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (!texture) {
        Log::Write("[Warning] " + e->file.string() + ": cannot rasterise: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (opaque) opaque_.insert(texture);
    textures_.Insert(key, texture, bytes);
    return texture;
}

}  // namespace Platform
