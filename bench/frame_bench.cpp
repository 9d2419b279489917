#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/input/input_script.h"
#include "platform/runtime/runtime.h"
#include "platform/sdl/game_loop.h"
#include "engine/machine/ravvel.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"

namespace {

namespace fs = std::filesystem;

const fs::path kMachineFile = fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";

// Plays `frames` frames of the scene at 1920 x 1080 with the software renderer,
// pressing Space on each frame of `presses`.
void PlayHeadless(Platform::Runtime& runtime, int frames, const std::vector<int>& presses) {
    std::string script;
    for (int f : presses) script += std::to_string(f) + " key Space\n";
    runtime.scenes.Load("Machine");
    std::string error;
    runtime.SetInputScript(
        std::make_shared<Platform::InputScript>(*Platform::InputScript::Parse(script, "bench", error)));
    const auto options =
        Platform::GameLoopOptions::Headless({1920, 1080}, frames, fs::path(TESK_SOURCE_DIR) / "assets");
    std::ostringstream out, err;
    Platform::RunGameLoop(runtime, options, out, err);
}

std::vector<int> Every(int first, int step, int frames) {
    std::vector<int> at;
    for (int f = first; f < frames; f += step) at.push_back(f);
    return at;
}

// The machine scene with its reels spinning for most of the run (play is
// pressed every 90 frames): frames a second on one core, update and draw
// together, to hold against 60.
void BM_MachineFrameSoftware1080p(benchmark::State& state) {
    constexpr int kFrames = 600;
    for (auto _ : state) {
        Platform::Runtime runtime(7);
        Corvala::Slot::RegisterMachineScene(runtime.scenes, kMachineFile);
        PlayHeadless(runtime, kFrames, Every(5, 90, kFrames));
    }
    // Frames a second, the scene's build and first rasterisation included.
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MachineFrameSoftware1080p)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every round lands five Bells on the middle row, so most frames show a win
// display (pulsing and turning cells, border flashes, trails, badges) with
// the win's glows and sparkles.
struct LandBells : Platform::Component {
    Corvala::Slot::TeskUI* view = nullptr;
    void Update() override {
        if (view && view->slot && view->slot->isIdle()) view->slot->SetManipulation(1, "Bell");
    }
};

void BM_MachineWinFrameSoftware1080p(benchmark::State& state) {
    constexpr int kFrames = 900;
    for (auto _ : state) {
        Platform::Runtime runtime(7);
        runtime.scenes.Register("Machine", [](Platform::Scene& scene) {
            Corvala::Slot::TeskUI* view = Corvala::Slot::BuildMachineScene(scene.world(), kMachineFile);
            if (view) view->gameObject().AddComponent<LandBells>()->view = view;
        });
        // The first press once the intro is over; each later one cuts a display short.
        PlayHeadless(runtime, kFrames, Every(160, 240, kFrames));
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MachineWinFrameSoftware1080p)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
