#include "platform/sdl/game_loop.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

#include <signal.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sprite_library.h"
#include "platform/sdl/ui_renderer.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Platform {

namespace {

using Clock = std::chrono::steady_clock;

// A termination signal asks for a quit, taken at the next frame: the quit
// hook saves and the caller writes its report, as for a closed window.
volatile std::sig_atomic_t g_stopAsked = 0;
extern "C" void AskToStop(int) { g_stopAsked = 1; }

// Takes SIGTERM and SIGINT for as long as it lives (after SDL, which sets its
// own on a window's start), then gives back what was there before.
class StopSignals {
public:
    StopSignals() {
        g_stopAsked = 0;
        struct sigaction ask {};
        ask.sa_handler = AskToStop;
        sigemptyset(&ask.sa_mask);
        sigaction(SIGTERM, &ask, &term_);
        sigaction(SIGINT, &ask, &interrupt_);
    }
    ~StopSignals() {
        sigaction(SIGTERM, &term_, nullptr);
        sigaction(SIGINT, &interrupt_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    bool Asked() const { return g_stopAsked != 0; }

private:
    struct sigaction term_ {};
    struct sigaction interrupt_ {};
};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Median and 99th percentile of `samples`, in milliseconds.
std::string Spread(std::vector<double> samples) {
    if (samples.empty()) return "no frames";
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * static_cast<double>(samples.size())))];
    };
    return fmt::format("median {:.3f} ms, 99th percentile {:.3f} ms", at(0.5), at(0.99));
}

// Holds a window to the target frame rate where presenting does not wait
// for the display: sleeps until each frame's deadline, and after a frame
// that overran starts the schedule afresh instead of rushing to catch up.
class FramePacer {
public:
    void Wait(int framesPerSecond) {
        if (framesPerSecond <= 0) return;
        const auto budget =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
        const auto now = Clock::now();
        deadline_ = std::max(deadline_ + budget, now);
        std::this_thread::sleep_until(deadline_);
    }

private:
    Clock::time_point deadline_ = Clock::now();
};

