// The game's executable: a window with sound, or headless frames rendered
// offscreen (for screenshots, tests and CI) at a fixed step.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/runtime/runtime.h"
#include "platform/sdl/game_loop.h"
#include "platform/store/pref_path.h"
#include "platform/store/preference_store.h"
#include "shell/lobby/lobby_scene.h"
#include "shell/notice/store_notice.h"
#include "shell/settings/settings_scene.h"
#include "shell/coin_shop/coin_purchases.h"
#include "shell/coin_shop/coin_shop_scene.h"
#include "shell/skins/skin_catalogue.h"
#include "shell/skins/skinned_machine_scene.h"
#include "shell/save/shell_saved_keys.h"
#include "shell/scene_names.h"
#include "themed/save/play_figures.h"
#include "themed/save/saved_state.h"
#include "themed/view/demo_scene.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"
#include "app/run_report.h"

namespace {

// Far beyond any run (five centuries at 60 frames a second), far from the counter's end.
constexpr long long kMostFrames = 1'000'000'000'000;

// Values as the command line left them. An empty text, or 0 for frames and dt, means the option
// was not given, and main then picks a default that can depend on headless. The option checks
// refuse 0 for both numbers, so a given value can't be mistaken for a missing one. The seed is
// optional instead, because 0 is a seed like any other.
struct Options {
    std::int64_t frames = 0;
    double dt = 0.0;
    std::optional<std::uint64_t> seed;
    std::string machine;
    std::string skin;
    std::string prefs;
    std::string logFile;
    std::string script;
    std::string report;
    std::string clock;
    std::string size;
    bool headless = false;
    bool demo = false;
    bool software = false;
    bool tv = false;
    bool touch = false;
    bool profile = false;
    bool verbose = false;
    std::string screenshot;
    std::vector<std::string> screenshotEvery;
};

// Data and pictures: TESK_DATA_DIR and TESK_ASSETS_DIR when set, else the source tree's.
std::filesystem::path FromEnvironment(const char* variable, const char* fallback) {
    // A variable that is set but empty counts as unset. The path is returned as it stands, with no
    // check that the folder exists.
    if (const char* dir = std::getenv(variable); dir && *dir) return dir;
    return fallback;
}

// The demo shows the played machine beside the data folder's bonus and ways machines.
void RegisterScenes(Platform::SceneManager& scenes, const std::filesystem::path& machineFile,
                    const std::filesystem::path& dataDir, const SkinCatalogue& skins) {
    // Registering only makes the scenes known by name; main loads one of them afterwards, so this
    // has to run first. The lobby and the skinned machine scene get the same skin list.
    RegisterLobbyScene(scenes, skins.skins);
    RegisterShopScene(scenes);
    RegisterSettingsScene(scenes);
    const std::filesystem::path machines = dataDir / "machines";
    RegisterSkinnedMachineScene(scenes, machineFile, machines / "bonus.json", skins.skins);
    Corvala::Slot::RegisterDemoScene(scenes, {machineFile, machines / "bonus.json", machines / "ways.json"});
}

// "1920x1080" → size; none when malformed.
std::optional<glm::ivec2> ParseSize(const std::string& text) {
    int w = 0, h = 0;
    // The fourth conversion is there to catch trailing text: "1920x1080" fills three values and
    // passes, "1920x1080p" fills four and fails, "1920" fills one and fails. The %c takes a blank
    // as it comes, so "1920 x1080" fails on the separator.
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 16 || h < 16 ||
        w > 8192 || h > 8192)
        return std::nullopt;
    return glm::ivec2(w, h);
}

// For developers: TESK_STORE_FAULTS=P makes the store refuse each commit
// with chance P (0 to 1), as a full disk would, drawn from the game's seed
// (docs/saved-state.md). False, with a line, for a value that is no chance.
bool InstallStoreFaults(Platform::PreferenceStore& store, std::uint64_t seed) {
    const char* text = std::getenv("TESK_STORE_FAULTS");
    // Unset or empty means no faults, which is a success: only a malformed value returns false.
    if (!text || !*text) return true;
    char* end = nullptr;
    const double chance = std::strtod(text, &end);
    // strtod stops at the first character it can't use, so "0.5x" leaves *end at the x and is
    // refused. The range is written as a negated test because every comparison with NaN is false:
    // "nan" would slip through chance < 0.0 || chance > 1.0.
    if (!end || *end || !(chance >= 0.0 && chance <= 1.0)) {
        std::fprintf(stderr, "tesk: TESK_STORE_FAULTS: expected a chance from 0 to 1, got \"%s\"\n", text);
        return false;
    }
    Platform::Log::Write("Store faults: refusing each commit with chance " + std::string(text) +
                         " (TESK_STORE_FAULTS)");
    // Mixing a constant into the seed gives the faults a generator of their own, seeded apart from
    // the game's, while the same seed still repeats the same refusals. The closure shares
    // ownership of it, so the generator outlives this function and copies of the closure draw from
    // one sequence.
    auto random = std::make_shared<Platform::Random>(seed ^ 0x5eed5eedULL);
    store.SetCommitFault([random, chance] { return random->NextDouble() < chance; });
    return true;
}

}  // namespace

