#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

struct SDL_Surface;

namespace Platform {
class Runtime;
}

// Headless renders for the tests that look at pictures.
namespace RenderSupport {

namespace fs = std::filesystem;

// A file in the tests' scratch folder.
fs::path Scratch(const std::string& name);

// Plays the runtime's loaded scenes headless at 960 x 540 (half the canvas)
// for `frames` fixed steps of 1/60 s and saves the last frame as Scratch(name).
fs::path RenderHeadless(Platform::Runtime& runtime, const std::string& name, std::int64_t frames);

std::string Bytes(const fs::path& file);

// A saved picture, read back as 8-bit red, green and blue.
struct Picture {
    SDL_Surface* surface = nullptr;

    explicit Picture(const fs::path& file);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int width() const;
    int height() const;
    glm::vec3 At(int x, int y) const;
    // At a canvas point, on a picture of half the canvas size.
    glm::vec3 AtCanvas(glm::vec2 canvas) const;
    // The mean colour over the box of half-size `half` around (x, y).
    glm::vec3 Mean(int x, int y, int half) const;
    // The spread of brightness over a box: a drawn symbol has detail, a plain backing has little.
    float Spread(int x0, int y0, int x1, int y1) const;
};

}  // namespace RenderSupport
