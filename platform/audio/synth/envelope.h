#pragma once

namespace Platform::Synth {

// Attack, decay and release in seconds, sustain as a level in 0..1. A note
// held for `held` seconds rises, falls to the sustain level, stays there until
// `held`, then releases to exactly zero: it never ends in a click.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;

    float At(float t, float held) const {
        if (t < 0.f) return 0.f;
        if (t < held) return Held(t);
        if (release <= 0.f) return 0.f;
        const float into = (t - held) / release;
        if (into >= 1.f) return 0.f;
        // Squared, so the release sounds like a natural fade rather than a ramp.
        const float left = 1.f - into;
        return Held(held) * left * left;
    }
    float Length(float held) const { return held + release; }

private:
    // The level while the note is held.
    float Held(float t) const {
        if (t < attack) return t / attack;
        const float intoDecay = t - attack;
        if (intoDecay < decay) return 1.f - (1.f - sustain) * (intoDecay / decay);
        return sustain;
    }
};

// An exponential fall from 1 that reaches -60 dB after `seconds`, one
// multiply per sample.
class Decay {
public:
    Decay(float seconds, int sampleRate);
    float Next() {
        const float v = value_;
        value_ *= factor_;
        return v;
    }

private:
    float value_ = 1.f;
    float factor_;
};

}  // namespace Platform::Synth
