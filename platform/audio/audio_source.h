#pragma once

#include <string>

#include "platform/scene/component.h"

namespace Platform {

// Plays a named clip through the runtime's audio output at the gain of its
// group in the runtime's mixer. One voice for Play (a new Play restarts it);
// PlayOneShot layers extra plays that cannot be stopped one by one.
class AudioSource : public Component {
public:
    std::string clip;
    bool loop = false;
    float volume = 1.f;
    float pitch = 1.f;
    // Mixer group: "BGM" or "SE".
    std::string group = "SE";
    bool playOnAwake = false;

    void Play();
    void Stop();
    void PlayOneShot(const std::string& otherClip, float volumeScale = 1.f, float pitchScale = 1.f);
    bool isPlaying() const;
    // Follows mixer changes for a playing loop.
    void RefreshGain();

protected:
    void Awake() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    float Gain(float scale) const;
    int voice_ = 0;
};

}  // namespace Platform
