/*
 * Resamples interleaved 16-bit audio and serialises it as WAV. Repitched keeps the sample rate and
 * changes the number of frames, so pitch and duration move together. EncodeWav builds the complete
 * file in memory through PutLE, and WriteWav then puts those bytes on disk.
 */
#include "platform/audio/sound_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

namespace Platform {

namespace {
// Byte by byte, so the file is little-endian whatever the host is.
void PutLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}
}  // namespace

SoundBuffer Repitched(const SoundBuffer& sound, double pitch) {
    const std::size_t frames = sound.Frames();
    if (pitch == 1.0 || pitch < 0.01 || frames == 0) return sound;
    SoundBuffer out;
    out.sampleRate = sound.sampleRate;
    out.channels = sound.channels;
    const auto channels = static_cast<std::size_t>(sound.channels);
    // Rounding up keeps the tail: 5 frames at pitch 2 give 3 output frames, read from positions 0,
    // 2 and 4.
    const auto length = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) / pitch));
    out.samples.resize(length * channels);
    for (std::size_t i = 0; i < length; ++i) {
        const double at = static_cast<double>(i) * pitch;
        // Both neighbours are capped at the last frame. At pitch 0.5, 2 frames become 4, and the
        // last one reads position 1.5: a and b are both frame 1, so the final sample is held.
        const auto a = std::min(static_cast<std::size_t>(at), frames - 1), b = std::min(a + 1, frames - 1);
        const double f = at - static_cast<double>(a);
        for (std::size_t c = 0; c < channels; ++c) {
            const double v = sound.samples[a * channels + c] * (1.0 - f) + sound.samples[b * channels + c] * f;
            out.samples[i * channels + c] = static_cast<std::int16_t>(std::lround(v));
        }
    }
    return out;
}

double SoundBuffer::Seconds() const {
    if (sampleRate <= 0) return 0.0;
    return static_cast<double>(Frames()) / sampleRate;
}

std::string EncodeWav(const SoundBuffer& sound) {
    // A channel count of zero or below is written as mono, which also keeps the division by
    // channels valid.
    const auto channels = static_cast<std::uint32_t>(sound.channels > 0 ? sound.channels : 1);
    const auto rate = static_cast<std::uint32_t>(sound.sampleRate > 0 ? sound.sampleRate : 0);
    const std::uint32_t blockAlign = channels * 2;
    // A trailing partial frame would make the data chunk disagree with blockAlign.
    const std::uint32_t frames = static_cast<std::uint32_t>(sound.samples.size() / channels);
    const std::uint32_t dataBytes = frames * blockAlign;

    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size counts what follows its own field: 36 more header bytes plus the data. One
    // stereo frame has 4 data bytes, so 40 is written.
    PutLE(out, 36 + dataBytes, 4);
    out += "WAVE";
    out += "fmt ";
    PutLE(out, 16, 4);  // PCM format chunk size
    PutLE(out, 1, 2);   // PCM
    PutLE(out, channels, 2);
    PutLE(out, rate, 4);
    PutLE(out, rate * blockAlign, 4);
    PutLE(out, blockAlign, 2);
    PutLE(out, 16, 2);
    out += "data";
    PutLE(out, dataBytes, 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * channels; ++i)
        PutLE(out, static_cast<std::uint16_t>(sound.samples[i]), 2);
    return out;
}

bool WriteWav(const SoundBuffer& sound, const std::string& path, std::string* error) {
    const std::string bytes = EncodeWav(sound);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so testing the stream afterwards also catches a write that
    // failed late. A failed write can leave an incomplete file behind.
    file.close();
    if (!file) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace Platform
