#pragma once

// The instruments the Tesk sounds are played on: each renders one mono note.

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/audio/synth/synth.h"

namespace Corvala::Slot::TeskSynth {

using Platform::Synth::Stereo;
using Platform::Synth::Wave;

constexpr int kRate = 44100;

// Struck and plucked
std::vector<float> Vibes(double hz, float decay = 0.9f);
std::vector<float> Marimba(double hz);
std::vector<float> Glock(double hz, float decay = 0.6f);
// A thin metal disc: its modes are not harmonics, which is what makes it a coin.
std::vector<float> Coin(double hz, std::uint64_t seed, float decay = 0.22f);
// Rings like a steel pan: the octave and the twelfth are tuned into the note.
std::vector<float> SteelPan(double hz);
// A plucked string: harmonics, the higher ones gone sooner.
std::vector<float> Pluck(double hz, float decay);

// Blown and held
// Two detuned saws whose filter opens as the note goes on.
std::vector<float> Brass(double hz, float held, float brightness = 1.f);
std::vector<float> Stab(int midi);
std::vector<float> Pad(int midi, float held);
std::vector<float> WarmPad(int midi, float held, double cutoff, double toCutoff, float attack);
// A sine with a soft triangle an octave up.
std::vector<float> SineBass(int midi, float held, float attack);

// Drums
std::vector<float> Kick(double from = 140.0, double to = 45.0, float length = 0.28f);
std::vector<float> Cymbal(std::uint64_t seed, float length);

// Rendered voices by (pitch, length): the same stab or bass note comes back
// every bar, and synthesizing it once keeps start-up quick.
class VoiceCache {
public:
    template <typename Make>
    const std::vector<float>& Get(int midi, int length, Make make) {
        auto [it, fresh] = voices_.try_emplace({midi, length});
        if (fresh) it->second = make();
        return it->second;
    }

private:
    std::map<std::pair<int, int>, std::vector<float>> voices_;
};

// Loops: what runs on through a seamless loop's seam.

// A one-pole low-pass run over a loop twice, so the start sees the end's state.
void LoopLowPass(std::vector<float>& loop, double hz);
// A steady wave across a whole loop, tuned to the nearest whole number of
// cycles in it, so it runs on through the seam.
std::vector<float> LoopTone(Wave wave, double hz, std::size_t loop);
// 0..1, `cycles` slow swells across the loop, starting and ending at 0.
float LoopSwell(std::size_t i, std::size_t loop, int cycles);

}  // namespace Corvala::Slot::TeskSynth
