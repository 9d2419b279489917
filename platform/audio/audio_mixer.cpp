/*
 * Keeps group volumes in decibels and turns them into linear gains. The constructor fixes the set
 * of parameter names, since SetFloat changes existing entries and adds none. GroupGain multiplies
 * the master's gain by the group's own, so silence in either one silences the result.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

AudioMixer::AudioMixer() {
    for (const char* name : {"VolumeMaster", "VolumeBGM", "VolumeSE"}) parameters_[name] = 0.f;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    // NaN is handled first because clamp would let it through, and it would then spread into the
    // gains.
    it->second = std::isnan(decibels) ? kSilentDecibels : std::clamp(decibels, kSilentDecibels, 20.f);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    decibels = it->second;
    return true;
}

float AudioMixer::GroupGain(std::string_view group) const {
    float master = 0.f, own = 0.f;
    GetFloat("VolumeMaster", master);
    float gain = DecibelsToGain(master);
    if (group == "BGM" && GetFloat("VolumeBGM", own)) gain *= DecibelsToGain(own);
    if (group == "SE" && GetFloat("VolumeSE", own)) gain *= DecibelsToGain(own);
    return gain;
}

float AudioMixer::DecibelsToGain(float decibels) {
    if (decibels <= kSilentDecibels) return 0.f;
    // Amplitude scale: -20 dB gives 0.1 and -6 dB about 0.5.
    return std::pow(10.f, decibels / 20.f);
}

float AudioMixer::GainToDecibels(float gain) {
    if (gain <= 0.f) return kSilentDecibels;
    return std::max(kSilentDecibels, 20.f * std::log10(gain));
}

}  // namespace Platform
