#include "platform/runtime/runtime.h"

#include <cassert>

namespace Platform {

namespace {
thread_local Runtime* g_current = nullptr;
}

Runtime::Runtime(std::uint64_t seed) : random(seed), seed_(seed), previous_(g_current) { g_current = this; }

Runtime::~Runtime() {
    // Scenes go first, while the services their hooks use still exist.
    while (world.sceneCount() > 0) world.DestroyScene(world.scene(world.sceneCount() - 1));
    world.EndFrame();
    g_current = previous_;
}

Runtime& Runtime::Current() {
    assert(g_current && "no Runtime exists");
    return *g_current;
}

bool Runtime::HasCurrent() { return g_current != nullptr; }

void Runtime::OpenPrefs(const std::filesystem::path& file) {
    prefs = file.empty() ? PreferenceStore::OpenInMemory() : PreferenceStore::Open(file);
}

void Runtime::RunFrame(double rawDeltaSeconds) {
    time.BeginFrame(rawDeltaSeconds);
    if (script_) script_->Feed(time.frameCount(), input);
    input.BeginFrame();
    scenes.ApplyPending();
    world.Tick(time);
    tweens.Update(time.deltaTime(), time.unscaledDeltaTime());
    onFrameUpdated.Raise();
    world.EndFrame();
}

void Runtime::RunFrames(std::int64_t count, FrameClock& clock) {
    for (std::int64_t i = 0; i < count && !quitStatus_; ++i) RunFrame(clock.NextDelta());
}

}  // namespace Platform
