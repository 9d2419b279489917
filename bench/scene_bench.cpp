#include <benchmark/benchmark.h>

#include "platform/scene/world.h"
#include "platform/time/frame_time.h"

using namespace Platform;

namespace {

struct Spinner : Component {
    float angle = 0.f;
    void Update() override { angle += 1.f; }
};

// One tick of a scene shaped like a machine screen: 2,000 objects in
// groups of 20 under 100 parents, every object with one updating component.
void BM_TickTwoThousandObjects(benchmark::State& state) {
    World world;
    FrameTime time;
    {
        World::BuildScope build(world);
        SceneObject& root = world.CreateObject("root");
        for (int g = 0; g < 100; ++g) {
            SceneObject& group = world.CreateObject("group", &root.transform());
            group.AddComponent<Spinner>();
            for (int i = 0; i < 19; ++i) world.CreateObject("cell", &group.transform()).AddComponent<Spinner>();
        }
    }
    for (auto _ : state) {
        time.BeginFrame(1.0 / 60.0);
        world.Tick(time);
        world.EndFrame();
    }
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_TickTwoThousandObjects);

}  // namespace
