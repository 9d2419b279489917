/*
 * Turns a source's settings into calls on the current AudioContext, with voice_ holding the one
 * stoppable voice, or 0 for none.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_context.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"

namespace Platform {

float AudioSource::Gain(float scale) const { return volume * scale * AudioContext::Current().mixer().GroupGain(group); }

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    AudioOutput& out = AudioContext::Current().output();
    // Must come before voice_ is overwritten, or a playing loop could no longer be stopped.
    if (voice_) out.Stop(voice_);
    voice_ = clip.empty() ? 0 : out.Play(clip, loop, Gain(1.f), pitch);
}

void AudioSource::Stop() {
    // OnDisable and OnDestroy also land here, so a missing context is tolerated.
    if (!voice_ || !AudioContext::HasCurrent()) return;
    AudioContext::Current().output().Stop(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(const std::string& otherClip, float volumeScale, float pitchScale) {
    // The returned voice is dropped, so Stop and RefreshGain do not reach this play.
    if (!otherClip.empty())
        AudioContext::Current().output().Play(otherClip, false, Gain(volumeScale), pitch * pitchScale);
}

bool AudioSource::isPlaying() const { return voice_ && AudioContext::Current().output().IsPlaying(voice_); }

void AudioSource::RefreshGain() {
    if (voice_) AudioContext::Current().output().SetGain(voice_, Gain(1.f));
}

}  // namespace Platform
