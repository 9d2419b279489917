#pragma once

namespace Platform::Synth {

// One-pole filters (6 dB per octave): gentle enough to tame a bright wave
// without ringing. Chain two for a steeper slope.
class LowPass {
public:
    LowPass(double cutoffHz, int sampleRate) : sampleRate_(sampleRate) { SetCutoff(cutoffHz); }
    void SetCutoff(double cutoffHz);
    float Process(float x) {
        // Written so only one multiply and one add wait on the last output.
        y_ = a_ * x + b_ * y_;
        return y_;
    }

private:
    int sampleRate_;
    float a_ = 1.f;
    float b_ = 0.f;
    float y_ = 0.f;
};

class HighPass {
public:
    HighPass(double cutoffHz, int sampleRate) : low_(cutoffHz, sampleRate) {}
    float Process(float x) { return x - low_.Process(x); }

private:
    LowPass low_;
};

}  // namespace Platform::Synth
