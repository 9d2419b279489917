#pragma once

#include <memory>

namespace Platform {

class AudioMixer;
class AudioOutput;

// The output and the mixer that audio sources play through. The runtime
// holds both and installs them here for its life, so that a source asks the
// audio room and not the runtime above it. The newest alive on a thread is
// the current one, as with the runtime itself.
class AudioContext {
public:
    // `output` is held by reference: a backend may replace the device later.
    AudioContext(std::unique_ptr<AudioOutput>& output, AudioMixer& mixer);
    ~AudioContext();
    AudioContext(const AudioContext&) = delete;
    AudioContext& operator=(const AudioContext&) = delete;

    static AudioContext& Current();
    static bool HasCurrent();

    AudioOutput& output() const { return *output_; }
    AudioMixer& mixer() const { return mixer_; }

private:
    std::unique_ptr<AudioOutput>& output_;
    AudioMixer& mixer_;
    AudioContext* previous_;
};

}  // namespace Platform
