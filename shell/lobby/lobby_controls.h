#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "themed/save/saved_state.h"

namespace Platform {
class SceneObject;
class Text;
}  // namespace Platform

class CreateCarousel;
class Lobby;

// The select button under the front machine. Left and right (arrows, D-pad,
// a remote) turn the carousel instead of moving the focus away, so a remote
// needs no more than its arrows and OK in the lobby.
class CarouselPlayButton : public Platform::Button {
public:
    Platform::Weak<CreateCarousel> carousel;
    bool OnMove(glm::vec2 direction) override;
};

// Touch and mouse on the carousel itself: a swipe turns it one step, a tap
// on a side machine turns it to that machine, a tap on the front one selects
// it. Only where no control of the UI is under the pointer (pictures and
// texts let it through), and not while an overlay covers the lobby.
class CarouselPointer : public Platform::Component {
public:
    Platform::Weak<Lobby> lobby;
    // Canvas units the pointer must travel sideways to count as a swipe.
    float swipeDistance = 90.f;

protected:
    void Update() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    bool tracking_ = false;
    glm::vec2 downAt_{0.f};
};

// What the lobby shows of the chosen machine: its name, the select button's
// caption, and a lock on every machine not yet open to the player.
// "7 FREE SPINS", "1 BONUS ROUND", "3 FREE SPINS + 1 BONUS ROUND"; "" for nothing owed.
std::string OwedCaption(const Corvala::Slot::OwedRounds& owed);

class CarouselView : public Platform::Component {
public:
    Platform::Weak<CreateCarousel> carousel;
    Platform::Weak<Platform::Text> machineName;
    Platform::Weak<Platform::Text> playCaption;
    // Per machine, the lock badge's object (null entries for none).
    std::vector<Platform::Weak<Platform::SceneObject>> locks;
    // Per machine, the badge shown while it owes free spins or bonus rounds.
    std::vector<Platform::Weak<Platform::SceneObject>> owedBadges;
    // What the machine in front owes, "7 FREE SPINS"; empty when nothing.
    Platform::Weak<Platform::Text> owedCaption;
    // Shown instead of the carousel when it has no machines.
    Platform::Weak<Platform::Text> emptyMessage;
    // Ticks at every turn.
    Platform::Weak<Lobby> lobby;

    void Refresh();

protected:
    void Awake() override;

private:
    Platform::ScopedConnection connection_;
    int shownIndex_ = -1;
};
