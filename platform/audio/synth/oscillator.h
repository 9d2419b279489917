#pragma once

#include <cmath>
#include <cstdint>

namespace Platform::Synth {

enum class Wave { Sine, Square, Saw, Triangle };

// sin(2π·cycles) from a polynomial: a few multiplies instead of std::sin, and
// within 4e-6 of it, far below what 16-bit output can show. Inline, because
// it runs once per sample per partial.
inline float FastSine(double cycles) {
    // Truncation, not std::floor: without SSE4.1 floor is a library call.
    double p = cycles - static_cast<double>(static_cast<long long>(cycles));
    if (p < 0.0) p += 1.0;
    // Fold into the quarter wave around zero, where the odd series converges fast.
    if (p >= 0.75)
        p -= 1.0;
    else if (p > 0.25)
        p = 0.5 - p;
    const double x = p * 6.283185307179586;
    const double x2 = x * x;
    return static_cast<float>(x *
                              (1.0 + x2 * (-1.0 / 6 + x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 * (1.0 / 362880))))));
}

// A phase-accumulating oscillator. The frequency is given per sample, so
// glides and vibrato need nothing special. Square and saw are band-limited
// with PolyBLEP so high notes do not alias into a harsh buzz.
class Oscillator {
public:
    explicit Oscillator(Wave wave, int sampleRate = 44100, double phase = 0.0)
        : wave_(wave), perSample_(1.0 / sampleRate), phase_(phase) {}

    // One sample in -1..1 at `hz` (below the sample rate), then advances.
    float Next(double hz);

private:
    Wave wave_;
    double perSample_;
    double phase_;  // in cycles, 0..1
};

namespace Detail {
// The correction that removes a unit step's aliasing, for phase t in 0..1 and
// phase step dt per sample.
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace Detail

inline float Oscillator::Next(double hz) {
    const double dt = hz * perSample_;
    const double p = phase_;
    double value = 0.0;
    switch (wave_) {
        case Wave::Sine:
            value = FastSine(p);
            break;
        case Wave::Saw:
            value = 2.0 * p - 1.0 - Detail::PolyBlep(p, dt);
            break;
        case Wave::Square: {
            double half = p + 0.5;
            if (half >= 1.0) half -= 1.0;
            value = (p < 0.5 ? 1.0 : -1.0) + Detail::PolyBlep(p, dt) - Detail::PolyBlep(half, dt);
            break;
        }
        case Wave::Triangle: {
            // Starts at zero like the sine; its harmonics fall fast enough unfiltered.
            double q = p + 0.25;
            if (q >= 1.0) q -= 1.0;
            value = 1.0 - 4.0 * std::abs(q - 0.5);
            break;
        }
    }
    phase_ += dt;
    // Pitches stay below the sample rate, so one wrap is enough.
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(value);
}

// White noise in -1..1 from xorshift64*, seeded through splitmix64: the same
// seed gives the same noise everywhere.
class Noise {
public:
    explicit Noise(std::uint64_t seed);
    float Next();
    // Uniform in [0, 1), for choices made while composing (timing, pitch).
    double NextUnit();

private:
    std::uint64_t state_;
};

}  // namespace Platform::Synth
