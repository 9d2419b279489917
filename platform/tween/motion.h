#pragma once

#include "platform/tween/easing.h"

namespace Platform {

// The player's "Reduce motion" choice, for everything that moves or blinks
// on screen: the one place every screen asks. The shell sets `reduced` from
// the store; a screen then asks these helpers instead of deciding itself.
// While reduced: nothing shakes, nothing flashes more than three times a
// second (the three-flash limit of the web's accessibility guidelines, taken
// as a ceiling on light changes), and count-ups are over sooner.
struct MotionSettings {
    bool reduced = false;

    static constexpr float kMostFlashesPerSecond = 3.f;
    // The share of its time a count-up takes while reduced.
    static constexpr float kReducedCountShare = 0.4f;

    // How far a shake may move: not at all while reduced.
    float ShakeStrength(float strength) const { return reduced ? 0.f : strength; }
    // The flashes to show over `seconds`: as wanted, or while reduced no more
    // than three a second (one at least, so a flash still marks its moment).
    int Flashes(int wanted, float seconds) const;
    // A flash ease (Flash, InFlash, OutFlash, InOutFlash) whose flashes play
    // over `seconds`, kept within the limit; any other easing as it is.
    Easing Calm(const Easing& easing, float seconds) const;
    // How long a count (a balance or a win counting up) takes.
    float CountTime(float seconds) const { return reduced ? seconds * kReducedCountShare : seconds; }
};

// The current runtime's settings (its tween manager's); full motion without one.
const MotionSettings& Motion();

}  // namespace Platform
