/*
 * Opens the surface or window that the game draws on, together with its SDL renderer, and then
 * presents, measures or saves the result. Open builds the object step by step and returns null
 * with a message at the first step that fails. Headless mode needs neither a display nor SDL's
 * video system, so it is settled before both are looked at. The other methods use the renderer
 * without checking it, which holds because Open only hands out objects that have one.
 */
#include "platform/sdl/sdl_video.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace Platform {

namespace {

constexpr const char* kHeadlessHint = "run with --headless to render offscreen without a window";
// Ends in a separator because kHeadlessHint is appended to it.
constexpr const char* kNoDisplay = "no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?); ";

// SDL_VIDEODRIVER (or its hint) names the driver to use.
bool NamedVideoDriver() {
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // A variable that is set but empty names no driver.
    return named && *named;
}

// Desktops name their display in the environment; elsewhere (phones, TVs)
// SDL finds it itself.
bool HasDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Either display system is enough.
    return (x11 && *x11) || (wayland && *wayland);
#else
    return true;
#endif
}

// SDL gives a null name when no video driver is running, which counts as invisible too.
bool IsInvisibleDriver(const char* driver) {
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

}  // namespace

std::unique_ptr<SdlVideo> SdlVideo::Open(const Options& options, std::string& error) {
    // The constructor is private, so make_unique cannot be used. On every early return the
    // destructor frees what was made so far.
    std::unique_ptr<SdlVideo> video(new SdlVideo());
    if (options.headless) {
        video->surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, options.size.x, options.size.y, 32, SDL_PIXELFORMAT_ARGB8888);
        // The renderer draws straight into surface_, so the surface has to outlive it. If the
        // surface fails, renderer_ stays null and the one check below catches both failures.
        if (video->surface_) video->renderer_ = SDL_CreateSoftwareRenderer(video->surface_);
        if (!video->renderer_) {
            error = std::string("cannot make an offscreen renderer: ") + SDL_GetError();
            return nullptr;
        }
        return video;
    }
    // Asked first, so that probing for a display cannot print its own noise.
    if (!NamedVideoDriver() && !HasDisplay()) {
        error = std::string(kNoDisplay) + kHeadlessHint;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError() + "; " + kHeadlessHint;
        return nullptr;
    }
    // With no display SDL falls back to a driver that shows nothing (and
    // renders with software GL on every core); only a driver asked for by
    // name may be one of those.
    if (!NamedVideoDriver() && IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        error = std::string(kNoDisplay) + kHeadlessHint;
        return nullptr;
    }
    video->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.size.x, options.size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!video->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError() + "; " + kHeadlessHint;
        return nullptr;
    }
    // A window nobody can see is refused here, so the game does not run on unseen.
    if ((SDL_GetWindowFlags(video->window_) & SDL_WINDOW_SHOWN) == 0) {
        error = std::string("the window does not show; ") + kHeadlessHint;
        return nullptr;
    }
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.software) video->renderer_ = SDL_CreateRenderer(video->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    // Reached with a null renderer both when software was asked for and when the accelerated one
    // failed.
    if (!video->renderer_) video->renderer_ = SDL_CreateRenderer(video->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!video->renderer_) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    // Asks what the renderer really got, which may differ from the flags requested. If the query
    // fails, info stays zeroed and vsync_ is false.
    SDL_GetRendererInfo(video->renderer_, &info);
    // The software renderer claims vsync but presents at once.
    video->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    return video;
}

// The renderer goes first because it draws into the surface or window. The null checks cover
// objects that Open gave up on halfway.
SdlVideo::~SdlVideo() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

const char* SdlVideo::rendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

// Counted in pixels, which can exceed the window's size on a high-density display: a 1280x720
// window at a density of 2 gives 2560x1440.
glm::ivec2 SdlVideo::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

void SdlVideo::ToggleFullscreen() {
    if (!window_) return;
    // The state is read from the window each time, so there is no flag of our own to fall out of
    // step.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlVideo::SavePng(const std::string& path, std::string& error) const {
    const glm::ivec2 size = outputSize();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    // Each step runs only if the one before it worked, so a failed surface is never read into. The
    // pixels are asked for in the surface's own format and pitch.
    bool ok = shot &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) error = path + ": cannot save the picture: " + SDL_GetError();
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

void SdlVideo::Present() { SDL_RenderPresent(renderer_); }

}  // namespace Platform
