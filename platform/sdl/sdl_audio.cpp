#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace Platform {

namespace {

// Also the size of channelVoice_ and the bound of the loops over it. With all 32 channels busy,
// Play returns 0.
constexpr int kChannels = 32;

#if defined(__linux__)
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card ALSA prints lines of its own before SDL reports the
// failure, which the game turns into its one-line notice. ALSA is looked up
// at run time, as SDL does, so the game needs no ALSA to build or run; the
// library stays loaded, so SDL's use of it finds the handler in place.
void SilenceAlsa() {
#if defined(__linux__)
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // Static, so the library is looked up once however often audio is opened.
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    if (auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(IgnoreAlsaError);
#endif
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    // 16-bit stereo at 44.1 kHz; a buffer of 1024 sample frames adds about 23 ms of delay. On
    // failure no object exists yet to shut the subsystem down, so it is done here.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    Mix_AllocateChannels(kChannels);
    audio->channelVoice_.assign(kChannels, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_)
        for (auto& [pitch, chunk] : clip.pitches) FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Load(SoundBuffer sound) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) != 0 && rate == sound.sampleRate && channels == sound.channels &&
        format == AUDIO_S16SYS && !sound.samples.empty()) {
        std::vector<std::int16_t> samples = std::move(sound.samples);
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                                             static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
        if (chunk) samplesOf_.emplace(chunk, std::move(samples));
        return chunk;
    }
    // Another format: the mixer converts a WAV file's samples into a copy of its own.
    const std::string wav = EncodeWav(sound);
    sound.samples = {};
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}

void SdlAudio::FreeChunk(Mix_Chunk* chunk) {
    Mix_FreeChunk(chunk);
    samplesOf_.erase(chunk);
}

SoundBuffer SdlAudio::SoundOf(const Mix_Chunk& chunk) {
    // Opened for 16-bit samples, which the mixer does not change; rate and channels it may.
    SoundBuffer sound;
    Uint16 format = 0;
    Mix_QuerySpec(&sound.sampleRate, &format, &sound.channels);
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk.abuf);
    sound.samples.assign(samples, samples + chunk.alen / sizeof(std::int16_t));
    return sound;
}

void SdlAudio::Free(Clip& clip) {
    for (auto& [pitch, chunk] : clip.pitches) {
        // A channel may still be reading the bytes.
        for (int c = 0; c < kChannels; ++c)
            if (Mix_GetChunk(c) == chunk) Mix_HaltChannel(c);
        FreeChunk(chunk);
    }
    clip.pitches.clear();
}

bool SdlAudio::Playing(const Clip& clip) {
    for (const auto& [pitch, chunk] : clip.pitches)
        for (int c = 0; c < kChannels; ++c)
            if (Mix_Playing(c) && Mix_GetChunk(c) == chunk) return true;
    return false;
}

void SdlAudio::AddClip(const std::string& name, const SoundBuffer& sound) {
    Mix_Chunk* chunk = Load(sound);
    if (!chunk) return;
    if (auto it = clips_.find(name); it != clips_.end()) Free(it->second);
    Clip clip;
    clip.pitches.emplace(100, chunk);
    clips_[name] = std::move(clip);
}

void SdlAudio::AddMusic(const std::string& name, SoundMaker make) {
    if (auto it = clips_.find(name); it != clips_.end()) Free(it->second);
    Clip clip;
    clip.make = std::move(make);
    clips_[name] = std::move(clip);
}

Mix_Chunk* SdlAudio::ChunkAt(Clip& clip, float pitch) {
    // Hundredths, between two octaves down and two up: few enough to keep.
    const int key = static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.f) * 100.f));
    if (auto it = clip.pitches.find(key); it != clip.pitches.end()) return it->second;
    if (clip.pitches.empty()) {
        if (!clip.make) return nullptr;
        Mix_Chunk* made = Load(clip.make());
        if (!made) return nullptr;
        clip.pitches.emplace(100, made);
        if (key == 100) return made;
    }
    Mix_Chunk* made = Load(Repitched(SoundOf(*clip.pitches.at(100)), key / 100.0));
    if (made) clip.pitches.emplace(key, made);
    return made;
}

int SdlAudio::Play(const std::string& clip, bool loop, float gain, float pitch) {
    auto it = clips_.find(clip);
    if (it == clips_.end() || gain <= 0.f) return 0;
    if (it->second.make)
        // Other music that is silent goes, so a session holds the one it hears.
        for (auto& [name, other] : clips_)
            if (other.make && &other != &it->second && !Playing(other)) Free(other);
    Mix_Chunk* chunk = ChunkAt(it->second, pitch);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
    const int voice = nextVoice_++;
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void SdlAudio::Stop(int voice) {
    for (int c = 0; c < kChannels; ++c)
        if (channelVoice_[static_cast<std::size_t>(c)] == voice) {
            Mix_HaltChannel(c);
            channelVoice_[static_cast<std::size_t>(c)] = 0;
        }
}

void SdlAudio::SetGain(int voice, float gain) {
    for (int c = 0; c < kChannels; ++c)
        if (channelVoice_[static_cast<std::size_t>(c)] == voice)
            Mix_Volume(c, static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

// A finished sound keeps its table entry until the channel is reused, so the mixer has the final
// say. A paused voice still counts as playing.
bool SdlAudio::IsPlaying(int voice) const {
    for (int c = 0; c < kChannels; ++c)
        if (channelVoice_[static_cast<std::size_t>(c)] == voice) return Mix_Playing(c) != 0;
    return false;
}

// Channel -1 addresses all channels; the voice table is untouched, so voice numbers stay usable
// after resuming.
void SdlAudio::Pause(bool paused) {
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace Platform
