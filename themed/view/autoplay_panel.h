#pragma once

#include <string_view>
#include <vector>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace Platform {
class Button;
class SceneObject;
class Text;
}  // namespace Platform

namespace RavvelFramework {
class BaseSlotGameUI;
}

namespace Corvala::Slot {

class Autoplay;
class Tesk;

// The autoplay page over the machine and what autoplay shows on the machine:
// the page's choices (spins, the stops, the limits) on the controller's
// settings, START (refused with a line until a loss limit is set) and
// CLOSE (also the back key); the count left on the spin button while
// autoplay runs, the line saying why it stopped, and "BET UP" by the bet
// read-out when the panel raises the bet by itself.
class AutoplayPanel : public Platform::Component {
public:
    // A value the page steps through with its two buttons.
    struct Stepper {
        Platform::Weak<Platform::Button> down, up;
        Platform::Weak<Platform::Text> value;
    };
    // A switch that shows ON or OFF in its caption.
    struct Switch {
        Platform::Weak<Platform::Button> button;
        Platform::Weak<Platform::Text> caption;
    };

    Platform::Weak<Autoplay> autoplay;
    Platform::Weak<Tesk> tesk;
    Platform::Weak<RavvelFramework::BaseSlotGameUI> panel;
    Platform::Weak<Platform::SceneObject> page;
    Platform::Weak<Platform::Button> openButton;
    // One a choice of kAutoplaySpinChoices, in order.
    std::vector<Platform::Weak<Platform::Button>> spinChoices;
    Switch anyWin, feature;
    Stepper winTimes, lossLimit, winLimit;
    Platform::Weak<Platform::Button> startButton;
    Platform::Weak<Platform::Button> closeButton;
    Platform::Weak<Platform::Text> message;
    // The machine's spin button; while autoplay runs its caption gives way
    // to the count left, under "AUTO".
    Platform::Weak<Platform::Button> spinButton;
    Platform::Weak<Platform::Text> spinCaption;
    Platform::Weak<Platform::SceneObject> countBadge;
    Platform::Weak<Platform::Text> count;
    // The line under the reels that says why autoplay stopped.
    Platform::Weak<Platform::Text> notice;
    Platform::Weak<Platform::SceneObject> noticePlate;
    // The bet read-out, which pulses while "BET UP" stands for its caption.
    Platform::Weak<Platform::Text> betText;
    Platform::Weak<Platform::Text> betUp;
    Platform::Weak<Platform::SceneObject> betLabel;

    static constexpr float kNoticeTime = 4.f;
    static constexpr float kBetUpTime = 2.5f;

    void Open();
    void Close();
    bool isOpen() const;
    void PressStart();
    // Shows the settings on the page's controls.
    void Refresh();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Select(Platform::Button* button);
    void Sound(bool accepted) const;
    void OnAutoplayChanged();
    void ShowBetUp();
    void ShowNotice(std::string_view line);
    void ShowBetUp(bool shown);

    float noticeLeft_ = 0.f;
    float betUpLeft_ = 0.f;
    Platform::Tween pulse_;
    Platform::Connections connections_;
};

}  // namespace Corvala::Slot
