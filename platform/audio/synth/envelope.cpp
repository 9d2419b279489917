/*
 * Derives the per-sample factor; times under one sample count as one, giving 0.001.
 */
#include "platform/audio/synth/envelope.h"

#include <algorithm>
#include <cmath>

namespace Platform::Synth {

Decay::Decay(float seconds, int sampleRate)
    : factor_(static_cast<float>(std::pow(0.001, 1.0 / std::max(1.0, double(seconds) * sampleRate)))) {}

}  // namespace Platform::Synth
