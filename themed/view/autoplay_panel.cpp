/*
 * Drives the autoplay page and the autoplay read-outs on the machine. Awake connects the buttons;
 * a click on a setting edits the controller's settings directly, and Refresh then redraws the page
 * from them, so the panel keeps no copy of its own. PressStart asks the controller to begin and
 * either shows its refusal or closes the page. Changes come back through the controller's
 * onChanged signal, which updates the count, the spin caption and the stop notice, while Update
 * runs the timers that hide the notice and "BET UP".
 */
#include "themed/view/autoplay_panel.h"

#include <algorithm>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "platform/core/number_text.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "engine/panel/base_slot_game_ui.h"
#include "themed/autoplay/autoplay.h"
#include "themed/game/tesk.h"

namespace Corvala::Slot {

namespace {

constexpr glm::vec4 kChosen{1.f, 0.78f, 0.25f, 1.f};
constexpr glm::vec4 kPlain{1.f};

// The next choice up or down the list from `value`, held at either end.
template <std::size_t N>
int Step(const int (&choices)[N], int value, int by) {
    // A value that is not in the list counts as index 0, so a step up from it gives the second
    // choice. The clamp holds the ends: in a list of three, index 2 plus 1 is 3, which is brought
    // back to 2.
    const auto at = std::find(std::begin(choices), std::end(choices), value);
    const int index = at == std::end(choices) ? 0 : static_cast<int>(at - std::begin(choices));
    return choices[std::clamp(index + by, 0, static_cast<int>(N) - 1)];
}

void Tint(const Platform::Weak<Platform::Button>& button, bool chosen) {
    if (button && button->targetGraphic) button->targetGraphic->color = chosen ? kChosen : kPlain;
}

void Show(const Platform::Weak<Platform::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

// Every part must be assigned before this runs: a null button is skipped and is not connected
// later.
void AutoplayPanel::Awake() {
    // Wraps a settings change so that each such button behaves alike: change, click sound, clear
    // the message, redraw. The controller is tested at the click, not here, because the weak
    // reference may have expired by then.
    const auto press = [this](const Platform::Weak<Platform::Button>& button, auto action) {
        if (button) connections_.Listen(button->onClick, [this, action] {
            if (!autoplay) return;
            action(autoplay->settings);
            Sound(true);
            // A refusal's line goes with the next change.
            Show(message, "");
            Refresh();
        });
    };
    // Bounded by both lengths, so neither a short button list nor a short choice list is read past
    // its end. Each choice is captured by value.
    for (std::size_t i = 0; i < spinChoices.size() && i < std::size(kAutoplaySpinChoices); ++i)
        press(spinChoices[i], [spins = kAutoplaySpinChoices[i]](AutoplaySettings& s) { s.spins = spins; });
    press(anyWin.button, [](AutoplaySettings& s) { s.stopOnAnyWin = !s.stopOnAnyWin; });
    press(feature.button, [](AutoplaySettings& s) { s.stopOnFeature = !s.stopOnFeature; });
    press(winTimes.down, [](AutoplaySettings& s) { s.stopOnWinTimes = Step(kAutoplayWinTimesChoices, s.stopOnWinTimes, -1); });
    press(winTimes.up, [](AutoplaySettings& s) { s.stopOnWinTimes = Step(kAutoplayWinTimesChoices, s.stopOnWinTimes, 1); });
    press(lossLimit.down, [](AutoplaySettings& s) { s.lossLimit = Step(kAutoplayLossChoices, s.lossLimit, -1); });
    press(lossLimit.up, [](AutoplaySettings& s) { s.lossLimit = Step(kAutoplayLossChoices, s.lossLimit, 1); });
    press(winLimit.down, [](AutoplaySettings& s) { s.winLimit = Step(kAutoplayGainChoices, s.winLimit, -1); });
    press(winLimit.up, [](AutoplaySettings& s) { s.winLimit = Step(kAutoplayGainChoices, s.winLimit, 1); });
    if (openButton) connections_.Listen(openButton->onClick, [this] { Open(); });
    if (closeButton) connections_.Listen(closeButton->onClick, [this] { Close(); });
    if (startButton) connections_.Listen(startButton->onClick, [this] { PressStart(); });
    if (autoplay) connections_.Listen(autoplay->onChanged, [this] { OnAutoplayChanged(); });
    if (panel) connections_.Listen(panel->onTimedBetRaise, [this] { ShowBetUp(); });
    // The back key closes the page when it is the top overlay.
    if (tesk)
        connections_.Listen(tesk->onBackWhileCovered, [this] {
            // isOpen comes first because it also checks that page is set before it is
            // dereferenced.
            if (isOpen() && !Platform::Scenes().IsCovered(*page)) Close();
        });
    if (countBadge) countBadge->SetActive(false);
    if (betUp) betUp->gameObject().SetActive(false);
    ShowNotice("");
}

// The listeners capture a raw this, so they must be gone before the panel is.
void AutoplayPanel::OnDestroy() { connections_.DisconnectAll(); }

// Points a cloned panel's references at the cloned parts. A new reference field has to be added
// here too, or the clone would go on using the original's part.
void AutoplayPanel::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(autoplay);
    map.Remap(tesk);
    map.Remap(panel);
    map.Remap(page);
    map.Remap(countBadge);
    map.Remap(noticePlate);
    map.Remap(betLabel);
    map.RemapEach(spinChoices);
    for (auto* button : {&openButton, &anyWin.button, &feature.button, &winTimes.down, &winTimes.up, &lossLimit.down,
                         &lossLimit.up, &winLimit.down, &winLimit.up, &startButton, &closeButton, &spinButton})
        map.Remap(*button);
    for (auto* text : {&anyWin.caption, &feature.caption, &winTimes.value, &lossLimit.value, &winLimit.value, &message,
                       &spinCaption, &count, &notice, &betText, &betUp})
        map.Remap(*text);
}

// The page's active state is the only record of being open; there is no separate flag to keep in
// step.
bool AutoplayPanel::isOpen() const { return page && page->activeSelf(); }

void AutoplayPanel::Select(Platform::Button* button) {
    if (auto* events = world().FindComponent<Platform::EventSystem>()) events->SetSelectedGameObject(button);
}

void AutoplayPanel::Sound(bool accepted) const {
    if (tesk) tesk->assets.Play(accepted ? TeskSound::Click : TeskSound::Beep);
}

// Does nothing while another overlay covers the panel. The isOpen tests here and in Close keep
// PushOverlay and PopOverlay paired, so a repeated call does not push or pop twice.
void AutoplayPanel::Open() {
    if (!page || isOpen() || Platform::Scenes().IsCovered(gameObject())) return;
    page->SetActive(true);
    Platform::Scenes().PushOverlay(*page);
    Show(message, "");
    // Needed on each opening, since the built page holds only placeholder captions and the
    // settings may have changed since it was last drawn.
    Refresh();
    Sound(true);
    Select(startButton.Get());
}

void AutoplayPanel::Close() {
    if (!isOpen()) return;
    page->SetActive(false);
    Platform::Scenes().PopOverlay(*page);
    Sound(true);
    // Back to spinning: the next Space spins, it does not reopen the page.
    Select(spinButton ? spinButton.Get() : openButton.Get());
}

void AutoplayPanel::PressStart() {
    if (!autoplay) return;
    // A returned value is the reason for refusing. The page then stays open with that line on it,
    // and the selection moves to the loss limit's up arrow.
    if (const auto refused = autoplay->Begin()) {
        Show(message, *refused);
        Sound(false);
        Select(lossLimit.up.Get());
        return;
    }
    // Close plays the click itself, so no sound is played here for a start that was accepted.
    Close();
}

void AutoplayPanel::Refresh() {
    if (!autoplay) return;
    const AutoplaySettings& s = autoplay->settings;
    for (std::size_t i = 0; i < spinChoices.size() && i < std::size(kAutoplaySpinChoices); ++i)
        Tint(spinChoices[i], kAutoplaySpinChoices[i] == s.spins);
    const std::pair<const Switch*, bool> switches[] = {{&anyWin, s.stopOnAnyWin}, {&feature, s.stopOnFeature}};
    for (const auto& [toggle, on] : switches) {
        Show(toggle->caption, on ? "ON" : "OFF");
        Tint(toggle->button, on);
    }
    // Zero means the condition is off, so it is shown as a word rather than a number; a value of
    // 10 reads "10x STAKE".
    Show(winTimes.value, s.stopOnWinTimes > 0 ? fmt::format("{}x STAKE", s.stopOnWinTimes) : "OFF");
    Show(lossLimit.value, s.lossLimit > 0 ? Platform::GroupedNumber(s.lossLimit) : "NOT SET");
    Show(winLimit.value, s.winLimit > 0 ? Platform::GroupedNumber(s.winLimit) : "OFF");
}

void AutoplayPanel::OnAutoplayChanged() {
    if (!autoplay) return;
    const AutoplayRules& rules = autoplay->rules();
    // The badge and the spin button's own caption take turns: the count shows during a run, the
    // caption otherwise.
    if (countBadge) countBadge->SetActive(rules.running());
    if (spinCaption) spinCaption->gameObject().SetActive(!rules.running());
    Show(count, std::to_string(rules.remaining()));
    // A running autoplay clears the old notice; once stopped, the line describes the last stop.
    // The timer restarts either way, which is harmless with an empty line, as its end only hides
    // the plate again.
    ShowNotice(rules.running() ? "" : Describe(rules.lastStop()).line);
    noticeLeft_ = kNoticeTime;
}

void AutoplayPanel::ShowNotice(std::string_view line) {
    Show(notice, std::string(line));
    if (noticePlate) noticePlate->SetActive(!line.empty());
}

// Swaps the bet caption and "BET UP", which share one place, so just one of them shows. The
// overload without an argument answers the raise itself and starts the timer that calls this with
// false.
void AutoplayPanel::ShowBetUp(bool shown) {
    if (betUp) betUp->gameObject().SetActive(shown);
    if (betLabel) betLabel->SetActive(!shown);
}

void AutoplayPanel::ShowBetUp() {
    ShowBetUp(true);
    betUpLeft_ = kBetUpTime;
    if (!betText) return;
    // A raise can arrive while the last pulse is still running. Ending that pulse and resetting
    // the scale to 1 makes the new punch start from normal size, so repeated raises do not leave
    // the text enlarged.
    if (pulse_ && pulse_.IsActive()) pulse_.Complete();
    betText->transform().SetLocalScale(glm::vec3(1.f));
    pulse_ = Platform::PunchScale(betText->transform(), {0.45f, 0.45f, 0.f}, 0.8f, 4);
}

void AutoplayPanel::Update() {
    const float dt = Platform::Time().deltaTime();
    // The first test stops the countdown once it has ended, so the hiding happens once: with 0.01
    // left and a frame of 0.016 the timer drops to -0.006 and the notice goes, and the next frame
    // skips it.
    if (noticeLeft_ > 0.f && (noticeLeft_ -= dt) <= 0.f) ShowNotice("");
    if (betUpLeft_ > 0.f && (betUpLeft_ -= dt) <= 0.f) ShowBetUp(false);
}

}  // namespace Corvala::Slot
