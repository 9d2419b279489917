#pragma once

#include <array>
#include <cstddef>

#include "platform/audio/sound_buffer.h"

namespace Corvala::Slot {

// Every sound the Tesk machine plays, synthesized at start-up. A new sound
// goes here and gets its row, in the same place, in the table of
// tesk_sounds.cpp (its slot name and how it is made); an effect is made in
// tesk_effects.cpp, a tune in tesk_skin_songs.cpp on the shared LoopSong.
enum class TeskSound {
    Bgm,           // background music, loops seamlessly
    Demo,          // machine intro jingle
    EarnSmall,     // coins counting up
    EarnBig,       // a cascade of coins
    Pay,           // coins going out
    Spin,          // lever and whoosh as the reels start
    SpinLoop,      // reels running, loops seamlessly
    ReelStop,      // one reel landing
    Click,         // UI button
    WinSmall,      // short chime
    WinMedium,     // arpeggio
    WinBig,        // fanfare
    Lose,          // two soft falling notes
    Bet,           // bet step, fine repeated quickly
    Impact,        // heavy landing
    Beep,          // refusal
    Bonus,         // bonus round starts
    WinSpecial,    // free-spin or bonus symbol sparkle
    SpinBonus,     // a symbol appears on the bonus machine
    BgmOcean,      // skin music: major sevenths on steel pans over the surf, loops seamlessly
    BgmCandy,      // skin music: bouncy bells and pizzicato, loops seamlessly
    BgmCosmic,     // skin music: slow pads and a shimmering arpeggio, loops seamlessly
    BgmPharaoh,    // skin music: a Hijaz melody over a drone and a hand drum, loops seamlessly
    Meow,          // the shop's mascot cat
    Purchase,      // an item bought: the cash register rings
    WindowWhoosh,  // a window drops in
    BonusWin,      // the bonus round pays out its total
    BigWin,        // a win of many stakes: a drum roll under rising brass and a rain of coins
    Count
};

inline constexpr std::size_t kTeskSoundCount = static_cast<std::size_t>(TeskSound::Count);

// Every sound, in the order above.
inline constexpr std::array<TeskSound, kTeskSoundCount> kAllTeskSounds = [] {
    std::array<TeskSound, kTeskSoundCount> all{};
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<TeskSound>(i);
    return all;
}();

// The machine's name for the sound's audio slot ("bgm", "audioSpin", ...).
const char* TeskSoundName(TeskSound id);

enum class TeskSoundKind {
    Effect,  // plays once
    Loop,    // loops seamlessly
    Music,   // loops seamlessly, in the mixer's music group
};
TeskSoundKind TeskSoundKindOf(TeskSound id);

// Stereo, 44.1 kHz, the same samples on every run.
Platform::SoundBuffer MakeTeskSound(TeskSound id);

}  // namespace Corvala::Slot
