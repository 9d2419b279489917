/*
 * Resolves font families to installed files, opens them on demand per family and pixel size, and
 * renders text into white textures reused between frames. Render looks in the texture cache first
 * and goes to Font only on a miss; Font opens the family's file or falls back to the interface
 * family. EndFrame ages both stores, so it belongs after each drawn frame, once the textures
 * handed out have been used.
 */
#include "platform/sdl/font_library.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/log.h"
#include "platform/ui/font_families.h"

namespace Platform {

namespace {

constexpr const char* kInterfaceFamily = "DejaVu Sans";

}  // namespace

std::optional<std::filesystem::path> FontLibrary::FindFont(const std::string& family) {
    const FontFamily* f = FontFamilyNamed(family);
    if (!f) return std::nullopt;
    for (const char* file : f->files)
        if (std::filesystem::exists(file)) return std::filesystem::path(file);
    return std::nullopt;
}

std::optional<std::string> FontLibrary::MissingFontProblem() {
    if (FindFont(kInterfaceFamily)) return std::nullopt;
    return std::string("the interface font \"") + kInterfaceFamily + "\" is missing: install the Debian package " +
           FontFamilyNamed(kInterfaceFamily)->package + " (apt-get install " +
           FontFamilyNamed(kInterfaceFamily)->package + ")";
}

FontLibrary::FontLibrary(SDL_Renderer* renderer)
    : renderer_(renderer), texts_(kBudgetBytes, [](SDL_Texture* texture) { SDL_DestroyTexture(texture); }) {}

FontLibrary::~FontLibrary() {
    // Destroys the textures, so the renderer has to outlive this object.
    texts_.Clear();
    // Fonts go before TTF_Quit, which the owner of the library calls after this.
    for (auto& [key, open] : fonts_) TTF_CloseFont(open.font);
}

TTF_Font* FontLibrary::Font(const std::string& family, int pixelSize) {
    const std::string key = family + "@" + std::to_string(pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        // Only a texture miss gets here, so a font whose texts all come from the cache still ages
        // and may close; the next miss reopens it.
        it->second.idleFrames = 0;
        return it->second.font;
    }
    std::optional<std::filesystem::path> file = FindFont(family);
    if (!file) {
        if (!reported_[family]) {
            const FontFamily* f = FontFamilyNamed(family);
            Log::Write(
                "[Warning] font \"" + family + "\" not found" +
                (f ? std::string(" (Debian package ") + f->package + ")" : std::string(" (not a known family)")) +
                "; using " + kInterfaceFamily);
            reported_[family] = true;
        }
        file = FindFont(kInterfaceFamily);
        if (!file) return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file->string().c_str(), pixelSize);
    if (!font) {
        Log::Write("[Warning] " + file->string() + ": cannot open the font: " + TTF_GetError());
        return nullptr;
    }
    // A fallback is stored under the requested family's key, so later calls at this size skip the
    // file search.
    fonts_.emplace(key, Open{font, 0});
    return font;
}

FontLibrary::Rendered FontLibrary::Render(const std::string& family, int pixelSize, const std::string& text,
                                          int wrapPixels) {
    if (text.empty() || pixelSize <= 0) return {};
    // Clamped before the key is built, so sizes 2000 and 3000 share the texture made at 1024.
    pixelSize = std::min(pixelSize, 1024);
    const std::string key =
        family + "\x1f" + std::to_string(pixelSize) + "\x1f" + std::to_string(wrapPixels) + "\x1f" + text;
    if (SDL_Texture* kept = texts_.Find(key)) {
        int w = 0, h = 0;
        SDL_QueryTexture(kept, nullptr, nullptr, &w, &h);
        return {kept, {static_cast<float>(w), static_cast<float>(h)}};
    }
    TTF_Font* font = Font(family, pixelSize);
    if (!font) return {};
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        wrapPixels > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapPixels))
                       : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!surface) return {};
    Rendered r;
    r.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    r.size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    // Failures leave nothing in the cache, so the next call with the same arguments tries again.
    if (!r.texture) return {};
    SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    // Charged at four bytes a pixel: a 200 x 50 text counts as 40,000 bytes.
    texts_.Insert(key, r.texture, static_cast<std::size_t>(r.size.x * r.size.y) * 4);
    return r;
}

void FontLibrary::EndFrame() {
    texts_.EndFrame();
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        // Incremented before the comparison: after its last use a font survives 120 calls and
        // closes on the 121st.
        if (++it->second.idleFrames > kIdleFrames) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Platform
