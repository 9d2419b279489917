#pragma once

// A small deterministic synthesizer: voices are rendered mono from the pieces
// below, placed on a Stereo bus, processed and converted to a SoundBuffer.

#include <cstdint>
#include <vector>

#include "platform/audio/sound_buffer.h"
#include "platform/audio/synth/echo.h"
#include "platform/audio/synth/envelope.h"
#include "platform/audio/synth/filter.h"
#include "platform/audio/synth/oscillator.h"
#include "platform/audio/synth/stereo.h"
#include "platform/audio/synth/sweep.h"

namespace Platform::Synth {

// The frequency of a MIDI note number (69 is A 440 Hz); fractions detune.
double MidiHz(double note);

// One oscillator through an optional pitch glide, vibrato and a two-pole
// low-pass whose cutoff may sweep, shaped by an ADSR.
struct Tone {
    Wave wave = Wave::Sine;
    double hz = 440.0;
    double toHz = 0.0;          // glide target; 0 keeps the pitch
    double glideSeconds = 0.0;  // 0: the glide takes the whole note
    float held = 0.2f;          // seconds until the release starts
    Adsr envelope{};
    double lowPassHz = 0.0;    // 0: unfiltered
    double lowPassToHz = 0.0;  // cutoff at the end of the note; 0 keeps it
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // as a fraction of the pitch
    double detune = 0.0;        // > 0: two oscillators, this fraction sharp and flat, for a fuller sound
};
std::vector<float> Render(const Tone& tone, int sampleRate = 44100);

// A sine at `ratio` times the pitch that dies away over `decaySeconds`.
struct Partial {
    double ratio = 1.0;
    float gain = 1.f;
    float decaySeconds = 0.5f;
};
// A struck sound (bell, coin, mallet): partials that each decay on their own
// after a short attack. Partials above the audible band are left out.
std::vector<float> Strike(double hz, const std::vector<Partial>& partials, float attackSeconds = 0.002f,
                          int sampleRate = 44100);

// A burst of noise through optional high- and low-pass filters (the low-pass
// may sweep), shaped by an ADSR.
struct NoiseHit {
    std::uint64_t seed = 1;
    float held = 0.05f;
    Adsr envelope{0.001f, 0.03f, 0.f, 0.02f};
    double lowPassHz = 0.0;
    double lowPassToHz = 0.0;
    double highPassHz = 0.0;
};
std::vector<float> Render(const NoiseHit& hit, int sampleRate = 44100);

}  // namespace Platform::Synth
