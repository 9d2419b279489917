#pragma once

#include <string>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"

namespace Platform {
class Button;
class SceneObject;
struct SavedKey;
}  // namespace Platform

// The settings screen, loaded on top of the lobby: two toggles that switch
// the music ("BGM") and the sound effects ("SFX") off and on in the store.
// Each toggle shows the action a press takes: the mute pictures while its
// sound is on, the unmute pictures while it is off. Nothing is heard to
// change here; the next machine opened applies the switches to its mixer.
// A third switch, "Reduce motion" ("ReduceMotion"), reads ON or OFF and
// takes effect at once (Platform::Motion()).
class Settings : public Platform::Component {
public:
    // Each an object with an image and a button.
    Platform::Weak<Platform::SceneObject> SFX_BUTTON;
    std::string MUTE_SFX_DEFAULT;
    std::string MUTE_SFX_HIGHLIGHT;
    std::string UNMUTE_SFX_DEFAULT;
    std::string UNMUTE_SFX_HIGHLIGHT;
    Platform::Weak<Platform::SceneObject> BGM_BUTTON;
    std::string MUTE_BGM_DEFAULT;
    std::string MUTE_BGM_HIGHLIGHT;
    std::string UNMUTE_BGM_DEFAULT;
    std::string UNMUTE_BGM_HIGHLIGHT;
    // Exits; the toggles' buttons and this one are wired on waking.
    Platform::Weak<Platform::Button> closeButton;
    // Shows ON or OFF on its caption.
    Platform::Weak<Platform::Button> motionButton;

    // Each reads its key afresh, so a change made elsewhere is not undone.
    void MuteOrUnMuteBGM();
    void MuteOrUnMuteSFX();
    // Flips "ReduceMotion" in the store and in the running game.
    void ToggleReduceMotion();
    // Gives the focus back to the lobby's "Button Play" (where the screens
    // keep a focus) and unloads "Settings". Also Escape, the back key or the pad's B.
    void Exit();

protected:
    void Awake() override;
    // The focus on the music toggle (or none on a touch screen), both toggles shown as stored.
    void Start() override;
    void Update() override;
    void RemapReferences(const Platform::CloneMap& map) override;
    void OnDestroy() override;

private:
    struct Switch {
        const Platform::SavedKey& key;
        Platform::SceneObject* button;
        const std::string& muteDefault;
        const std::string& muteHighlight;
        const std::string& unmuteDefault;
        const std::string& unmuteHighlight;
    };
    Switch Music() const;
    Switch Effects() const;
    static void Show(const Switch& toggle, bool on);
    static void Toggle(const Switch& toggle);
    void ShowMotion(bool reduced);

    Platform::Connections connections_;
};
