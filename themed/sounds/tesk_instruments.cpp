/*
 * Renders single notes and drum hits as mono samples at kRate. Struck and plucked voices hand
 * Strike a table of partials, each a ratio to the pitch, a level and a decay; held voices and the
 * kick fill in a Tone and pass it to Render. The loop helpers at the end work on a buffer as long
 * as the whole loop instead, so that its end joins its start.
 */
#include "themed/sounds/tesk_instruments.h"

#include <algorithm>
#include <cmath>

namespace Corvala::Slot::TeskSynth {

using namespace Platform::Synth;

std::vector<float> Vibes(double hz, float decay) {
    return Strike(hz, {{1.0, 1.f, decay}, {2.0, 0.06f, decay * 0.4f}, {4.0, 0.2f, decay * 0.22f}}, 0.003f, kRate);
}

std::vector<float> Marimba(double hz) {
    return Strike(hz, {{1.0, 1.f, 0.45f}, {3.93, 0.25f, 0.08f}, {9.2, 0.05f, 0.025f}}, 0.002f, kRate);
}

std::vector<float> Glock(double hz, float decay) {
    return Strike(
        hz, {{1.0, 1.f, decay}, {2.76, 0.3f, decay * 0.4f}, {5.4, 0.15f, decay * 0.2f}, {8.93, 0.06f, decay * 0.1f}},
        0.001f, kRate);
}

std::vector<float> Coin(double hz, std::uint64_t seed, float decay) {
    auto coin = Strike(hz,
                       {{1.0, 1.f, decay},
                        {1.59, 0.55f, decay * 0.75f},
                        {2.14, 0.4f, decay * 0.5f},
                        {2.65, 0.28f, decay * 0.36f},
                        {3.42, 0.14f, decay * 0.22f}},
                       0.0006f, kRate);
    const auto tick = Render(NoiseHit{seed, 0.001f, {0.0003f, 0.004f, 0.f, 0.002f}, 0.0, 0.0, 4000.0}, kRate);
    for (std::size_t i = 0; i < tick.size() && i < coin.size(); ++i) coin[i] += 0.3f * tick[i];
    return coin;
}

std::vector<float> Brass(double hz, float held, float brightness) {
    Tone tone;
    tone.wave = Wave::Saw;
    tone.held = held;
    tone.envelope = {0.025f, 0.15f, 0.75f, 0.18f};
    tone.lowPassHz = hz * 1.5;
    // At brightness 1 the filter opens from 1.5 to 6 times the pitch, so 440 Hz goes from 660 to
    // 2640 Hz. The cap takes over for high or bright notes, and a brightness under 0.25 would
    // close the filter instead.
    tone.lowPassToHz = std::min(hz * 6.0 * brightness, 9000.0);
    tone.vibratoHz = 5.5;
    tone.vibratoDepth = 0.003;
    tone.hz = hz;
    tone.detune = 0.0023;
    return Render(tone, kRate);
}

std::vector<float> Kick(double from, double to, float length) {
    Tone tone;
    tone.hz = from;
    tone.toHz = to;
    tone.glideSeconds = 0.08;
    tone.held = length;
    tone.envelope = {0.001f, length, 0.f, 0.01f};
    return Render(tone, kRate);
}

std::vector<float> Cymbal(std::uint64_t seed, float length) {
    return Render(NoiseHit{seed, length, {0.002f, length, 0.f, 0.05f}, 12000.0, 6000.0, 4500.0}, kRate);
}

std::vector<float> Stab(int midi) {
    Tone tone;
    tone.wave = Wave::Triangle;
    tone.hz = MidiHz(midi);
    tone.held = 0.06f;
    tone.envelope = {0.003f, 0.09f, 0.25f, 0.08f};
    tone.lowPassHz = 3000.0;
    return Render(tone, kRate);
}

std::vector<float> Pad(int midi, float held) {
    Tone tone;
    tone.wave = Wave::Triangle;
    tone.hz = MidiHz(midi);
    tone.held = held;
    tone.envelope = {0.25f, 0.3f, 0.8f, 0.4f};
    tone.lowPassHz = 1200.0;
    tone.vibratoHz = 4.0;
    tone.vibratoDepth = 0.002;
    return Render(tone, kRate);
}

std::vector<float> SteelPan(double hz) {
    return Strike(hz, {{1.0, 1.f, 0.9f}, {2.0, 0.45f, 0.55f}, {3.0, 0.14f, 0.3f}, {4.02, 0.06f, 0.15f}}, 0.004f, kRate);
}

std::vector<float> Pluck(double hz, float decay) {
    return Strike(hz,
                  {{1.0, 1.f, decay},
                   {2.0, 0.55f, decay * 0.6f},
                   {3.0, 0.35f, decay * 0.42f},
                   {4.0, 0.2f, decay * 0.3f},
                   {5.0, 0.12f, decay * 0.22f},
                   {6.0, 0.07f, decay * 0.16f}},
                  0.0015f, kRate);
}

std::vector<float> SineBass(int midi, float held, float attack) {
    Tone tone;
    tone.hz = MidiHz(midi);
    tone.held = held;
    tone.envelope = {attack, 0.3f, 0.7f, 0.25f};
    auto out = Render(tone, kRate);
    // A soft triangle an octave up lets small speakers hint at the note.
    tone.wave = Wave::Triangle;
    // Held and envelope stay as they were: the loop below indexes upper by out's size, so both
    // renders must be equally long.
    tone.hz *= 2;
    tone.lowPassHz = 600.0;
    const auto upper = Render(tone, kRate);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += 0.3f * upper[i];
    return out;
}

std::vector<float> WarmPad(int midi, float held, double cutoff, double toCutoff, float attack) {
    Tone tone;
    tone.wave = Wave::Saw;
    tone.hz = MidiHz(midi);
    tone.held = held;
    // The release equals the attack, so when pads are held for a bar the old chord fades out while
    // the next fades in.
    tone.envelope = {attack, 0.5f, 0.8f, attack};
    tone.lowPassHz = cutoff;
    tone.lowPassToHz = toCutoff;
    tone.detune = 0.004;
    tone.vibratoHz = 0.4;
    tone.vibratoDepth = 0.0015;
    return Render(tone, kRate);
}

void LoopLowPass(std::vector<float>& loop, double hz) {
    LowPass filter(hz, kRate);
    // This pass filters copies and drops the output; it just leaves the filter in the state it has
    // at the loop's end.
    for (float v : loop) filter.Process(v);
    for (float& v : loop) v = filter.Process(v);
}

std::vector<float> LoopTone(Wave wave, double hz, std::size_t loop) {
    // Tuning moves in steps of kRate / loop Hz: over 10 seconds, 73.42 Hz makes 734.2 cycles,
    // rounds to 734 and plays at 73.4 Hz.
    const double tuned = std::round(hz * double(loop) / kRate) * kRate / double(loop);
    Oscillator osc(wave, kRate);
    std::vector<float> out(loop);
    for (float& v : out) v = osc.Next(tuned);
    return out;
}

float LoopSwell(std::size_t i, std::size_t loop, int cycles) {
    // The quarter turn starts the sine at its peak, which gives 0 at i = 0 and, with one cycle, 1
    // halfway. An i past loop carries on along the same curve, as cycles is whole.
    return 0.5f - 0.5f * FastSine(double(cycles) * double(i) / double(loop) + 0.25);
}

}  // namespace Corvala::Slot::TeskSynth
