#pragma once

#include <array>

#include "platform/audio/sound_buffer.h"

namespace Corvala::Slot {

// Every sound the Tesk machine plays, synthesized at start-up.
enum class TeskSound {
    Bgm,         // background music, loops seamlessly
    Demo,        // machine intro jingle
    EarnSmall,   // coins counting up
    EarnBig,     // a cascade of coins
    Pay,         // coins going out
    Spin,        // lever and whoosh as the reels start
    SpinLoop,    // reels running, loops seamlessly
    ReelStop,    // one reel landing
    Click,       // UI button
    WinSmall,    // short chime
    WinMedium,   // arpeggio
    WinBig,      // fanfare
    Lose,        // two soft falling notes
    Bet,         // bet step, fine repeated quickly
    Impact,      // heavy landing
    Beep,        // refusal
    Bonus,       // bonus round starts
    WinSpecial,  // free-spin or bonus symbol sparkle
    SpinBonus,   // a symbol appears on the bonus machine
};

inline constexpr std::array<TeskSound, 19> kAllTeskSounds = {
    TeskSound::Bgm,       TeskSound::Demo,     TeskSound::EarnSmall,  TeskSound::EarnBig,   TeskSound::Pay,
    TeskSound::Spin,      TeskSound::SpinLoop, TeskSound::ReelStop,   TeskSound::Click,     TeskSound::WinSmall,
    TeskSound::WinMedium, TeskSound::WinBig,   TeskSound::Lose,       TeskSound::Bet,       TeskSound::Impact,
    TeskSound::Beep,      TeskSound::Bonus,    TeskSound::WinSpecial, TeskSound::SpinBonus,
};

// The machine's name for the sound's audio slot ("bgm", "audioSpin", ...).
const char* TeskSoundName(TeskSound id);

// Stereo, 44.1 kHz, the same samples on every run.
Platform::SoundBuffer MakeTeskSound(TeskSound id);

}  // namespace Corvala::Slot
