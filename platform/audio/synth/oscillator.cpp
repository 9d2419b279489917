/*
 * Seeds the noise state and steps it into uniform numbers.
 */
#include "platform/audio/synth/oscillator.h"

#include <cmath>

#include "platform/core/random.h"

namespace Platform::Synth {

Noise::Noise(std::uint64_t seed) {
    const std::uint64_t z = SplitMix64(seed);
    // xorshift never leaves the all-zero state.
    state_ = z ? z : 0x2545F4914F6CDD1Dull;
}

double Noise::NextUnit() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t out = state_ * 0x2545F4914F6CDD1Dull;
    // Keeps the top 53 bits, which a double holds exactly, so the result never rounds up to 1.
    return static_cast<double>(out >> 11) * (1.0 / 9007199254740992.0);
}

float Noise::Next() { return static_cast<float>(NextUnit() * 2.0 - 1.0); }

}  // namespace Platform::Synth
