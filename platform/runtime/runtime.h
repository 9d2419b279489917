#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/audio/audio_context.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/core/channel.h"
#include "platform/core/random.h"
#include "platform/device/device_info.h"
#include "platform/input/input_script.h"
#include "platform/input/input_state.h"
#include "platform/purchase/purchase_service.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/time/frame_clock.h"
#include "platform/time/frame_time.h"
#include "platform/time/local_clock.h"
#include "platform/tween/tween_manager.h"

namespace Platform {

// Everything a running game has: time, random numbers, input, the scene
// world, tweens, scenes by name, the preference store and the purchase
// service. One exists at a time per thread of play; the free functions below
// reach the current one.
//
// A frame: input events are applied, pending scene changes are made, the
// world ticks (Start, Update, routines, LateUpdate), tweens advance,
// completed purchases are delivered, and what was destroyed is released. A
// presentation backend drives the same RunFrame and then draws; the headless
// loop just repeats it.
class Runtime {
public:
    explicit Runtime(std::uint64_t seed);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    void RunFrame(double rawDeltaSeconds);
    // Runs `count` frames as fast as the CPU allows, never sleeping; fewer when the game quits.
    void RunFrames(std::int64_t count, FrameClock& clock);

    // Asks whatever drives the frames to stop after this one; the program exits with `status`.
    void Quit(int status) { quitStatus_ = status; }
    std::optional<int> quitStatus() const { return quitStatus_; }
    // Called by whatever drives the frames when the app ends normally (the
    // last frame, a quit request, the window closed): raises onQuit, once.
    void NotifyQuit();

    // Opens the store at `file`; an empty path keeps values in memory only.
    // A purchase service made over the old store goes with it: open the store first.
    void OpenPrefs(const std::filesystem::path& file);
    // Input played back frame by frame, or none. A click on a name that no
    // active object has logs the fault and quits with status 1.
    void SetInputScript(std::shared_ptr<const InputScript> script) { script_ = std::move(script); }

    std::uint64_t seed() const { return seed_; }

    FrameTime time;
    LocalClock localClock;
    DeviceInfo device;
    Random random;
    InputState input;
    World world;
    TweenManager tweens{random};
    SceneManager scenes{world};
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    // The in-app purchase service over `prefs`, once the shell installs one;
    // its completed purchases are delivered after each frame's update.
    std::unique_ptr<PurchaseService> purchases;
    // Silent until a backend installs a device.
    std::unique_ptr<AudioOutput> audio = std::make_unique<SilentAudio>();
    AudioMixer mixer;
    // Raised after each frame's update, before what was destroyed is released.
    Channel<> onFrameUpdated;
    // Raised for each "report" line of the input script, with its label, as its frame starts.
    Channel<const std::string&> onScriptReport;
    // Raised once as the app ends normally, while scenes and services still
    // exist: where scenes keep what must survive the app.
    Channel<> onQuit;

private:
    void FeedScript();

    // Audio sources reach `audio` and `mixer` through this; declared after both, it goes first.
    AudioContext audioContext_{audio, mixer};

    std::uint64_t seed_;
    std::shared_ptr<const InputScript> script_;
    std::optional<int> quitStatus_;
    bool quitNotified_ = false;
    Runtime* previous_;
};

inline FrameTime& Time() { return Runtime::Current().time; }
inline Random& Rng() { return Runtime::Current().random; }
inline InputState& Input() { return Runtime::Current().input; }
inline World& CurrentWorld() { return Runtime::Current().world; }
inline SceneManager& Scenes() { return Runtime::Current().scenes; }
inline PreferenceStore& Prefs() { return *Runtime::Current().prefs; }
inline LocalClock& LocalTime() { return Runtime::Current().localClock; }
inline const DeviceInfo& Device() { return Runtime::Current().device; }
inline AudioOutput& Audio() { return *Runtime::Current().audio; }
// Null until the shell installs a service.
inline PurchaseService* Purchases() { return Runtime::Current().purchases.get(); }

}  // namespace Platform
