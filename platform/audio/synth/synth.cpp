/*
 * Renders single voices as mono float buffers: a pitched tone, a struck sound summed from
 * partials, and a noise burst. Each renderer sizes its buffer from the sound's length, then fills
 * it sample by sample. Tone and noise run source, then filters, then envelope, while a strike adds
 * its partials on top of each other. Oscillators, filters and glides are built anew in each call,
 * so no state passes from one voice to the next.
 */
#include "platform/audio/synth/synth.h"

#include <algorithm>
#include <cmath>

namespace Platform::Synth {

namespace {
// Cutoff sweeps and vibrato are updated this often; per sample buys nothing audible.
constexpr std::size_t kControlStep = 16;

// A two-pole low-pass whose cutoff glides from `from` to `to` over `frames`.
class SweptLowPass {
public:
    // A target of 0 or less becomes `from`, because a Glide needs both ends above zero. Frames
    // over rate gives seconds, so the sweep ends with the buffer.
    SweptLowPass(double from, double to, std::size_t frames, int sampleRate)
        : glide_(from, to > 0.0 ? to : from, double(frames) / sampleRate, sampleRate),
          a_(from, sampleRate),
          b_(from, sampleRate),
          sweeping_(to > 0.0 && to != from) {}

    // The glide advances on every sample although the filters take its value only on every 16th;
    // stepping it just there would make the sweep 16 times too slow.
    float Process(float x, std::size_t i) {
        if (sweeping_) {
            const double hz = glide_.Next();
            if (i % kControlStep == 0) {
                a_.SetCutoff(hz);
                b_.SetCutoff(hz);
            }
        }
        return b_.Process(a_.Process(x));
    }

private:
    Glide glide_;
    LowPass a_, b_;
    bool sweeping_;
};

// Ramps the last 5 ms (220 samples at 44100) down to exactly zero, counting back from the end. A
// shorter voice is faded over its whole length, and an empty one skips the loop.
void FadeTail(std::vector<float>& voice, int sampleRate) {
    const std::size_t n = std::min(voice.size(), static_cast<std::size_t>(sampleRate / 200));
    for (std::size_t i = 0; i < n; ++i) voice[voice.size() - 1 - i] *= float(i) / float(n);
}
}  // namespace

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

std::vector<float> Render(const Tone& tone, int sampleRate) {
    const float length = tone.envelope.Length(tone.held);
    std::vector<float> out(Frames(length, sampleRate));
    Oscillator osc(tone.wave, sampleRate), twin(tone.wave, sampleRate);
    const bool doubled = tone.detune > 0.0;
    // Reciprocal factors put both oscillators at equal ratios from the pitch: 0.01 gives 1.01 and
    // about 0.990.
    const double sharp = 1.0 + tone.detune, flat = 1.0 / sharp;
    const double glideSeconds = tone.glideSeconds > 0.0 ? tone.glideSeconds : length;
    Glide pitch(tone.hz, tone.toHz > 0.0 ? tone.toHz : tone.hz, glideSeconds, sampleRate);
    const bool filtered = tone.lowPassHz > 0.0;
    SweptLowPass filter(filtered ? tone.lowPassHz : 1.0, tone.lowPassToHz, out.size(), sampleRate);
    const double vibratoStep = tone.vibratoHz / sampleRate;
    const float perSample = 1.f / float(sampleRate);
    const bool vibrato = tone.vibratoDepth > 0.0;
    double bend = 1.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The phase comes from the sample index instead of a running sum, so no rounding error
        // builds up.
        if (vibrato && i % kControlStep == 0) bend = 1.0 + tone.vibratoDepth * FastSine(vibratoStep * double(i));
        const double hz = pitch.Next() * bend;
        float s = doubled ? 0.5f * (osc.Next(hz * sharp) + twin.Next(hz * flat)) : osc.Next(hz);
        if (filtered) s = filter.Process(s, i);
        out[i] = s * tone.envelope.At(float(i) * perSample, tone.held);
    }
    return out;
}

std::vector<float> Strike(double hz, const std::vector<Partial>& partials, float attackSeconds, int sampleRate) {
    float longest = 0.f;
    for (const Partial& p : partials) longest = std::max(longest, p.decaySeconds);
    std::vector<float> out(Frames(attackSeconds + longest, sampleRate), 0.f);
    // At least one frame, since the rise divides by it.
    const std::size_t attack = std::max<std::size_t>(1, Frames(attackSeconds, sampleRate));
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        // At 44100 the limit is 19845 Hz, a margin below half the rate, past which a sine would
        // fold back as a wrong pitch.
        if (f >= 0.45 * sampleRate) continue;
        const double step = f / sampleRate;
        Decay decay(p.decaySeconds, sampleRate);
        // Attack and decay are rounded apart here but together for the buffer, so their sum can be
        // a frame too long.
        const std::size_t n = std::min(out.size(), attack + Frames(p.decaySeconds, sampleRate));
        for (std::size_t i = 0; i < n; ++i) {
            const float rise = i < attack ? float(i) / float(attack) : decay.Next();
            out[i] += p.gain * rise * FastSine(step * double(i));
        }
    }
    FadeTail(out, sampleRate);
    return out;
}

std::vector<float> Render(const NoiseHit& hit, int sampleRate) {
    std::vector<float> out(Frames(hit.envelope.Length(hit.held), sampleRate));
    Noise noise(hit.seed);
    const bool low = hit.lowPassHz > 0.0;
    SweptLowPass lowPass(low ? hit.lowPassHz : 1.0, hit.lowPassToHz, out.size(), sampleRate);
    const bool high = hit.highPassHz > 0.0;
    HighPass highPass(high ? hit.highPassHz : 1.0, sampleRate);
    const float perSample = 1.f / float(sampleRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float s = noise.Next();
        if (high) s = highPass.Process(s);
        if (low) s = lowPass.Process(s, i);
        out[i] = s * hit.envelope.At(float(i) * perSample, hit.held);
    }
    return out;
}

}  // namespace Platform::Synth
