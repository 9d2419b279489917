/*
 * Builds a sound on a float bus and turns it into 16-bit samples. Voices are added at frame
 * offsets, loop tails are folded back, and levels and edges are shaped in place. Samples may pass
 * 1 until the final conversion clamps them, so level changes belong before it. Left and right must
 * stay the same length, because the frame count is read from the left alone.
 */
#include "platform/audio/synth/stereo.h"

#include <algorithm>
#include <cmath>

namespace Platform::Synth {

std::size_t Frames(double seconds, int sampleRate) {
    // Caught before the cast, since a negative count would become a huge unsigned one.
    if (seconds <= 0.0 || sampleRate <= 0) return 0;
    return static_cast<std::size_t>(std::llround(seconds * sampleRate));
}

void MixAt(Stereo& bus, const std::vector<float>& voice, std::size_t offset, float gain, float pan) {
    const std::size_t frames = bus.FrameCount();
    if (offset >= frames) return;
    // Pan -1..1 becomes an angle of 0 to a quarter turn. The squares of cosine and sine sum to
    // one, so power holds steady; the centre gives each side about 0.707.
    const double angle = (std::clamp(pan, -1.f, 1.f) + 1.0) * 0.7853981633974483;
    const float gl = gain * static_cast<float>(std::cos(angle));
    const float gr = gain * static_cast<float>(std::sin(angle));
    // The subtraction cannot wrap, because offset is already known to be below frames.
    const std::size_t n = std::min(voice.size(), frames - offset);
    float* l = bus.left.data() + offset;
    float* r = bus.right.data() + offset;
    for (std::size_t i = 0; i < n; ++i) {
        l[i] += voice[i] * gl;
        r[i] += voice[i] * gr;
    }
}

void MixAt(Stereo& bus, const Stereo& other, std::size_t offset, float gain) {
    const std::size_t frames = bus.FrameCount();
    if (offset >= frames) return;
    const std::size_t n = std::min(other.FrameCount(), frames - offset);
    for (std::size_t i = 0; i < n; ++i) {
        bus.left[offset + i] += other.left[i] * gain;
        bus.right[offset + i] += other.right[i] * gain;
    }
}

void FoldLoop(Stereo& bus, std::size_t loopFrames) {
    if (loopFrames == 0) {
        bus.left.clear();
        bus.right.clear();
        return;
    }
    // With a loop of 4, frames 4 and 8 both land on frame 0, so a tail longer than the loop wraps
    // repeatedly. Writes stay below loopFrames and reads at or above it, so nothing folded is read
    // again.
    for (std::size_t i = loopFrames; i < bus.FrameCount(); ++i) {
        bus.left[i % loopFrames] += bus.left[i];
        bus.right[i % loopFrames] += bus.right[i];
    }
    // A bus shorter than the loop is padded with silence here.
    bus.left.resize(loopFrames, 0.f);
    bus.right.resize(loopFrames, 0.f);
}

float Peak(const Stereo& bus) {
    float peak = 0.f;
    for (float v : bus.left) peak = std::max(peak, std::fabs(v));
    for (float v : bus.right) peak = std::max(peak, std::fabs(v));
    return peak;
}

void Scale(Stereo& bus, float gain) {
    for (float& v : bus.left) v *= gain;
    for (float& v : bus.right) v *= gain;
}

void Normalise(Stereo& bus, float peak) {
    const float current = Peak(bus);
    if (current > 0.f) Scale(bus, peak / current);
}

void SoftClip(Stereo& bus, float threshold) {
    // Kept below 1 so that room, a divisor below, is never zero.
    threshold = std::clamp(threshold, 0.f, 0.999f);
    const float room = 1.f - threshold;
    auto bend = [&](float& v) {
        const float a = std::fabs(v);
        if (a <= threshold) return;
        // The curve leaves the threshold with slope one, so there is no kink. At threshold 0.8, an
        // input of 1.0 becomes about 0.952.
        const float bent = threshold + room * std::tanh((a - threshold) / room);
        v = std::copysign(bent, v);
    };
    std::for_each(bus.left.begin(), bus.left.end(), bend);
    std::for_each(bus.right.begin(), bus.right.end(), bend);
}

void FadeEdges(Stereo& bus, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t frames = bus.FrameCount();
    // Each fade is limited to the bus length; where the two overlap, both gains apply.
    const std::size_t in = std::min(frames, Frames(fadeInSeconds, bus.sampleRate));
    const std::size_t out = std::min(frames, Frames(fadeOutSeconds, bus.sampleRate));
    auto shape = [](double x) { return static_cast<float>(0.5 - 0.5 * std::cos(3.141592653589793 * x)); };
    for (std::size_t i = 0; i < in; ++i) {
        const float g = shape(double(i) / double(in));
        bus.left[i] *= g;
        bus.right[i] *= g;
    }
    for (std::size_t i = 0; i < out; ++i) {
        // The last frame lands on exactly zero.
        const float g = shape(double(i) / double(out));
        bus.left[frames - 1 - i] *= g;
        bus.right[frames - 1 - i] *= g;
    }
}

SoundBuffer ToSoundBuffer(const Stereo& bus) {
    SoundBuffer sound;
    sound.sampleRate = bus.sampleRate;
    sound.channels = 2;
    sound.samples.resize(bus.FrameCount() * 2);
    // Half away from zero, as std::lround, without the library call per sample.
    auto quantise = [](float v) {
        const float scaled = std::clamp(v, -1.f, 1.f) * 32767.f;
        // The cast truncates towards zero, so the half is added away from zero first: 16383.5
        // becomes 16384.
        return static_cast<std::int16_t>(scaled + (scaled < 0.f ? -0.5f : 0.5f));
    };
    for (std::size_t i = 0; i < bus.FrameCount(); ++i) {
        sound.samples[2 * i] = quantise(bus.left[i]);
        sound.samples[2 * i + 1] = quantise(bus.right[i]);
    }
    return sound;
}

}  // namespace Platform::Synth
