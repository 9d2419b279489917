#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include <glm/vec2.hpp>

namespace Platform {

class AudioOutput;
class Runtime;

// Drives a runtime frame by frame and shows it: in a window with sound, or
// headless into an offscreen picture at a fixed step (the same arguments
// give the same pictures). Screenshots, a per-frame profile (update, draw
// and present) and, in a window that presents without vsync, frames held to
// the runtime's target frame rate.
struct GameLoopOptions {
    bool headless = false;
    glm::ivec2 size{1280, 720};
    // Frames to run; 0 runs until the window closes (headless needs a count).
    std::int64_t frames = 0;
    // Seconds a frame; 0 takes the real time between frames.
    double fixedStep = 0.0;
    bool software = false;
    std::string screenshot;
    int screenshotEvery = 0;
    std::string screenshotDir;
    bool profile = false;
    bool debugKeys = false;
    std::filesystem::path assets;
    // Called once sound is available, to register the game's clips.
    std::function<void(AudioOutput&)> onAudio;

    // Offscreen at `size`, `frames` fixed steps of 1/60 s, pictures from `assets`.
    static GameLoopOptions Headless(glm::ivec2 size, std::int64_t frames, std::filesystem::path assets);
};

// 0; 1 with a line on `err` when the display, a picture or the assets fail;
// or the status the runtime was asked to quit with.
int RunGameLoop(Runtime& runtime, const GameLoopOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Platform
