#pragma once

#include <string>
#include <vector>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "shell/skins/skin_setup.h"

namespace Platform {
class Button;
class SceneObject;
class Text;
class Transform;
}  // namespace Platform

// One machine on the carousel: its skin, with what it costs and the level that opens it.
class CarouselMachine : public Platform::Component {
public:
    SkinSetup skin;
};

// The lobby's carousel: the machines stand on a circle around this object,
// the circle turns one step at a time, and the machine in front is chosen.
// It also keeps the select button's look: unlocked, or locked with the
// conditions that open the machine.
class CreateCarousel : public Platform::Component {
public:
    // The machines in carousel order, each with a CarouselMachine and a collider for the picking ray.
    std::vector<Platform::Weak<Platform::SceneObject>> carouselObjects;
    bool ResetCenterRotation = true;
    // Circle radius, also the picking ray's length.
    float DistanceFromCenter = 10.f;
    // Turning updates the chosen index by counting (the ray picker only logs).
    bool AssumeObject = true;
    int ChosenObject = 0;
    // Fraction of the remaining turn covered per frame.
    float speedOfrotation = 0.1f;
    static inline float diameter = 360.f;

    Platform::Weak<Platform::Text> UnlockText;
    // "#COST#" and "#LVL#" are filled in for a locked machine.
    std::string UnlockTextString = "Unlock for #COST# coins or reach level #LVL#";
    Platform::Weak<Platform::Button> Play;
    std::string LockedDefaultSprite = "play_locked_normal";
    std::string UnlockedDefaultSprite = "play_unlocked_normal";
    struct SpriteStates {
        std::string highlighted, pressed, disabled;
    };
    SpriteStates Locked{"play_locked_highlighted", "play_locked_pressed", "play_locked_disabled"};
    SpriteStates Unlocked{"play_unlocked_highlighted", "play_unlocked_pressed", "play_unlocked_disabled"};

    // Where the first placement puts the front: the machine the player came back from.
    int startAt = 0;
    // After every change of the chosen machine or of its lock.
    Platform::Channel<> onChosenChanged;

    void rotateTheCarouselLeft();
    void rotateTheCarouselRight();
    void CheckforUnlocked();

    int count() const { return static_cast<int>(carouselObjects.size()); }
    // The chosen machine's record, or null with no machines.
    CarouselMachine* chosen() const;
    CarouselMachine* machine(int index) const;
    float angle() const { return Angle; }
    float targetAngle() const { return newAngle; }
    // The index of the machine object `object` (or one of its children), or -1.
    int IndexOf(const Platform::SceneObject& object) const;

protected:
    void Start() override;
    void Update() override;

private:
    // Name of what the picking ray from the centre meets, "" for nothing.
    std::string CastPicker() const;
    float BaseAngle();

    Platform::Transform* theRayCaster = nullptr;
    float Angle = 0.f;
    float newAngle = 0.f;
    bool firstTime = true;
};

// `text` with every "#COST#" replaced by the cost and then every "#LVL#" by the level.
std::string FillUnlockText(std::string text, int cost, int level);