// SDL_image and SDL_ttf for as long as the loop runs; fonts close before TTF_Quit.
struct Libraries {
    bool ok = false;
    Libraries() { ok = TTF_Init() == 0 && (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0; }
    ~Libraries() {
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
};

}  // namespace

GameLoopOptions GameLoopOptions::Headless(glm::ivec2 size, std::int64_t frames, std::filesystem::path assets) {
    GameLoopOptions options;
    options.headless = true;
    options.size = size;
    options.frames = frames;
    options.fixedStep = 1.0 / 60.0;
    options.assets = std::move(assets);
    return options;
}

int RunGameLoop(Runtime& runtime, const GameLoopOptions& options, std::ostream& out, std::ostream& err) {
#ifdef __GLIBC__
    // Pixels come and go in blocks of tens of kilobytes and more (pictures, texts,
    // the renderer's copies of them). Given their own mappings they go back to
    // the system when freed; by default the C library raises this bound as
    // such blocks are freed and then keeps them in its heap for good.
    mallopt(M_MMAP_THRESHOLD, 64 << 10);
#endif
    if (auto problem = FontLibrary::MissingFontProblem()) {
        err << "tesk: " << *problem << '\n';
        return 1;
    }
    Libraries libraries;
    if (!libraries.ok) {
        err << "tesk: cannot start SDL_ttf or SDL_image: " << SDL_GetError() << '\n';
        return 1;
    }
    std::string error;
    SdlVideo::Options videoOptions;
    videoOptions.headless = options.headless;
    videoOptions.size = options.size;
    videoOptions.software = options.software;
    // A profile times the present's work, not the wait for the display; the pacer holds the rate instead.
    videoOptions.vsync = !options.profile;
    std::unique_ptr<SdlVideo> video = SdlVideo::Open(videoOptions, error);
    if (!video) {
        err << "tesk: " << error << '\n';
        return 1;
    }
    if (!options.headless) {
        if (auto audio = SdlAudio::Open(error)) {
            if (options.onAudio) options.onAudio(*audio);
            runtime.audio = std::move(audio);
        } else {
            Log::Write("[Info] " + error + "; playing silently");
        }
    }
    int status = 0;
    {
        // Everything holding textures goes before the renderer.
        SpriteLibrary sprites(video->renderer(), options.assets);
        FontLibrary fonts(video->renderer());
        UIRenderer ui(video->renderer(), sprites, fonts);
        // Events (and the controllers they open) only with a window to take them from.
        std::optional<SdlEvents> events;
        if (!options.headless) events.emplace();
        const StopSignals signals;
        std::vector<double> updateMs, drawMs, presentMs;
        FramePacer pacer;
        auto last = Clock::now();
        // While a resize goes on, pictures come in stepped sizes; once the
        // size has held for a moment they are made afresh at exactly the new one.
        float scale = 0.f;
        int settling = 0;
        for (std::int64_t frame = 1; options.frames <= 0 || frame <= options.frames; ++frame) {
            if (signals.Asked()) break;
            const auto frameStart = Clock::now();
            const CanvasView view = CanvasView::Fit(video->outputSize());
            if (view.scale != scale) {
                // A resize begins: what was made for the old size goes at
                // once, so two sizes' pictures are never held together.
                if (scale > 0.f && settling == 0) sprites.Rescale();
                settling = scale > 0.f ? 20 : 0;
                scale = view.scale;
                sprites.FitBudget(video->outputSize());
            } else if (settling > 0 && --settling == 0) {
                sprites.Rescale();
            }
            if (!options.headless) {
                const SdlEvents::Result r = events->Poll(runtime.input, view, options.debugKeys);
                if (r.quit) break;
                if (r.toggleFullscreen) video->ToggleFullscreen();
                if (r.focusLost) runtime.audio->Pause(true);
                if (r.focusGained) runtime.audio->Pause(false);
            }
            const double dt =
                options.fixedStep > 0 ? options.fixedStep : std::chrono::duration<double>(frameStart - last).count();
            last = frameStart;
            runtime.RunFrame(dt);
            if (runtime.quitStatus()) {
                status = *runtime.quitStatus();
                break;
            }
            const auto updated = Clock::now();

            SDL_SetRenderDrawColor(video->renderer(), 0, 0, 0, 255);
            SDL_RenderClear(video->renderer());
            ui.Draw(runtime.world, view);
            fonts.EndFrame();
            sprites.EndFrame();
            const auto drawn = Clock::now();
            if (options.profile) {
                updateMs.push_back(Milliseconds(updated - frameStart));
                drawMs.push_back(Milliseconds(drawn - updated));
            }

            const bool lastFrame = options.frames > 0 && frame == options.frames;
            if (options.screenshotEvery > 0 && frame % options.screenshotEvery == 0) {
                const auto file = std::filesystem::path(options.screenshotDir) / fmt::format("frame-{:06}.png", frame);
                if (!video->SavePng(file.string(), error)) {
                    err << "tesk: " << error << '\n';
                    status = 1;
                    break;
                }
            }
            if (lastFrame && !options.screenshot.empty() && !video->SavePng(options.screenshot, error)) {
                err << "tesk: " << error << '\n';
                status = 1;
                break;
            }
            const auto presentStart = Clock::now();
            video->Present();
            if (options.profile) presentMs.push_back(Milliseconds(Clock::now() - presentStart));
            if (!options.headless && !video->vsync()) pacer.Wait(runtime.time.targetFrameRate());
        }
        if (options.profile && status == 0)
            out << fmt::format("frame CPU time over {} frames ({} renderer, {}x{}): update {}; draw {}; present {}\n",
                               updateMs.size(), video->rendererName(), video->outputSize().x, video->outputSize().y,
                               Spread(updateMs), Spread(drawMs), Spread(presentMs));
    }
    runtime.NotifyQuit();
    // The device closes while SDL is still up; sources stopping later find silence.
    runtime.audio = std::make_unique<SilentAudio>();
    return status;
}

}  // namespace Platform
