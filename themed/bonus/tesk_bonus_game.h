#pragma once

#include <filesystem>
#include <memory>

#include <glm/vec2.hpp>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"

namespace Platform {
class Button;
class SceneObject;
class Text;
class Transform;
class World;
}  // namespace Platform

namespace RavvelFramework {
class HitInfo;
class Ravvel;
class SlotEvent;
}  // namespace RavvelFramework

namespace Corvala::Slot {

class Tesk;

// The bonus round: a second, smaller machine shown over the main one, which
// waits in the event that handed over. The bonus machine plays one round of
// its own; every win on it pays the main machine's round cost times its pay
// into the main ledger. Then the bonus machine leaves, the total paid shows
// a moment, and the main machine's event ends. Two hand-overs play two rounds.
class TeskBonusGame : public Platform::Component {
public:
    // How long the total stays on show after the bonus machine has left.
    static constexpr float kTotalShown = 1.6f;

    Platform::Weak<RavvelFramework::Ravvel> bonusSlot;
    Platform::Weak<Tesk> tesk;
    Platform::Weak<Platform::Button> PlayButton;
    Platform::Weak<Platform::Button> SlotsPlayButton;
    // "TOTAL WIN" and its amount, shown as the round ends.
    Platform::Weak<Platform::SceneObject> totalPlate;
    Platform::Weak<Platform::Text> totalText;

    int activations = 0;
    bool running() const { return handOver_ != nullptr; }

    // The main machine's bonus event runs this: the bonus round starts.
    void Activate(RavvelFramework::SlotEvent& handOver);
    // The main machine's cost of a paid round: its own mode's cost per line
    // when that is above 0, else its default mode's (free spins cost
    // nothing, their bonus rounds still pay like a paid spin's).
    int PayBase() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void OnActivated();
    void OnProcessHit(RavvelFramework::HitInfo& info);
    void OnRoundComplete();
    void OnDeactivated();
    void Focus(Platform::Button* button);

    RavvelFramework::SlotEvent* handOver_ = nullptr;
    int total_ = 0;
    Platform::Connections connections_;
};

// The bonus machine of the machine file `machineFile`: bonus.json beside it,
// else `shipped` (the shipped data's); empty, with one line saying the bonus
// round is off, when neither is there.
std::filesystem::path FindBonusMachine(const std::filesystem::path& machineFile,
                                       const std::filesystem::path& shipped);

// Builds the bonus round over `canvas` (hidden): a dimmed backdrop, the
// machine of `machineFile` in its frame at `centre`, its play button
// ("Button Bonus Play") and the total's plate. Null, with the faults logged,
// when the file does not load: hand-overs then end at once.
TeskBonusGame* BuildBonusRound(Platform::World& world, Platform::Transform& canvas, Tesk& tesk,
                               const std::filesystem::path& machineFile, glm::vec2 centre);

}  // namespace Corvala::Slot
