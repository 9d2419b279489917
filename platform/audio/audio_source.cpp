/*
 * Drives one main voice through the current runtime's output, with voice_ at 0 while there is none
 * to stop. Gains are computed when a sound starts, so a later volume or mixer change reaches the
 * main voice through RefreshGain and does not reach one-shots, whose voice numbers are dropped.
 */
#include "platform/audio/audio_source.h"

#include "platform/runtime/runtime.h"

namespace Platform {

float AudioSource::Gain(float scale) const { return volume * scale * Runtime::Current().mixer.GroupGain(group); }

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    AudioOutput& out = *Runtime::Current().audio;
    if (voice_) out.Stop(voice_);
    voice_ = clip.empty() ? 0 : out.Play(clip, loop, Gain(1.f), pitch);
}

void AudioSource::Stop() {
    // OnDisable and OnDestroy call this too, so a missing runtime is tolerated; voice_ then keeps
    // its number.
    if (!voice_ || !Runtime::HasCurrent()) return;
    Runtime::Current().audio->Stop(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(const std::string& otherClip, float volumeScale, float pitchScale) {
    if (!otherClip.empty()) Runtime::Current().audio->Play(otherClip, false, Gain(volumeScale), pitch * pitchScale);
}

bool AudioSource::isPlaying() const { return voice_ && Runtime::Current().audio->IsPlaying(voice_); }

void AudioSource::RefreshGain() {
    if (voice_) Runtime::Current().audio->SetGain(voice_, Gain(1.f));
}

}  // namespace Platform
