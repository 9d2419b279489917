#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {

// The pictures under the assets folder, found by file stem ("cherry") or by
// path below the folder without extension ("ui/button_normal"), rasterised
// with SDL2_image at the pixel size they are drawn at. Sizes are rounded up
// to steps of an eighth, so an animated scale reuses a few textures instead
// of making one a frame. A name that is missing logs one line and draws
// nothing.
class SpriteLibrary {
public:
    SpriteLibrary(SDL_Renderer* renderer, const std::filesystem::path& root);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    bool Has(std::string_view name) const;
    // The picture's own width and height (its aspect), or none.
    glm::vec2 NaturalSize(std::string_view name);
    // A texture at least `pixels` large, or null.
    SDL_Texture* Get(std::string_view name, glm::vec2 pixels);
    std::size_t textureCount() const { return textures_.size(); }

    // The size step a request for `pixels` rounds up to.
    static int SizeStep(float pixels);

private:
    struct Entry {
        std::filesystem::path file;
        glm::vec2 natural{0.f};
        bool svg = false;
    };
    Entry* Find(std::string_view name);

    SDL_Renderer* renderer_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::map<std::string, SDL_Texture*> textures_;
    std::map<std::string, bool, std::less<>> reported_;
};

}  // namespace Platform
