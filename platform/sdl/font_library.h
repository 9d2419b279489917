#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/sdl/picture_cache.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {

// Fonts from the system's font packages, by family name ("DejaVu Sans",
// "DejaVu Sans Bold", "Lobster", "Bebas Neue", "Comfortaa"), and texts
// rendered with them into textures kept within a byte budget, least recently
// used out (a scaled text makes a texture a frame).
class FontLibrary {
public:
    struct Rendered {
        SDL_Texture* texture = nullptr;
        glm::vec2 size{0.f};  // pixels
    };

    explicit FontLibrary(SDL_Renderer* renderer);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The file of a family, or none; the first candidate that exists.
    static std::optional<std::filesystem::path> FindFont(const std::string& family);
    // The interface's font must exist: names the package to install when it does not.
    static std::optional<std::string> MissingFontProblem();

    // `text` in white at `pixelSize`, broken into lines no wider than
    // `wrapPixels` (0: no wrapping); tint it when drawing.
    Rendered Render(const std::string& family, int pixelSize, const std::string& text, int wrapPixels);
    // A frame has been drawn: its texts may be let go from now on, and fonts
    // at sizes not rendered with for a while are closed (a scaled text meets a
    // new size every frame, and each open size keeps its own glyphs).
    void EndFrame();
    std::size_t openFontCount() const { return fonts_.size(); }
    std::size_t textBytes() const { return texts_.bytes(); }

    // Text pixels kept at most beyond what the current frame draws: the
    // texts of a few screens at 1920 x 1080.
    static constexpr std::size_t kBudgetBytes = 4u << 20;

private:
    TTF_Font* Font(const std::string& family, int pixelSize);

    struct Open {
        TTF_Font* font = nullptr;
        int idleFrames = 0;
    };
    static constexpr int kIdleFrames = 120;
    SDL_Renderer* renderer_;
    std::map<std::string, Open> fonts_;
    PictureCache texts_;
    std::map<std::string, bool> reported_;
};

}  // namespace Platform
