#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Platform {

// Named volume parameters in decibels (0 dB full, -80 dB and below silent),
// each the volume of a group: "VolumeMaster" for everything, "VolumeBGM"
// for music, "VolumeSE" for sound effects. A source's gain is its own volume
// times its group's and the master's.
class AudioMixer {
public:
    static constexpr float kSilentDecibels = -80.f;

    AudioMixer();

    // False for a parameter the mixer does not have.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;

    // The linear gain of a group ("BGM", "SE"; anything else counts as master only).
    float GroupGain(std::string_view group) const;

    static float DecibelsToGain(float decibels);
    static float GainToDecibels(float gain);

private:
    std::map<std::string, float, std::less<>> parameters_;
};

}  // namespace Platform
