#pragma once

#include <cstdint>
#include <string>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "themed/big_win/big_win_tiers.h"

namespace Platform {
class CanvasGroup;
class ParticleSystem;
class SceneObject;
class Text;
class Transform;
class World;
}  // namespace Platform

namespace RavvelFramework {
class Ravvel;
}  // namespace RavvelFramework

namespace Corvala::Slot {

class Tesk;

// The show of a round that won at least the first tier's stakes: over the
// whole screen, coins shower while the total counts up from 0 under the
// word of the tier the count has passed; the count lands, holds, and the
// show fades. It is a machine event queued as the round ends, so the machine
// waits for it: it begins once the round's playback is over and ends before
// the next spin may start, and whatever is queued after it (a level-up, a
// bonus round) waits too. A press lands the count at once (and spins
// nothing); a press while it holds ends it.
class BigWin : public Platform::Component {
public:
    enum class State { Off, Counting, Holding };
    static const char* StateName(State state);

    static constexpr float kHoldTime = 2.5f;
    static constexpr float kFadeTime = 0.25f;

    Platform::Weak<RavvelFramework::Ravvel> slot;
    // The theme's sounds.
    Platform::Weak<Tesk> tesk;
    // The screen, inactive while no show runs, and its parts.
    Platform::Weak<Platform::SceneObject> screen;
    Platform::Weak<Platform::CanvasGroup> fade;
    Platform::Weak<Platform::Text> word;
    Platform::Weak<Platform::Text> count;
    Platform::Weak<Platform::ParticleSystem> coins;

    State state() const { return state_; }
    // The tier whose word shows (or showed last); null before the first show.
    const BigWinTier* tier() const { return shownTier_; }
    // The last show's count was landed by a press.
    bool skipped() const { return skipped_; }
    int total() const { return total_; }
    int counted() const { return counted_; }
    int shows() const { return shows_; }

    // Starts the show of `total` won on `stake`; false, and nothing shows,
    // below the first tier.
    bool Begin(int total, int stake);
    // A press: the count lands; while it holds, the show ends.
    void Press();
    // Ends the show at once.
    void End();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void OnRoundComplete();
    void ShowCount(int value);
    void Land();

    State state_ = State::Off;
    const BigWinTier* roundTier_ = nullptr;
    const BigWinTier* shownTier_ = nullptr;
    bool skipped_ = false;
    int total_ = 0;
    int counted_ = 0;
    int shows_ = 0;
    std::int64_t stake_ = 0;
    float elapsed_ = 0.f;
    float countTime_ = 0.f;
    // The round's wins so far: the hits it has paid.
    std::int64_t roundWin_ = 0;
    Platform::Connections connections_;
};

// The show's screen over everything on `canvas` (build it last), for `show`.
void BuildBigWinScreen(Platform::World& world, Platform::Transform& canvas, BigWin& show);

}  // namespace Corvala::Slot