// Parses and checks the options, then sets up logging, the skin, the runtime and its store, and
// the scenes, before handing over to the game loop. A bad option value, an unknown skin or a bad
// fault chance returns 2; a log file, input script or report that fails returns 1; otherwise the
// loop's own status is returned.
int main(int argc, char** argv) {
    Options options;
    const std::filesystem::path dataDir = FromEnvironment("TESK_DATA_DIR", TESK_SOURCE_DATA_DIR);
    // Filled in before parsing so the option has a default to keep. The path alone therefore can't
    // tell whether --machine was given.
    options.machine = (dataDir / "machines" / "tesk.json").string();
    CLI::App cli{"Tesk Slots: a slot-machine game played for virtual coins"};
    cli.add_flag("--headless", options.headless, "render offscreen without a window or sound");
    cli.add_option("--frames", options.frames, "frames to run (headless default 600; a window runs until closed)")
        ->check(CLI::Validator(
            [](std::string& value) {
                char* end = nullptr;
                // strtoll sets errno on overflow but does not clear it on success, so a value left
                // by an earlier call would refuse a good number.
                errno = 0;
                const long long n = std::strtoll(value.c_str(), &end, 10);
                // The first test refuses text without a number, the second refuses a tail such as
                // the "f" of "600f". An empty string returned from a validator means the value is
                // accepted; any other text is the error message.
                return end != value.c_str() && *end == '\0' && errno == 0 && n >= 1 && n <= kMostFrames
                           ? std::string()
                           : "expected a whole number of frames from 1 to " + std::to_string(kMostFrames) +
                                 ", got \"" + value + "\"";
            },
            "FRAMES"));
    // Not CLI::Range: NaN passes its comparisons.
    cli.add_option("--dt", options.dt, "seconds per frame, fixed (headless default 1/60)")
        ->check(CLI::Validator(
            [](std::string& value) {
                char* end = nullptr;
                const double seconds = std::strtod(value.c_str(), &end);
                // Only a plain number passes: "1/60" stops at the slash and is refused, 0.0166 is
                // accepted.
                return end != value.c_str() && *end == '\0' && std::isfinite(seconds) && seconds >= 0.0001 &&
                               seconds <= 1.0
                           ? std::string()
                           : "expected seconds per frame from 0.0001 to 1, got \"" + value + "\"";
            },
            "SECONDS"));
    cli.add_option("--seed", options.seed, "seed for a reproducible run (default: from the system's entropy)");
    // Kept because its count after parsing shows whether the player named a machine, even when the
    // path given equals the default.
    CLI::Option* machineOption =
        cli.add_option(
               "--machine", options.machine,
               "machine file to play, opened at once (default: the data folder's machines/tesk.json, from the lobby)")
            ->check(CLI::ExistingFile);
    cli.add_option(
        "--skin", options.skin,
        "machine skin to open at once, by name or number from 1 (default: the lobby, where the player chooses)");
    cli.add_option("--prefs", options.prefs, "preference store file (default: the user's data folder)")
        ->check(CLI::Validator(
            [](std::string& value) {
                // An empty path later selects the default store, so accepting one here would make
                // --prefs "" quietly play on the user's own saved data.
                return value.empty() ? std::string("expected the path of a store file, got an empty one")
                                     : std::string();
            },
            "FILE"));
    cli.add_option("--log", options.logFile, "also write every log line to this file");
    cli.add_flag("--verbose", options.verbose,
                 "print every log line, not only warnings and errors (all of them are kept in "
                 "$XDG_STATE_HOME/Corvala/TeskSlots/tesk.log)");
    cli.add_option("--script", options.script, "timed input to play back (docs/input-scripts.md)")
        ->check(CLI::ExistingFile);
    cli.add_option("--report", options.report,
                   "at exit, write the scene, the machines or the lobby, the store and the named texts as JSON "
                   "(docs/input-scripts.md)");
    cli.add_option("--clock", options.clock,
                   "freeze the local clock at \"YYYY-MM-DD HH:MM:SS\" (the hourly reward's clock; default: the "
                   "system's)")
        ->check(CLI::Validator(
            // The hourly reward writes this time back as its PlayDate: only a time it reads back is taken.
            [](std::string& value) {
                // The text must survive a round trip: one that parses but would be written back
                // differently is refused.
                const auto time = ParsePlayDate(value);
                return time && FormatPlayDate(*time) == value
                           ? std::string()
                           : fmt::format("expected a local time as \"YYYY-MM-DD HH:MM:SS\" in the years {} to {}, "
                                         "got \"{}\"",
                                         kFirstPlayYear, kLastPlayYear, value);
            },
            "TIME"));
    cli.add_option("--size", options.size, "render or window size WxH (default 1920x1080 headless, 1280x720 windowed)");
    cli.add_option("--screenshot", options.screenshot, "save the last frame as this PNG");
    // Both values arrive as text in one vector, the count first and the folder second, so the
    // count is checked by hand after parsing.
    cli.add_option("--screenshot-every", options.screenshotEvery, "save every K-th frame into DIR")->expected(2);
    cli.add_flag("--demo", options.demo,
                 "open the demo screen: the machine, bonus.json and ways.json beside it, switched from its menu");
    cli.add_flag("--tv", options.tv, "behave as on a television: the focus stays on the controls for a remote");
    cli.add_flag("--touch", options.touch,
                 "behave as on a touch-only phone: no focus and no arrow-key navigation on the screens");
    cli.add_flag("--software", options.software, "use the software renderer in a window too");
    cli.add_flag("--profile", options.profile, "print the CPU time per frame (median, 99th percentile) at exit");
    try {
        // The help request is itself a kind of ParseError, so its handler has to come first;
        // otherwise --help would print as an error and return 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "tesk: %s (see tesk --help)\n", e.what());
        return 2;
    }

    Platform::GameLoopOptions loop;
    loop.headless = options.headless;
    // The default for each mode, replaced below when --size was given.
    loop.size = options.headless ? glm::ivec2(1920, 1080) : glm::ivec2(1280, 720);
    if (!options.size.empty()) {
        const auto size = ParseSize(options.size);
        if (!size) {
            std::fprintf(stderr,
                         "tesk: --size: expected WIDTHxHEIGHT such as 1920x1080 (16 to 8192 each), got \"%s\"\n",
                         options.size.c_str());
            return 2;
        }
        loop.size = *size;
    }
    // When the vector is not empty it holds both values, since a lone one already failed to parse.
    if (!options.screenshotEvery.empty()) {
        const std::string& every = options.screenshotEvery[0];
        char* end = nullptr;
        const long k = std::strtol(every.c_str(), &end, 10);
        // Text that is empty gives 0 and falls to the k < 1 test. The upper limit keeps the cast
        // to int below from changing the value.
        if (!end || *end || k < 1 || k > std::numeric_limits<int>::max()) {
            std::fprintf(stderr, "tesk: --screenshot-every: expected a frame count of at least 1, got \"%s\"\n",
                         every.c_str());
            return 2;
        }
        loop.screenshotEvery = static_cast<int>(k);
        loop.screenshotDir = options.screenshotEvery[1];
        // Made now, so a folder that cannot be made costs no run; a made one is named, in case of a slip.
        const std::filesystem::path dir = loop.screenshotDir;
        std::error_code ec;
        // True only when a folder was created. For a folder that already exists it is false with
        // no error, so the line naming a new folder stays out of later runs.
        const bool made = std::filesystem::create_directories(dir, ec);
        // The error code is tested first because the second call overwrites it. If both calls
        // succeed but the path is no folder, the code is clear and the message says that a file is
        // in the way.
        if (ec || !std::filesystem::is_directory(dir, ec)) {
            std::fprintf(stderr, "tesk: --screenshot-every: cannot make the folder \"%s\": %s\n", dir.c_str(),
                         ec ? ec.message().c_str() : "a file of that name is in the way");
            return 2;
        }
        if (made) std::fprintf(stderr, "tesk: --screenshot-every: made the folder \"%s\"\n", dir.c_str());
    }
    // Without --frames a window gets 0 and runs until closed. A headless run with neither --frames
    // nor --dt plays 600 frames of 1/60 second, which is 10 seconds of game time.
    loop.frames = options.frames > 0 ? options.frames : (options.headless ? 600 : 0);
    loop.fixedStep = options.dt > 0 ? options.dt : (options.headless ? 1.0 / 60.0 : 0.0);
    loop.software = options.software;
    loop.screenshot = options.screenshot;
    loop.profile = options.profile;
    loop.assets = FromEnvironment("TESK_ASSETS_DIR", TESK_SOURCE_ASSETS_DIR);
    loop.onAudio = [](Platform::AudioOutput& audio) { Corvala::Slot::RegisterTeskSounds(audio); };

    // Every line is kept in the state folder; the console shows faults unless verbose.
    Platform::Log::SetVerbose(options.verbose);
    // An empty default path means no kept file, and the run goes on without one.
    if (const auto kept = Platform::DefaultLogPath(); !kept.empty()) Platform::Log::SetKeptFile(kept);
    // A log the player asked for by name must open, or the run ends here. Both files are set
    // before the skins load, so the catalogue's errors are logged to them.
    if (!options.logFile.empty() && !Platform::Log::SetFile(options.logFile)) return 1;

    // A machine opened at once wears the chosen skin, or the first.
    // A skin whose pictures, font or music the game lacks is dropped with one line a fault.
    const SkinNames names = SkinNames::Game(loop.assets);
    const SkinCatalogue skins = SkinCatalogue::Load(dataDir / "skins.json", names);
    for (const std::string& error : skins.errors) Platform::Log::Write(error);
    // Points into the catalogue's own list, so skins must stay alive and unchanged while this is
    // used. It is null when the catalogue is empty or the name isn't found.
    const CatalogueSkin* skin =
        options.skin.empty() ? (skins.skins.empty() ? nullptr : &skins.skins.front()) : skins.Find(options.skin);
    // Only a skin asked for by name is required. With an empty catalogue and no --skin the game
    // starts with none selected.
    if (!options.skin.empty() && !skin) {
        const std::string choices = skins.skins.empty() ? "none in the catalogue" : skins.Choices();
        std::fprintf(stderr, "tesk: --skin: expected the name or number of a skin (%s), got \"%s\"\n", choices.c_str(),
                     options.skin.c_str());
        return 2;
    }
    if (skin) MACHINE_SELECTED::Select(skin->skin, skin->name);

    // Drawn once and used for both the runtime and the store faults, so one --seed repeats both.
    const std::uint64_t seed = options.seed.value_or(Platform::Random::EntropySeed());
    Platform::Runtime runtime(seed);
    const auto prefsPath = options.prefs.empty() ? Platform::DefaultPrefPath() : std::filesystem::path(options.prefs);
    runtime.OpenPrefs(prefsPath);
    // Dereferenced without a test because the option's check has already parsed the same text.
    if (!options.clock.empty()) runtime.localClock.Set(*ParsePlayDate(options.clock));
    // A new run of the game is a new session: its figures start from 0.
    Corvala::Slot::StartSession(*runtime.prefs);
    // Installed after the store is opened and the session started, so those steps run before any
    // refusal can occur.
    if (!InstallStoreFaults(*runtime.prefs, seed)) return 2;
    // The comfort switch as the player left it, for every screen from the first.
    runtime.tweens.motion.reduced = Corvala::Slot::StoredReduceMotion(*runtime.prefs);
    InstallSandboxPurchases(runtime, dataDir / "coins.json");
    AddStoreNotice(runtime);

    if (!options.script.empty()) {
        std::string error;
        auto script = Platform::InputScript::Load(options.script, error);
        if (!script) {
            std::fprintf(stderr, "tesk: %s\n", error.c_str());
            return 1;
        }
        runtime.SetInputScript(std::make_shared<Platform::InputScript>(std::move(*script)));
    }

    // The device is described before the first scene loads.
    runtime.device.television = options.tv;
    runtime.device.keysOrPad = !options.touch;

    // The script's report lines: what the game showed at each step.
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    // Listens for the whole run and refers to steps and runtime, so the connection is declared
    // after both and is destroyed before them.
    Platform::ScopedConnection stepping = runtime.onScriptReport.AddListener([&](const std::string& label) {
        nlohmann::ordered_json step = {{"label", label}, {"frame", runtime.time.frameCount()}};
        // Merges the snapshot's keys after the label and frame, which keeps those two first in the
        // ordered JSON. DescribeRun sets neither key, so nothing is overwritten.
        step.update(Corvala::Slot::DescribeRun(runtime.world));
        steps.push_back(std::move(step));
    });

    RegisterScenes(runtime.scenes, options.machine, dataDir, skins);
    // The game opens in the lobby; a machine or skin asked for by name opens at once.
    const bool direct = !options.skin.empty() || machineOption->count() > 0;
    // The demo wins over the other options: --demo with --skin still opens the demo screen.
    runtime.scenes.Load(options.demo ? SceneNames::kDemo : direct ? SceneNames::kMachine : SceneNames::kLobby);
    int status = Platform::RunGameLoop(runtime, loop, std::cout, std::cerr);
    // Written whatever status the loop returned, while the runtime still holds the world the run
    // ended on.
    if (!options.report.empty()) {
        std::string error;
        if (!Corvala::Slot::WriteRunReport(runtime.world, options.report, error, steps)) {
            std::fprintf(stderr, "tesk: --report: %s\n", error.c_str());
            // A failed report turns a status of 0 into 1 but leaves a failure from the loop as it
            // was.
            if (status == 0) status = 1;
        }
    }
    return status;
}
