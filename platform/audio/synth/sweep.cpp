/*
 * Derives the per-sample ratio: 100 to 400 in two samples gives 2.
 */
#include "platform/audio/synth/sweep.h"

#include <cmath>

namespace Platform::Synth {

Glide::Glide(double from, double to, double seconds, int sampleRate)
    : value_(from), to_(to), ratio_(1.0), remaining_(std::lround(seconds * sampleRate)) {
    if (remaining_ > 0 && from > 0.0 && to > 0.0) {
        ratio_ = std::pow(to / from, 1.0 / static_cast<double>(remaining_));
    } else {
        // Next then returns the target from the first call.
        remaining_ = 0;
        value_ = to;
    }
}

}  // namespace Platform::Synth
