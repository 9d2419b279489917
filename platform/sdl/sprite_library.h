#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/sdl/picture_cache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace Platform {

// The pictures under the assets folder, found by file stem ("cherry") or by
// path below the folder without extension ("ui/button_normal"), rasterised
// with SDL2_image at the pixel size they are drawn at. The first few sizes
// a picture is asked for are made exactly; past those its size is taken to
// be animated and is rounded up to steps of an eighth of an octave, so a
// scale tween reuses a few textures instead of making one a frame. The
// textures are kept within kBudgetBytes, least recently used out, so a long
// session over many screens and sizes holds no more than a few screens'
// worth. A name that is missing logs one line and draws nothing.
class SpriteLibrary {
public:
    // Pixel bytes kept at most, beyond what the current frame draws: a few
    // screens' worth of the output (FitBudget), never more than this. A
    // screen is made afresh at each visit, the pictures of the one on show
    // and a scale tween's last steps stay.
    static constexpr std::size_t kBudgetBytes = 64u << 20;
    static constexpr double kBudgetScreens = 1.5;

    SpriteLibrary(SDL_Renderer* renderer, const std::filesystem::path& root, std::size_t budgetBytes = kBudgetBytes);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // The picture's own width and height (its aspect), or none.
    glm::vec2 NaturalSize(std::string_view name);
    // A texture of the picture's aspect that fits `pixels` (the exact size
    // when the picture's size is steady, else at least that large), or null
    // (also for a size that is not a number). It stays valid until the next
    // frame's EndFrame.
    SDL_Texture* Get(std::string_view name, glm::vec2 pixels);
    // No pixel of the texture is transparent.
    bool IsOpaque(SDL_Texture* texture) const { return opaque_.count(texture) > 0; }
    std::size_t textureCount() const { return textures_.size(); }
    std::size_t textureBytes() const { return textures_.bytes(); }
    // A frame has been drawn: the textures it used may be let go from now on.
    void EndFrame();
    // The output has settled at a new size: frees every texture and forgets
    // the sizes seen, so the pictures are made afresh, exactly, for it.
    void Rescale();
    // The budget for an output of `pixels`: kBudgetScreens of it, at most the
    // budget the library was made with. From then on no picture is made
    // larger than the output: one drawn larger (a panel zooming in) is
    // stretched from the output's size, which keeps its aspect.
    void FitBudget(glm::ivec2 pixels);
    std::size_t budget() const { return textures_.budget(); }

    // The size step a request for `pixels` rounds up to.
    static int SizeStep(float pixels);

private:
    struct Entry {
        std::filesystem::path file;
        glm::vec2 natural{0.f};
        bool svg = false;
        // The sizes made exactly so far.
        std::vector<glm::ivec2> exactSizes;
        // Every pixel the same (asked of small pictures only, once).
        std::optional<bool> uniform;
    };
    static constexpr std::size_t kMaxExactSizes = 4;
    Entry* Find(std::string_view name);
    // A small picture of one colour throughout (a dimming veil) looks the
    // same stretched from its own size, so it is made at that size only.
    bool Uniform(Entry& entry);
    SDL_Surface* Rasterise(const Entry& entry, int w, int h) const;

    SDL_Renderer* renderer_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::set<SDL_Texture*> opaque_;
    std::size_t mostBytes_;
    // The output's size once known (FitBudget); a picture's largest.
    glm::vec2 output_{4096.f, 4096.f};
    PictureCache textures_;
    static constexpr std::size_t kTrimBytes = 32u << 20;
    std::size_t trimmedAt_ = 0;
    std::map<std::string, bool, std::less<>> reported_;
};

}  // namespace Platform
