#pragma once

// The Tesk machine's sound effects: every sound but the music.

#include <cstdint>

#include "platform/audio/sound_buffer.h"
#include "platform/audio/synth/stereo.h"

namespace Corvala::Slot::TeskSynth {

// One-shots, finished: faded at the edges and normalised.
Platform::SoundBuffer Demo();
// Coins counted one by one, each a little higher than the last.
Platform::SoundBuffer CoinRun(int count, double spacing, double seconds, std::uint64_t seed, float peak);
Platform::SoundBuffer EarnBig();
Platform::SoundBuffer Pay();
Platform::SoundBuffer Spin();
Platform::SoundBuffer ReelStop();
Platform::SoundBuffer Click();
Platform::SoundBuffer WinSmall();
Platform::SoundBuffer WinMedium();
Platform::SoundBuffer WinBig();
Platform::SoundBuffer Lose();
Platform::SoundBuffer Bet();
Platform::SoundBuffer Impact();
Platform::SoundBuffer Beep();
Platform::SoundBuffer Bonus();
Platform::SoundBuffer WinSpecial();
Platform::SoundBuffer SpinBonus();
Platform::SoundBuffer Meow();
Platform::SoundBuffer Purchase();
Platform::SoundBuffer WindowWhoosh();
Platform::SoundBuffer BonusWin();
Platform::SoundBuffer BigWin();

// The reels running: one second that loops seamlessly, not yet normalised.
Platform::Synth::Stereo SpinLoop();

}  // namespace Corvala::Slot::TeskSynth
