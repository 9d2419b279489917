#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "themed/autoplay/autoplay_rules.h"

namespace Platform {
class PreferenceStore;
}

namespace RavvelFramework {
class BaseSlotGameUI;
class Ravvel;
}  // namespace RavvelFramework

namespace Corvala::Slot {

class Tesk;

// Plays the machine's rounds by itself under AutoplayRules: a spin whenever
// the machine rests (the win display over, nothing covering it), until the
// count or a limit ends it, or a press of any key, button or the pointer, a
// level up, the panel's bet raise or leaving the machine. Its settings are
// kept in the store ("autoplay") when autoplay starts.
class Autoplay : public Platform::Component {
public:
    Platform::Weak<Tesk> tesk;
    // The panel whose delayed bet raise stops autoplay.
    Platform::Weak<RavvelFramework::BaseSlotGameUI> panel;
    AutoplaySettings settings;
    // Started, counted down or stopped.
    Platform::Channel<> onChanged;

    // A short rest after a round before the next spin.
    static constexpr float kRest = 0.3f;

    // Starts with `settings` (saving them); the refusal's line when it cannot.
    std::optional<std::string> Begin();
    void Stop(AutoplayStop why);
    // A press of play that autoplay takes for itself: one while it runs, or
    // the press that stopped it (a click's release included), while the
    // machine rests; a press during a spin still goes to the reels.
    bool SwallowsPress() const;
    const AutoplayRules& rules() const { return rules_; }
    bool running() const { return rules_.running(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    RavvelFramework::Ravvel* machine() const;
    // Whether the machine rests, its playback over and nothing over it.
    bool Resting() const;
    void OnRoundEnded();

    AutoplayRules rules_;
    AutoplayRound round_;
    // Input on the frame autoplay started is the press that started it.
    std::int64_t startFrame_ = -1;
    float restLeft_ = 0.f;
    // The press that stopped autoplay lasts until its pointer is released.
    bool pressLasts_ = false;
    std::int64_t pressFrame_ = -1;
    int level_ = 0;
    Platform::Connections connections_;
};

// The stored settings; the defaults where none are stored, or, with one log
// line naming the key and its text, where they do not read back.
AutoplaySettings StoredAutoplaySettings(const Platform::PreferenceStore& store);
void StoreAutoplaySettings(Platform::PreferenceStore& store, const AutoplaySettings& settings);

}  // namespace Corvala::Slot
