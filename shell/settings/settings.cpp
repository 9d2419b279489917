/*
 * Runs the settings screen: a press reads the stored value, shows its opposite and stores that.
 * Music and sound effects share one path, Toggle and Show, fed with a Switch that bundles the key,
 * button and pictures of one sound. Reduced motion goes its own way, because it shows a word and
 * also changes the running game. The component keeps no on or off flag of its own; Awake wires the
 * buttons and Start draws them from the store.
 */
#include "shell/settings/settings.h"

#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "themed/save/saved_state.h"
#include "shell/focus/focus_handling.h"
#include "shell/scene_names.h"

namespace {

using Corvala::Slot::SavedKeys::Bgm;
using Corvala::Slot::SavedKeys::Sfx;

Platform::Button* ButtonOf(Platform::SceneObject* object) {
    return object ? object->GetComponent<Platform::Button>() : nullptr;
}

// On unless the stored text says otherwise: absent means on, any text but "NO_MUTE" off.
bool IsOn(const Platform::SavedKey& key) {
    // The store holds "muted", the screen thinks in "on", hence the negation.
    return !Corvala::Slot::StoredMute(Platform::Prefs(), key).value_or(false);
}

}  // namespace

// The Switch refers to this component's strings and holds a plain button pointer, so it is built
// afresh for each use and must not be kept.
Settings::Switch Settings::Music() const {
    return {Bgm, BGM_BUTTON.Get(), MUTE_BGM_DEFAULT, MUTE_BGM_HIGHLIGHT, UNMUTE_BGM_DEFAULT, UNMUTE_BGM_HIGHLIGHT};
}

Settings::Switch Settings::Effects() const {
    return {Sfx, SFX_BUTTON.Get(), MUTE_SFX_DEFAULT, MUTE_SFX_HIGHLIGHT, UNMUTE_SFX_DEFAULT, UNMUTE_SFX_HIGHLIGHT};
}

void Settings::Show(const Switch& toggle, bool on) {
    if (!toggle.button) return;
    if (auto* image = toggle.button->GetComponent<Platform::Image>())
        image->sprite = on ? toggle.muteDefault : toggle.unmuteDefault;
    if (Platform::Button* button = ButtonOf(toggle.button)) {
        // The focus shows as the highlight too.
        button->spriteState = {on ? toggle.muteHighlight : toggle.unmuteHighlight, "", "", ""};
    }
}

// With the music on, on is true: Show gets false and draws the unmute picture, and StoreMute gets
// true. The old "on" is exactly the new "muted".
void Settings::Toggle(const Switch& toggle) {
    const bool on = IsOn(toggle.key);
    Show(toggle, !on);
    Corvala::Slot::StoreMute(Platform::Prefs(), toggle.key, on);
}

void Settings::MuteOrUnMuteBGM() { Toggle(Music()); }

void Settings::ToggleReduceMotion() {
    const bool reduced = !Corvala::Slot::StoredReduceMotion(Platform::Prefs());
    Corvala::Slot::StoreReduceMotion(Platform::Prefs(), reduced);
    Platform::Tweens().motion.reduced = reduced;
    ShowMotion(reduced);
}

// The caption is found by name among the button's children; if the button, caption or text is
// missing, nothing is drawn.
void Settings::ShowMotion(bool reduced) {
    Platform::Button* button = motionButton.Get();
    Platform::Transform* caption = button ? button->transform().Find(Platform::ViewParts::kButtonCaption) : nullptr;
    if (auto* text = caption ? caption->gameObject().GetComponent<Platform::Text>() : nullptr)
        text->text = reduced ? "ON" : "OFF";
}
void Settings::MuteOrUnMuteSFX() { Toggle(Effects()); }

void Settings::Awake() {
    if (Platform::Button* music = ButtonOf(BGM_BUTTON.Get()))
        connections_.Listen(music->onClick, [this] { MuteOrUnMuteBGM(); });
    if (Platform::Button* effects = ButtonOf(SFX_BUTTON.Get()))
        connections_.Listen(effects->onClick, [this] { MuteOrUnMuteSFX(); });
    if (closeButton) connections_.Listen(closeButton->onClick, [this] { Exit(); });
    if (motionButton) connections_.Listen(motionButton->onClick, [this] { ToggleReduceMotion(); });
}

// The listeners capture this, so they must go before the component does.
void Settings::OnDestroy() { connections_.DisconnectAll(); }

void Settings::Start() {
    ApplyFocusHandling(gameObject(), ButtonOf(BGM_BUTTON.Get()));
    Show(Music(), IsOn(Bgm));
    Show(Effects(), IsOn(Sfx));
    ShowMotion(Corvala::Slot::StoredReduceMotion(Platform::Prefs()));
}

void Settings::Update() {
    // Keys go to the top overlay only.
    if (Platform::Scenes().IsCovered(gameObject())) return;
    const Platform::InputState& in = Platform::Input();
    if (in.GetKeyDown(Platform::Key::Escape) || in.GetButtonDown(Platform::PadButton::B) ||
        in.GetButtonDown(Platform::PadButton::Back))
        Exit();
}

// The focus moves to the lobby before the unload takes this screen's buttons away.
void Settings::Exit() {
    // A touch screen keeps no focus, not even the lobby's.
    if (KeepsFocus()) FocusNamed("Button Play");
    Platform::Scenes().Unload(SceneNames::kSettings);
}

// A new reference to an object or component of the scene needs its line here too.
void Settings::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(SFX_BUTTON);
    map.Remap(BGM_BUTTON);
    map.Remap(closeButton);
    map.Remap(motionButton);
}
