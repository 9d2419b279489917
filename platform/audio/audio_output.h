#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/audio/sound_buffer.h"

namespace Platform {

// Where sounds go: a device (the presentation backend) or nowhere. Clips are
// registered by name once; a play returns a voice to stop or adjust later.
// Voice 0 is "not playing".
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void AddClip(const std::string& name, const SoundBuffer& sound) = 0;
    // A long clip of which one plays at a time (a skin's music): made when it
    // first plays, and let go when another one starts while it is silent, so
    // only the music in use is held.
    using SoundMaker = std::function<SoundBuffer()>;
    virtual void AddMusic(const std::string& name, SoundMaker make) = 0;
    virtual bool HasClip(const std::string& name) const = 0;
    virtual int Play(const std::string& clip, bool loop, float gain, float pitch) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // Focus lost or regained.
    virtual void Pause(bool paused) = 0;
};

// No device: every call succeeds silently, keeping track of what would play
// (tests read it).
class SilentAudio : public AudioOutput {
public:
    struct Voice {
        std::string clip;
        bool loop = false;
        float gain = 1.f;
        float pitch = 1.f;
    };
    std::map<int, Voice> voices;       // still playing: loops only; one-shots end at once
    std::map<std::string, int> plays;  // plays by clip
    bool paused = false;

    void AddClip(const std::string& name, const SoundBuffer&) override { clips_[name] = true; }
    void AddMusic(const std::string& name, SoundMaker) override { clips_[name] = true; }
    bool HasClip(const std::string& name) const override { return clips_.count(name) != 0; }
    int Play(const std::string& clip, bool loop, float gain, float pitch) override;
    void Stop(int voice) override { voices.erase(voice); }
    void SetGain(int voice, float gain) override;
    bool IsPlaying(int voice) const override { return voices.count(voice) != 0; }
    void Pause(bool p) override { paused = p; }

private:
    std::map<std::string, bool> clips_;
    int next_ = 1;
};

}  // namespace Platform
