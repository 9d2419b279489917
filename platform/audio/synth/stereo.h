#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/sound_buffer.h"

namespace Platform::Synth {

// Frames in `seconds` at `sampleRate`, rounded to the nearest.
std::size_t Frames(double seconds, int sampleRate = 44100);

// A float stereo mix bus; voices are rendered mono and placed on it.
struct Stereo {
    int sampleRate = 44100;
    std::vector<float> left, right;

    Stereo() = default;
    Stereo(std::size_t frames, int rate) : sampleRate(rate), left(frames, 0.f), right(frames, 0.f) {}
    static Stereo OfSeconds(double seconds, int rate = 44100) { return Stereo(Frames(seconds, rate), rate); }
    std::size_t FrameCount() const { return left.size(); }
};

// Adds `voice` from frame `offset` on, at `gain`, panned with equal power
// (-1 left, 0 centre, 1 right). What falls past the end is dropped.
void MixAt(Stereo& bus, const std::vector<float>& voice, std::size_t offset, float gain, float pan = 0.f);
void MixAt(Stereo& bus, const Stereo& other, std::size_t offset, float gain);

// Folds everything past `loopFrames` back onto the start and cuts there, so
// tails and echoes of the loop's end sound over its beginning, as they would
// when it plays again. Exact for anything linear applied before the fold.
void FoldLoop(Stereo& bus, std::size_t loopFrames);

float Peak(const Stereo& bus);
void Scale(Stereo& bus, float gain);
// Scales so the loudest sample is `peak`; silence stays silence.
void Normalise(Stereo& bus, float peak);
// Leaves samples below `threshold` alone and bends louder ones smoothly so
// none goes past 1.
void SoftClip(Stereo& bus, float threshold = 0.8f);
// Smooth (raised-cosine) fades at the ends, for one-shot sounds.
void FadeEdges(Stereo& bus, double fadeInSeconds, double fadeOutSeconds);

// Clamped to -1..1 and rounded to 16 bits.
SoundBuffer ToSoundBuffer(const Stereo& bus);

}  // namespace Platform::Synth
