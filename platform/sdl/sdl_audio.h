#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/sound_buffer.h"

struct Mix_Chunk;

namespace Platform {

// Sound through SDL2_mixer. Open returns null when there is no device (a
// server, CI), and the game keeps its silent output instead.
class SdlAudio : public AudioOutput {
public:
    static std::unique_ptr<SdlAudio> Open(std::string& error);
    ~SdlAudio() override;

    void AddClip(const std::string& name, const SoundBuffer& sound) override;
    void AddMusic(const std::string& name, SoundMaker make) override;
    bool HasClip(const std::string& name) const override { return clips_.count(name) != 0; }
    int Play(const std::string& clip, bool loop, float gain, float pitch) override;
    void Stop(int voice) override;
    void SetGain(int voice, float gain) override;
    bool IsPlaying(int voice) const override;
    void Pause(bool paused) override;

private:
    SdlAudio() = default;
    struct Clip {
        // By pitch in hundredths; 100 is the sound as made, the one copy of
        // its samples that is kept: other pitches are made from it.
        std::map<int, Mix_Chunk*> pitches;
        // Music: how to make the samples again once they are let go.
        SoundMaker make;
    };
    // A chunk of the sound's samples: in the mixer's format they are kept as
    // they are, so the sound is never held twice while it is loaded.
    Mix_Chunk* Load(SoundBuffer sound);
    void FreeChunk(Mix_Chunk* chunk);
    // The samples of a chunk in the mixer's own format, as a sound.
    static SoundBuffer SoundOf(const Mix_Chunk& chunk);
    // The clip's chunk at `pitch`, made the first time it is asked for.
    Mix_Chunk* ChunkAt(Clip& clip, float pitch);
    // Halts the channels reading the clip's chunks and frees them.
    void Free(Clip& clip);
    static bool Playing(const Clip& clip);
    std::map<std::string, Clip> clips_;
    // The samples under the chunks made in place (Mix_QuickLoad_RAW does not own them).
    std::map<Mix_Chunk*, std::vector<std::int16_t>> samplesOf_;
    // voice id per mixer channel, so a reused channel does not answer for an old voice.
    std::vector<int> channelVoice_;
    int nextVoice_ = 1;
};

}  // namespace Platform
