/*
 * Counts plays by clip and hands out increasing voice numbers, storing just the looped ones, so
 * SetGain on a one-shot's voice does nothing.
 */
#include "platform/audio/audio_output.h"

namespace Platform {

int SilentAudio::Play(const std::string& clip, bool loop, float gain, float pitch) {
    ++plays[clip];
    const int voice = next_++;
    if (loop) voices[voice] = {clip, loop, gain, pitch};
    return voice;
}

void SilentAudio::SetGain(int voice, float gain) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.gain = gain;
}

}  // namespace Platform
