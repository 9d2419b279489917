#include "themed/sounds/tesk_songs.h"

#include <cmath>

namespace Corvala::Slot::TeskSynth {

using namespace Platform::Synth;

Stereo LoopSong(const SongClock& clock, double tailSeconds, const Echo& echo,
                const std::function<void(const SongBar&)>& playBar) {
    const std::size_t loop = clock.LoopFrames();
    Stereo dry(loop + Frames(tailSeconds, kRate), kRate);
    Stereo wet(dry.FrameCount(), kRate);
    for (int b = 0; b < clock.bars; ++b) playBar({b, std::size_t(b) * clock.BarFrames(), dry, wet});
    ApplyEcho(wet, echo);
    MixAt(dry, wet, 0, 1.f);
    FoldLoop(dry, loop);
    return dry;
}

// The main music's level (its RMS at its peak of 0.5): the skins' music is
// brought to it, so switching machines does not jump in loudness.
constexpr float kMusicRms = 0.0843f;

Platform::SoundBuffer MusicLoop(Stereo bus) {
    double sum = 0;
    for (std::size_t i = 0; i < bus.FrameCount(); ++i)
        sum += double(bus.left[i]) * bus.left[i] + double(bus.right[i]) * bus.right[i];
    const double rms = std::sqrt(sum / double(2 * bus.FrameCount()));
    if (rms > 0) Scale(bus, float(kMusicRms / rms));
    return ToSoundBuffer(bus);
}

}  // namespace Corvala::Slot::TeskSynth
