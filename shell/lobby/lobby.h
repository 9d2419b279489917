#pragma once

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"

namespace Platform {
class AudioSource;
class Button;
class SceneObject;
class Slider;
class Text;
}  // namespace Platform

class CreateCarousel;
class LeaveQuestion;

// The lobby screen: the player's coins, level and experience, and the way to
// a machine (the carousel's chosen one), the coin shop and the settings.
class Lobby : public Platform::Component {
public:
    // The carousel centre, with the CreateCarousel component; its children are the machines.
    Platform::Weak<Platform::SceneObject> Carrosel;
    // The stored balance as read at start and at each selection.
    int CurrentBalance = 0;
    Platform::Weak<Platform::Text> Balance;
    Platform::Weak<Platform::Text> textLevel;
    Platform::Weak<Platform::Text> textExp;
    Platform::Weak<Platform::Slider> sliderExp;
    // Plays the lobby's clicks and the fanfare of a machine bought.
    Platform::Weak<Platform::AudioSource> sounds;
    // Wired on waking: the coin shop, the settings, and the arrows that turn
    // the carousel (its own play button selects).
    Platform::Weak<Platform::Button> shopButton;
    Platform::Weak<Platform::Button> settingsButton;
    Platform::Weak<Platform::Button> leftButton;
    Platform::Weak<Platform::Button> rightButton;
    // Asked before the back key ends the game; without one it ends at once.
    Platform::Weak<LeaveQuestion> leaveQuestion;

    // The machine last opened, for the whole process: the lobby comes back with it in front.
    static inline int lastChosen = 0;

    // Opens the chosen machine when it is unlocked; otherwise buys it when the
    // balance allows (the balance and its marker in one commit), or opens the shop.
    void Select();
    // "Shop" on top of the lobby.
    void Shop();
    // "Settings" on top of the lobby.
    void Settings();
    // Whether the device is a television (the platform's device query; on a
    // computer only with `tesk --tv`). The shell's screens keep their focus there.
    static bool isTv();

    CreateCarousel* carousel() const;
    // An overlay (the coin shop, the settings) lies on top: the lobby takes no input.
    bool IsCovered() const;
    // One of the game's sounds ("audioClick"), through `sounds`.
    void PlaySound(const char* clip);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void RemapReferences(const Platform::CloneMap& map) override;
    void OnDestroy() override;

private:
    Platform::Connections connections_;
};
