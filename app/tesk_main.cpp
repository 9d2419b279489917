// The game's executable. Until the presentation layer exists it plays the
// headless loop: the same frames, scenes and store, without a window.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/runtime/runtime.h"
#include "platform/store/pref_path.h"
#include "engine/data/machine_loader.h"
#include "engine/machine/ravvel.h"

namespace {

struct Options {
    std::int64_t frames = 600;
    double dt = 1.0 / 60.0;
    std::optional<std::uint64_t> seed;
    std::string prefs;
    std::string logFile;
    std::string script;
    bool headless = true;
};

// Machines and catalogues: TESK_DATA_DIR when set, else the source tree's data folder.
std::filesystem::path DataDirectory() {
    if (const char* dir = std::getenv("TESK_DATA_DIR"); dir && *dir) return dir;
    return TESK_SOURCE_DATA_DIR;
}

// Presses play whenever the machine waits for it, as a player would.
struct HeadlessPlayer : Platform::Component {
    RavvelFramework::Ravvel* machine = nullptr;
    int rounds = 0;
    void Awake() override { machine->callbacks.onRoundComplete.AddListener([this] { ++rounds; }); }
    void Update() override {
        if (machine->isIdle()) machine->Play();
    }
};

void RegisterScenes(Platform::SceneManager& scenes) {
    for (const char* name : {"Lobby", "Shop", "Settings"}) {
        scenes.Register(name, [name](Platform::Scene& scene) { scene.world().CreateObject(name); });
    }
    scenes.Register("Machine", [](Platform::Scene& scene) {
        const auto file = DataDirectory() / "machines" / "tesk.json";
        auto load = RavvelFramework::MachineLoader::LoadFile(file, scene.world());
        for (const std::string& error : load.errors) Platform::Log::Write(error);
        if (!load) return;
        load.machine->gameObject().AddComponent<HeadlessPlayer>()->machine = load.machine;
    });
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Tesk Slots: a slot-machine game played for virtual coins"};
    cli.add_option("--frames", options.frames, "frames to run headless")->check(CLI::PositiveNumber);
    cli.add_option("--dt", options.dt, "seconds per headless frame")->check(CLI::Range(0.0001, 1.0));
    cli.add_option("--seed", options.seed, "seed for a reproducible run (default: from the system's entropy)");
    cli.add_option("--prefs", options.prefs, "preference store file (default: the user's data folder)");
    cli.add_option("--log", options.logFile, "also write the log to this file");
    cli.add_option("--script", options.script, "timed input to play back")->check(CLI::ExistingFile);
    cli.add_flag("--headless", options.headless, "run without a window");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "tesk: %s (see tesk --help)\n", e.what());
        return 2;
    }

    if (!options.logFile.empty() && !Platform::Log::SetFile(options.logFile)) return 1;

    const std::uint64_t seed = options.seed.value_or(Platform::Random::EntropySeed());
    Platform::Runtime runtime(seed);
    const auto prefsPath = options.prefs.empty() ? Platform::DefaultPrefPath() : std::filesystem::path(options.prefs);
    runtime.OpenPrefs(prefsPath);

    if (!options.script.empty()) {
        std::string error;
        auto script = Platform::InputScript::Load(options.script, error);
        if (!script) {
            std::fprintf(stderr, "tesk: %s\n", error.c_str());
            return 1;
        }
        runtime.SetInputScript(std::make_shared<Platform::InputScript>(std::move(*script)));
    }

    RegisterScenes(runtime.scenes);
    runtime.scenes.Load("Machine");

    Platform::FixedStepClock clock(options.dt);
    const auto started = std::chrono::steady_clock::now();
    runtime.RunFrames(options.frames, clock);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;

    const auto* player = runtime.world.FindComponent<HeadlessPlayer>();
    if (!player) {
        std::fprintf(stderr, "tesk: the machine could not be built (see the lines above)\n");
        return 1;
    }
    std::printf("%s\n", fmt::format("Tesk Slots: no window yet, so it ran {} headless frames ({:.2f} s of game "
                                    "time, seed {}) in {:.2f} ms: the Tesk machine played {} round{}, balance {}; "
                                    "progress is stored in {}",
                                    runtime.time.frameCount(), runtime.time.time(), seed, took.count(),
                                    player->rounds, player->rounds == 1 ? "" : "s", player->machine->gameInfo()->balance,
                                    runtime.prefs->IsPersistent() ? runtime.prefs->File().string()
                                                                  : std::string("memory only"))
                            .c_str());
    return 0;
}
