/*
 * Thins out flashes while motion is reduced and passes values through unchanged otherwise.
 */
#include "platform/tween/motion.h"

#include <algorithm>
#include <cmath>


namespace Platform {

int MotionSettings::Flashes(int wanted, float seconds) const {
    if (!reduced) return wanted;
    // Rounds down: 1.5 s allows floor(4.5) = 4, while 0.2 s gives 0, which the next line lifts to
    // 1.
    const int most = static_cast<int>(std::floor(std::max(seconds, 0.f) * kMostFlashesPerSecond));
    return std::max(1, std::min(wanted, most));
}

Easing MotionSettings::Calm(const Easing& easing, float seconds) const {
    if (!reduced || !easing.IsFlash()) return easing;
    const int asked = std::max(1, static_cast<int>(std::lround(easing.overshoot())));
    return Easing(easing.ease(), static_cast<float>(Flashes(asked, seconds)), easing.period());
}


}  // namespace Platform
