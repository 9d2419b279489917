#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace Platform {

// The picture's destination: a resizable window with the accelerated
// renderer (the software one when that fails), or, headless, an offscreen
// surface with the software renderer, whose output is the same on every
// machine. A window needs a display: SDL's invisible drivers (offscreen,
// dummy) count only when SDL_VIDEODRIVER names them.
class SdlVideo {
public:
    struct Options {
        bool headless = false;
        glm::ivec2 size{1280, 720};
        bool vsync = true;
        bool software = false;  // the software renderer even in a window
        std::string title = "Tesk Slots";
    };

    // Null with `error` set when no renderer can be made.
    static std::unique_ptr<SdlVideo> Open(const Options& options, std::string& error);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // Whether Present waits for the display (the software renderer never does).
    bool vsync() const { return vsync_; }
    const char* rendererName() const;
    glm::ivec2 outputSize() const;

    void ToggleFullscreen();
    // Saves what was drawn since the last Present as a PNG (call before Present).
    bool SavePng(const std::string& path, std::string& error) const;
    void Present();

private:
    SdlVideo() = default;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
};

}  // namespace Platform
