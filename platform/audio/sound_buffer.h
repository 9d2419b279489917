#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// 16-bit PCM audio as the mixer and a WAV file want it.
struct SoundBuffer {
    int sampleRate = 44100;
    int channels = 2;
    std::vector<std::int16_t> samples;  // interleaved, one frame = `channels` samples

    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double Seconds() const;
};

// The sound played `pitch` times as fast (and as high), by linear
// interpolation between frames; a pitch of 1 or below 0.01 gives the sound as it is.
SoundBuffer Repitched(const SoundBuffer& sound, double pitch);

// A canonical 44-byte-header RIFF/WAVE file in memory, little-endian on every host.
std::string EncodeWav(const SoundBuffer& sound);

// Writes EncodeWav(sound) to `path`; on failure returns false and, when `error`
// is given, says why.
bool WriteWav(const SoundBuffer& sound, const std::string& path, std::string* error);

}  // namespace Platform
