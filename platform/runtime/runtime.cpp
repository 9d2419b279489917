/*
 * Runs the game frame by frame and keeps track of the thread's current Runtime. RunFrame sets the
 * order in which time, scripted input, scenes, the world, tweens and purchase deliveries advance,
 * and RunFrames repeats it until the count is reached or a quit status is set.
 */
#include "platform/runtime/runtime.h"

#include <cassert>
#include <utility>

#include "platform/core/log.h"
#include "platform/scene/ui_rect.h"

namespace Platform {

namespace {
thread_local Runtime* g_current = nullptr;
}

// Remembers the runtime it displaces, so runtimes can nest; they must be destroyed in reverse
// order for g_current to stay valid.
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
    // The purchase service holds a reference to the store replaced below, so it has to go first.
    // It stays empty until a new one is made.
    purchases.reset();
    prefs = file.empty() ? PreferenceStore::OpenInMemory() : PreferenceStore::Open(file);
}

void Runtime::NotifyQuit() {
    // The flag is set before the event is raised, so a listener calling back in raises nothing
    // twice.
    if (std::exchange(quitNotified_, true)) return;
    onQuit.Raise();
}

void Runtime::RunFrame(double rawDeltaSeconds) {
    time.BeginFrame(rawDeltaSeconds);
    // Needs the frame count that time.BeginFrame has just set up.
    if (script_) FeedScript();
    input.BeginFrame();
    scenes.ApplyPending();
    world.Tick(time);
    tweens.Update(time.deltaTime(), time.unscaledDeltaTime());
    if (purchases) purchases->Deliver();
    onFrameUpdated.Raise();
    world.EndFrame();
}

void Runtime::FeedScript() {
    const auto centreOf = [this](std::string_view name) -> std::optional<glm::vec2> {
        const SceneObject* object = world.Find(name);
        if (!object) return std::nullopt;
        return WorldRect(object->transform()).center();
    };
    for (const std::string& label : script_->ReportsAt(time.frameCount())) onScriptReport.Raise(label);
    // A script that clicks what is not there has lost track of the game: what it does next means nothing.
    for (const std::string& fault : script_->Feed(time.frameCount(), input, centreOf, &localClock)) {
        Log::Write(fault);
        Quit(1);
    }
}

void Runtime::RunFrames(std::int64_t count, FrameClock& clock) {
    for (std::int64_t i = 0; i < count && !quitStatus_; ++i) RunFrame(clock.NextDelta());
}

}  // namespace Platform
