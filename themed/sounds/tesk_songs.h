#pragma once

// The Tesk machine's music and the loop every tune is built on: whole bars of
// whole-frame sixteenths, with the last bar's tails and echoes folded over the
// first, so each loops seamlessly.

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/audio/sound_buffer.h"
#include "platform/audio/synth/echo.h"
#include "platform/audio/synth/stereo.h"
#include "themed/sounds/tesk_instruments.h"

namespace Corvala::Slot::TeskSynth {

// Frames in a sixteenth at `bpm`; a tempo it does not divide fails to compile.
consteval std::size_t Sixteenth(int bpm) {
    if (kRate * 15 % bpm != 0) throw "a sixteenth must be a whole number of frames";
    return std::size_t(kRate * 15 / bpm);
}

struct Note {
    int step;  // sixteenths into the bar
    int length;
    int midi;
};
using Bar = std::vector<Note>;

struct Chord {
    int root;  // bass note
    int notes[3];
};

struct SeventhChord {
    int root;  // bass note
    int notes[4];
};

// Where a tune's bars and sixteenths fall, in frames.
struct SongClock {
    std::size_t step;  // frames in a sixteenth: Sixteenth(bpm)
    int bars;

    constexpr std::size_t BarFrames() const { return 16 * step; }
    constexpr std::size_t LoopFrames() const { return std::size_t(bars) * BarFrames(); }
    constexpr float BarSeconds() const { return float(BarFrames()) / kRate; }
    // The length of `sixteenths`, for an echo that keeps time.
    constexpr double Seconds(int sixteenths) const { return double(std::size_t(sixteenths) * step) / kRate; }
};

// One bar of a tune: where it starts, and the two buses it plays on. `wet`
// goes through the tune's echo; `dry` does not.
struct SongBar {
    int index;
    std::size_t start;
    Stereo& dry;
    Stereo& wet;
};

// Plays every bar in order on a bus with `tailSeconds` of room after the
// loop, puts the wet bus through `echo` and onto the dry one, and folds what
// rings on past the loop over its start. A drone or surf that runs through
// the seam is added to the result.
Stereo LoopSong(const SongClock& clock, double tailSeconds, const Platform::Synth::Echo& echo,
                const std::function<void(const SongBar&)>& playBar);

// The main music, before its level is set.
Stereo Bgm();
// The skins' music.
Stereo BgmOcean();
Stereo BgmCandy();
Stereo BgmCosmic();
Stereo BgmPharaoh();

// A skin's music at the main music's loudness, so switching machines does not
// jump in level.
Platform::SoundBuffer MusicLoop(Stereo bus);

}  // namespace Corvala::Slot::TeskSynth
