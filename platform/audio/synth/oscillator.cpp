#include "platform/audio/synth/oscillator.h"

#include <cmath>

namespace Platform::Synth {

Noise::Noise(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // xorshift never leaves the all-zero state.
    state_ = z ? z : 0x2545F4914F6CDD1Dull;
}

double Noise::NextUnit() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t out = state_ * 0x2545F4914F6CDD1Dull;
    return static_cast<double>(out >> 11) * (1.0 / 9007199254740992.0);
}

float Noise::Next() { return static_cast<float>(NextUnit() * 2.0 - 1.0); }

}  // namespace Platform::Synth
