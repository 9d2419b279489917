/*
 * Renders four alternative background loops, one function for each. They share a plan: tables of
 * notes by bar, voices cached by pitch, and a callback through which LoopSong mixes a bar at a
 * time, with some parts on a dry bus and others on one that feeds the echo. Two of the songs then
 * lay a continuous sound, surf or a drone, over the finished music; it is built at exactly the
 * loop's length, so it can only be added once LoopSong has returned.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "themed/sounds/tesk_instruments.h"
#include "themed/sounds/tesk_songs.h"

namespace Corvala::Slot::TeskSynth {

using namespace Platform::Synth;

// Ocean: 90 BPM, 12 bars in D. Steel pans arpeggiate major sevenths through a
// slow echo, a marimba sings above, a sine bass moves in half notes and the
// surf swells underneath.
Stereo BgmOcean() {
    // A sixteenth is 15 / 90 of a second, or 7350 samples, so a bar lasts 2.67 s and the loop 32
    // s.
    constexpr SongClock clock{Sixteenth(90), 12};
    constexpr std::size_t step = clock.step;
    constexpr int bars = clock.bars;
    // The bass root, then four notes from low to high. The arpeggio picks them by index, so their
    // order shapes the tune.
    constexpr SeventhChord kDmaj7{38, {62, 66, 69, 73}}, kGmaj7{43, {62, 66, 67, 71}}, kBm7{47, {62, 66, 69, 71}},
        kEm7{40, {62, 64, 67, 71}}, kA6{45, {61, 64, 66, 69}}, kAsus{45, {62, 64, 69, 71}};
    const SeventhChord chords[bars] = {kDmaj7, kGmaj7, kDmaj7, kGmaj7, kBm7, kEm7,
                                       kGmaj7, kA6,    kDmaj7, kGmaj7, kEm7, kAsus};
    // One entry for each bar. The callback indexes this vector by bar without a check, so a
    // shorter table would be read past its end.
    const std::vector<Bar> melody = {
        {{0, 4, 78}, {4, 4, 81}, {8, 8, 85}},
        {{0, 4, 83}, {4, 4, 81}, {8, 8, 78}},
        {{0, 4, 76}, {4, 4, 78}, {8, 4, 81}, {12, 4, 85}},
        {{0, 8, 86}, {8, 4, 83}, {12, 4, 78}},
        {{0, 6, 81}, {6, 2, 78}, {8, 8, 74}},
        {{0, 4, 79}, {4, 4, 83}, {8, 8, 86}},
        {{0, 6, 86}, {6, 2, 83}, {8, 8, 78}},
        {{0, 4, 76}, {4, 4, 78}, {8, 8, 73}},
        {{0, 4, 85}, {4, 4, 81}, {8, 8, 78}},
        {{0, 4, 83}, {4, 4, 86}, {8, 8, 90}},
        {{0, 6, 88}, {6, 2, 86}, {8, 8, 83}},
        {{0, 4, 81}, {4, 4, 79}, {8, 8, 76}},
    };
    VoiceCache pan, marimba, bass, pads;
    const float barSeconds = clock.BarSeconds();
    const int arpeggio[8] = {0, 1, 2, 3, 4, 3, 2, 1};  // 4 is the root an octave up
    const Echo echo{clock.Seconds(3), 0.4f, 0.3f, true, 3000.0};
    Stereo music = LoopSong(clock, 4.0, echo, [&](const SongBar& bar) {
        Stereo &bus = bar.dry, &pans = bar.wet;
        const int b = bar.index;
        const std::size_t start = bar.start;
        const SeventhChord& chord = chords[b];
        for (int i = 0; i < 8; ++i) {
            // Entry 4 takes the lowest voiced note up an octave, which need not be chord.root:
            // kGmaj7 has 43 as its root, but its 62 becomes 74.
            const int note = arpeggio[i] == 4 ? chord.notes[0] + 12 : chord.notes[arpeggio[i]];
            // Two pans a hair apart, one each side: the slow beat between them is the water.
            const float gain = i % 2 ? 0.17f : 0.22f;
            // The key's second number is not a length here; it tells the true pan, 0, from the
            // sharpened one, 1. At note 62 the pair is 293.7 and 294.8 Hz, about 1.2 Hz apart, and
            // the gap widens as the notes rise.
            MixAt(pans, pan.Get(note, 0, [&] { return SteelPan(MidiHz(note)); }), start + 2 * i * step, gain, -0.5f);
            MixAt(pans, pan.Get(note, 1, [&] { return SteelPan(MidiHz(note) * 1.004); }), start + 2 * i * step, gain,
                  0.5f);
        }
        // The roll repeats the note on each later eighth, softer as it goes: an 8-step note gets
        // extra strokes at 0.06, 0.03 and 0.02, while a 2-step note gets none.
        for (const Note& n : melody[std::size_t(b)]) {
            MixAt(bus, marimba.Get(n.midi, 0, [&] { return Marimba(MidiHz(n.midi)); }), start + n.step * step, 0.36f,
                  0.15f);
            // Long notes get the marimba's soft roll.
            for (int s = 2; s < n.length; s += 2)
                MixAt(bus, marimba.Get(n.midi, 0, [&] { return Marimba(MidiHz(n.midi)); }), start + (n.step + s) * step,
                      0.12f / float(s), 0.15f);
        }
        // The root fills the first half and the fifth above it the second. Each is held 1.2 s of
        // its 1.33 s half, and the 0.25 s release covers the gap.
        for (int half = 0; half < 2; ++half) {
            const int note = chord.root + (half ? 7 : 0);
            MixAt(bus, bass.Get(note, 0, [&] { return SineBass(note, barSeconds * 0.45f, 0.04f); }),
                  start + half * 8 * step, 0.25f);
        }
        // The chord an octave down, its four notes spread evenly from -0.6 to 0.6. Pads last a bar
        // and swell for 0.4 s, the same time the previous chord takes to fade.
        for (int i = 0; i < 4; ++i) {
            const int note = chord.notes[i] - 12;
            MixAt(bus, pads.Get(note, 0, [&] { return WarmPad(note, barSeconds, 500.0, 800.0, 0.4f); }), start, 0.035f,
                  -0.6f + 0.4f * i);
        }
    });

    const std::size_t loop = clock.LoopFrames();
    // The surf: noise darkened twice over the loop, rising and falling six times.
    for (int side = 0; side < 2; ++side) {
        std::vector<float> surf(loop);
        // A seed of its own for each side keeps the two surfs unrelated; the same noise on both
        // would gather in the middle.
        Noise hiss(300 + side);
        for (float& v : surf) v = hiss.Next();
        LoopLowPass(surf, 700.0);
        LoopLowPass(surf, 700.0);
        // The gain moves between 0.2 and 1, so the surf never falls silent. Six swells make one
        // swell loop / 6 long, so the right side's shift of loop / 12 is half a swell: at i = 0
        // the left is at 0.2 and the right at 1, and the wave rolls from side to side.
        for (std::size_t i = 0; i < loop; ++i) surf[i] *= 0.2f + 0.8f * LoopSwell(i + (side ? loop / 12 : 0), loop, 6);
        MixAt(music, surf, 0, 0.16f, side ? 0.7f : -0.7f);
    }
    return music;
}

// Candy: 126 BPM, 16 bars in G. A glockenspiel skips over pizzicato strings
// on the off-beats, a bass that bounces between octaves, claps and a shaker.
Stereo BgmCandy() {
    // A sixteenth is 15 / 126 of a second, or 5250 samples, and a bar lasts about 1.9 s.
    constexpr SongClock clock{Sixteenth(126), 16};
    constexpr std::size_t step = clock.step;
    constexpr int bars = clock.bars;
    constexpr Chord kG{43, {67, 71, 74}}, kEm{40, {67, 71, 76}}, kC{36, {67, 72, 76}}, kD{38, {66, 69, 74}},
        kBm{47, {66, 71, 74}}, kD7{38, {66, 72, 74}};
    // Must match the melody below bar for bar. The closing kD7 pulls back to the kG at the top.
    const Chord chords[bars] = {kG, kEm, kC, kD, kG, kEm, kC, kD, kC, kD, kBm, kEm, kC, kD, kG, kD7};
    const Bar g = {{0, 2, 79}, {2, 2, 83}, {4, 2, 86}, {6, 2, 83}, {8, 4, 91}, {12, 2, 88}, {14, 2, 86}};
    const Bar em = {{0, 2, 88}, {2, 2, 86}, {4, 2, 83}, {6, 2, 86}, {8, 6, 88}, {14, 2, 83}};
    const Bar c = {{0, 2, 84}, {2, 2, 88}, {4, 2, 91}, {6, 2, 88}, {8, 2, 84}, {10, 2, 88}, {12, 4, 91}};
    const Bar d1 = {{0, 3, 90}, {3, 1, 88}, {4, 2, 86}, {6, 2, 81}, {8, 4, 86}, {12, 2, 88}, {14, 2, 90}};
    const Bar d2 = {{0, 2, 86}, {2, 2, 88}, {4, 2, 90}, {6, 2, 93}, {8, 4, 90}, {12, 4, 86}};
    const std::vector<Bar> melody = {
        g,
        em,
        c,
        d1,
        g,
        em,
        c,
        d2,
        {{0, 4, 88}, {4, 2, 84}, {6, 2, 88}, {8, 4, 91}, {12, 4, 88}},
        {{0, 4, 90}, {4, 2, 86}, {6, 2, 90}, {8, 4, 93}, {12, 4, 90}},
        {{0, 2, 86}, {2, 2, 90}, {4, 2, 95}, {6, 2, 90}, {8, 4, 86}, {12, 4, 83}},
        {{0, 2, 88}, {2, 2, 91}, {4, 4, 95}, {8, 2, 91}, {10, 2, 88}, {12, 4, 83}},
        {{0, 2, 84}, {2, 2, 88}, {4, 2, 91}, {6, 2, 96}, {8, 4, 91}, {12, 4, 88}},
        {{0, 2, 86}, {2, 2, 90}, {4, 2, 93}, {6, 2, 98}, {8, 4, 93}, {12, 4, 90}},
        {{0, 4, 91}, {4, 4, 86}, {8, 4, 83}, {12, 4, 79}},
        {{0, 2, 81}, {2, 2, 84}, {4, 2, 86}, {6, 2, 90}, {8, 2, 93}, {10, 2, 90}, {12, 2, 86}, {14, 2, 84}},
    };

    const auto kick = Kick(150.0, 50.0, 0.2f);
    // Three bursts start 0, 9 and 18 ms in. The first two die within about 12 ms and the last has
    // a tail of 100 ms, so they blend into one clap; the bounds check cuts anything past the 0.2 s
    // buffer.
    std::vector<float> clap(Frames(0.2, kRate), 0.f);
    for (int i = 0; i < 3; ++i) {
        // A clap is a few hands a moment apart.
        const auto hit = Render(
            NoiseHit{std::uint64_t(310 + i), 0.003f, {0.0005f, i == 2 ? 0.1f : 0.012f, 0.f, 0.01f}, 5000.0, 0.0, 900.0},
            kRate);
        const std::size_t at = Frames(0.009 * i, kRate);
        for (std::size_t k = 0; k < hit.size() && at + k < clap.size(); ++k) clap[at + k] += hit[k];
    }
    const auto shaker = Render(NoiseHit{320, 0.01f, {0.004f, 0.03f, 0.f, 0.015f}, 0.0, 0.0, 6000.0}, kRate);
    const auto block = Strike(1250.0, {{1.0, 1.f, 0.05f}, {2.7, 0.3f, 0.03f}}, 0.0005f, kRate);

    // The off-beat chords and the line under the bells share pizz. That works because both ask for
    // Pluck with a decay of 0.16; giving one of them another decay would need a separate cache, or
    // whichever note came first would serve both.
    VoiceCache bellVoices, pizz, bass, organ;
    const float barSeconds = clock.BarSeconds();
    const Echo echo{clock.Seconds(2), 0.2f, 0.2f, true, 6000.0};
    return LoopSong(clock, 3.0, echo, [&](const SongBar& bar) {
        Stereo &bus = bar.dry, &bells = bar.wet;
        const int b = bar.index;
        const std::size_t start = bar.start;
        const Chord& chord = chords[b];
        const int r = chord.root;
        // The steps fall in groups of 3, 3 and 2, twice a bar. On kG the notes are 43, 55, 43, 50,
        // 62, 55. The length stays 0 because a pluck rings by its decay and is not held.
        const Note bounce[] = {{0, 0, r}, {3, 0, r + 12}, {6, 0, r}, {8, 0, r + 7}, {11, 0, r + 19}, {14, 0, r + 12}};
        for (const Note& n : bounce)
            MixAt(bus, bass.Get(n.midi, 0, [&] { return Pluck(MidiHz(n.midi), 0.35f); }), start + n.step * step, 0.2f);
        for (int s : {2, 6, 10, 14})
            for (int i = 0; i < 3; ++i) {
                const int note = chord.notes[i];
                MixAt(bus, pizz.Get(note, 0, [&] { return Pluck(MidiHz(note), 0.16f); }), start + s * step, 0.1f,
                      -0.35f + 0.35f * i);
            }
        // A toy organ holds the chord softly under the plucks.
        for (int i = 0; i < 3; ++i) {
            // An octave below the plucks, so the held chord stays out of their way. Pad's 0.4 s
            // release runs into the next bar and hides the change.
            const int note = chord.notes[i] - 12;
            MixAt(bus, organ.Get(note, 0, [&] { return Pad(note, barSeconds); }), start, 0.1f, -0.4f + 0.4f * i);
        }
        for (const Note& n : melody[std::size_t(b)]) {
            const std::size_t at = start + n.step * step;
            MixAt(bells, bellVoices.Get(n.midi, 0, [&] { return Glock(MidiHz(n.midi), 0.45f); }), at, 0.24f, 0.2f);
            // Pizzicato an octave down gives the bells a body.
            MixAt(bus, pizz.Get(n.midi - 12, 0, [&] { return Pluck(MidiHz(n.midi - 12), 0.16f); }), at, 0.12f, -0.1f);
        }
        // Kick on one and three, clap on two and four.
        MixAt(bus, kick, start, 0.22f);
        MixAt(bus, kick, start + 8 * step, 0.19f);
        MixAt(bus, clap, start + 4 * step, 0.2f, 0.05f);
        MixAt(bus, clap, start + 12 * step, 0.2f, 0.05f);
        // The sixteenths between the eighths are the louder ones, which gives the shaker its swing
        // back and forth.
        for (int s = 0; s < 16; ++s) MixAt(bus, shaker, start + s * step, s % 2 ? 0.1f : 0.05f, 0.45f);
        // Bars with an odd index end in two block taps, the second softer, to mark the end of each
        // two-bar phrase.
        if (b % 2) {
            MixAt(bus, block, start + 14 * step, 0.12f, -0.5f);
            MixAt(bus, block, start + 15 * step, 0.09f, -0.5f);
        }
    });
}

// Cosmic: 75 BPM, 8 bars in A minor. Slow detuned pads open and close, a
// bell arpeggio drifts through a long ping-pong echo, a glassy choir of high
// sines shimmers over a sub bass.
Stereo BgmCosmic() {
    // A sixteenth is 15 / 75 of a second, or 8820 samples, so a bar lasts 3.2 s.
    constexpr SongClock clock{Sixteenth(75), 8};
    constexpr std::size_t step = clock.step;
    constexpr int bars = clock.bars;
    constexpr SeventhChord kAm9{33, {60, 64, 67, 71}}, kFmaj7{29, {57, 60, 64, 65}}, kCmaj7{36, {55, 59, 60, 64}},
        kG6{31, {55, 59, 62, 64}}, kDm9{38, {57, 60, 64, 65}}, kEm7{40, {55, 59, 62, 64}}, kEsus{40, {57, 59, 64, 66}};
    const SeventhChord chords[bars] = {kAm9, kFmaj7, kCmaj7, kG6, kDm9, kFmaj7, kEm7, kEsus};
    const float barSeconds = clock.BarSeconds();
    VoiceCache pads, bells, glass, sub;
    // Lives outside the callback so that the draws carry on from bar to bar; made inside, it would
    // restart from the same seed and drop the same stars in each bar. Adding or removing a draw
    // moves the stars that follow.
    Noise pick(330);
    const int arpeggio[8] = {0, 2, 1, 3, 4, 3, 1, 2};  // 4 is the lowest note two octaves up
    // Six sixteenths are 1.2 s, the time of three arpeggio notes, so the repeats land on later
    // notes of the pattern.
    const Echo echo{clock.Seconds(6), 0.5f, 0.4f, true, 4000.0};
    return LoopSong(clock, 10.0, echo, [&](const SongBar& bar) {
        Stereo &bus = bar.dry, &space = bar.wet;
        const int b = bar.index;
        const std::size_t start = bar.start;
        const SeventhChord& chord = chords[b];
        for (int i = 0; i < 4; ++i) {
            const int note = chord.notes[i];
            // The one-second attack is also the release, so neighbouring chords cross over for the
            // first second of a bar.
            MixAt(bus, pads.Get(note, 0, [&] { return WarmPad(note, barSeconds, 350.0, 1600.0, 1.0f); }), start, 0.07f,
                  -0.6f + 0.4f * i);
        }
        MixAt(bus, sub.Get(chord.root, 0, [&] { return SineBass(chord.root, barSeconds * 0.95f, 0.3f); }), start,
              0.14f);
        for (int i = 0; i < 8; ++i) {
            // On kAm9 the arpeggio plays 72, 79, 76, 83, 84, 83, 76, 79.
            const int note = arpeggio[i] == 4 ? chord.notes[0] + 24 : chord.notes[arpeggio[i]] + 12;
            MixAt(space, bells.Get(note, 0, [&] { return Vibes(MidiHz(note), 1.6f); }), start + 2 * i * step,
                  i % 2 ? 0.12f : 0.16f, i % 2 ? 0.4f : -0.4f);
        }
        // Glass: the top two notes two octaves up, swelling in and trembling.
        for (int i = 2; i < 4; ++i) {
            const int note = chord.notes[i] + 24;
            const auto& voice = glass.Get(note, 0, [&] {
                Tone tone;
                tone.hz = MidiHz(note);
                // Held for 2.56 s after a start 0.4 s into the bar, with a one-second release, so
                // the glass still fades under the next chord.
                tone.held = barSeconds * 0.8f;
                tone.envelope = {1.2f, 0.5f, 0.7f, 1.0f};
                tone.vibratoHz = 5.5 + i;
                tone.vibratoDepth = 0.003;
                return Render(tone, kRate);
            });
            MixAt(space, voice, start + step * 2, 0.03f, i == 2 ? -0.7f : 0.7f);
        }
        // A few stars that fall where they will.
        for (int i = 0; i < 3; ++i) {
            // The cast rounds down to an index from 0 to 3, which needs NextUnit to stay below 1.
            // The start is rounded down the same way, so a star lands on a sixteenth from 0 to 14
            // and stays in time.
            const int note = chord.notes[std::size_t(pick.NextUnit() * 4)] + 36;
            MixAt(space, Glock(MidiHz(note), 0.5f), start + std::size_t(pick.NextUnit() * 15) * step, 0.05f,
                  float(pick.NextUnit() * 1.6 - 0.8));
        }
    });
}

// Pharaoh: 105 BPM, 12 bars, D Hijaz (D Eb F# G A Bb C). An oud plays over a
// drone of D and A, a doumbek keeps the maqsum rhythm, riq jingles ring on
// the backbeat, and a ney takes the last phrase an octave up.
Stereo BgmPharaoh() {
    // A sixteenth is 15 / 105 of a second, or 6300 samples; the twelve bars last about 27.4 s.
    constexpr SongClock clock{Sixteenth(105), 12};
    constexpr std::size_t step = clock.step;
    // The oud has the first eight bars and the ney the last four. The callback reads both tables
    // in each bar, so the empty entries must stay to keep the bar numbers lined up.
    const std::vector<Bar> oud = {
        {{0, 2, 62}, {2, 2, 63}, {4, 4, 66}, {8, 2, 67}, {10, 2, 66}, {12, 4, 63}},
        {{0, 2, 66}, {2, 2, 67}, {4, 4, 69}, {8, 2, 70}, {10, 2, 69}, {12, 2, 67}, {14, 2, 66}},
        {{0, 4, 67}, {4, 2, 66}, {6, 2, 63}, {8, 4, 66}, {12, 2, 63}, {14, 2, 60}},
        {{0, 6, 62}, {6, 2, 63}, {8, 2, 66}, {10, 2, 63}, {12, 4, 62}},
        {{0, 1, 62}, {1, 1, 63}, {2, 2, 62}, {4, 4, 66}, {8, 2, 67}, {10, 2, 66}, {12, 4, 63}},
        {{0, 2, 69}, {2, 2, 70}, {4, 4, 72}, {8, 2, 70}, {10, 2, 69}, {12, 4, 67}},
        {{0, 2, 66}, {2, 2, 67}, {4, 2, 69}, {6, 2, 67}, {8, 4, 66}, {12, 4, 63}},
        {{0, 8, 62}, {8, 4, 66}, {12, 4, 69}},
        {},
        {},
        {},
        {},
    };
    const std::vector<Bar> ney = {
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {{0, 8, 74}, {8, 4, 75}, {12, 4, 74}},
        {{0, 4, 72}, {4, 4, 70}, {8, 8, 69}},
        {{0, 4, 70}, {4, 4, 69}, {8, 4, 67}, {12, 4, 66}},
        {{0, 4, 63}, {4, 4, 66}, {8, 8, 62}},
    };

    std::vector<float> dum;
    {
        Tone body;
        body.hz = 120.0;
        body.toHz = 72.0;
        body.glideSeconds = 0.06;
        body.held = 0.22f;
        body.envelope = {0.001f, 0.25f, 0.f, 0.02f};
        dum = Render(body, kRate);
        const auto slap = Render(NoiseHit{340, 0.004f, {0.0005f, 0.03f, 0.f, 0.01f}, 900.0, 0.0, 0.0}, kRate);
        // The slap just colours the start of the drum; anything past the drum's end is left off.
        for (std::size_t i = 0; i < slap.size() && i < dum.size(); ++i) dum[i] += 0.5f * slap[i];
    }
    // The rim: a crack of bright noise and a short ring of the head.
    auto rim = [](std::uint64_t seed) {
        auto hit = Render(NoiseHit{seed, 0.002f, {0.0003f, 0.035f, 0.f, 0.01f}, 9000.0, 0.0, 2500.0}, kRate);
        const auto ring = Strike(780.0, {{1.0, 1.f, 0.06f}, {1.59, 0.5f, 0.04f}, {2.14, 0.3f, 0.03f}}, 0.0005f, kRate);
        // The crack is padded to the ring's length first, so that the ring is not cut short and
        // the loop stays in bounds.
        hit.resize(std::max(hit.size(), ring.size()), 0.f);
        for (std::size_t i = 0; i < ring.size(); ++i) hit[i] += 0.35f * ring[i];
        return hit;
    };
    // Two seeds give the same stroke with different noise, so the strong and soft hits do not
    // sound like copies.
    const auto tek = rim(341), ka = rim(342);
    // The coin's uneven modes serve as jingles. At 4700 Hz the highest, 3.42 times the pitch, lies
    // near 16 kHz, still under half of kRate.
    const auto jingles = Coin(4700.0, 343, 0.12f);

    VoiceCache plucks, flutes;
    const Echo echo{clock.Seconds(3), 0.25f, 0.22f, true, 3500.0};
    Stereo music = LoopSong(clock, 3.0, echo, [&](const SongBar& bar) {
        Stereo &bus = bar.dry, &lead = bar.wet;
        const int b = bar.index;
        const std::size_t start = bar.start;
        // Maqsum: DUM tek . tek DUM . tek ., with soft ka strokes in the gaps.
        MixAt(bus, dum, start, 0.5f);
        MixAt(bus, dum, start + 8 * step, 0.45f);
        for (int s : {2, 6, 12}) MixAt(bus, tek, start + s * step, 0.26f, 0.2f);
        for (int s : {4, 10, 14}) MixAt(bus, ka, start + s * step, 0.1f, 0.25f);
        // In each fourth bar the extra strokes fill the steps around 12 and 14, making a run of
        // four sixteenths into the next phrase.
        if (b % 4 == 3)
            for (int s : {13, 15}) MixAt(bus, ka, start + s * step, 0.14f, 0.25f);
        for (int s : {4, 12}) MixAt(bus, jingles, start + s * step, 0.07f, -0.45f);

        // The tremolo restrikes the note on each sixteenth from its third step on: a 4-step note
        // gets two extra strokes, an 8-step one six, and notes of one or two steps none.
        for (const Note& n : oud[std::size_t(b)]) {
            const auto& voice = plucks.Get(n.midi, 0, [&] { return Pluck(MidiHz(n.midi), 0.5f); });
            MixAt(lead, voice, start + n.step * step, 0.3f, -0.1f);
            // Held notes are picked in tremolo, as an oud sustains.
            for (int s = 2; s < n.length; ++s) MixAt(lead, voice, start + (n.step + s) * step, 0.14f, -0.1f);
        }
        for (const Note& n : ney[std::size_t(b)]) {
            // A blown note is held, so the key needs its length too. Sounding for 90% of that
            // length parts it from the next note: four steps are 0.57 s, held for 0.51 s.
            const auto& flute = flutes.Get(n.midi, n.length, [&] {
                Tone tone;
                tone.hz = MidiHz(n.midi);
                tone.held = float(n.length * step) / kRate * 0.9f;
                tone.envelope = {0.07f, 0.1f, 0.8f, 0.1f};
                tone.vibratoHz = 5.0;
                tone.vibratoDepth = 0.006;
                auto out = Render(tone, kRate);
                // The sine is already rendered, so tone can be reused for a filtered overtone an
                // octave up. Held stays the same because the sum below reads overtone at each
                // index of out, while breath is checked for length.
                tone.wave = Wave::Triangle;
                tone.hz *= 2;
                tone.lowPassHz = 2500.0;
                const auto overtone = Render(tone, kRate);
                // The breath through the reed.
                const auto breath =
                    Render(NoiseHit{344, tone.held, {0.05f, 0.1f, 0.6f, 0.1f}, MidiHz(n.midi) * 4, 0.0, MidiHz(n.midi)},
                           kRate);
                for (std::size_t i = 0; i < out.size(); ++i)
                    out[i] += 0.15f * overtone[i] + (i < breath.size() ? 0.25f * breath[i] : 0.f);
                return out;
            });
            // The pluck below can share the oud's cache, as both use a decay of 0.5.
            MixAt(lead, flute, start + n.step * step, 0.3f, 0.1f);
            // The oud holds the ney up an octave below.
            MixAt(lead, plucks.Get(n.midi - 12, 0, [&] { return Pluck(MidiHz(n.midi - 12), 0.5f); }),
                  start + n.step * step, 0.16f, -0.2f);
        }
    });
    const std::size_t loop = clock.LoopFrames();

    // The drone runs unbroken through the seam, breathing slowly.
    const auto low = LoopTone(Wave::Saw, MidiHz(38), loop);
    // The loop holds 3017.14 cycles of 110 Hz, so this plays 3017 whole ones at 109.995 Hz, a
    // shift too small to hear.
    const auto fifth = LoopTone(Wave::Saw, MidiHz(45), loop);
    const auto octave = LoopTone(Wave::Sine, MidiHz(50), loop);
    std::vector<float> drone(loop);
    // Just the saws go through the filter, which takes the edge off their overtones; the sine has
    // none to lose and is added afterwards.
    for (std::size_t i = 0; i < loop; ++i) drone[i] = low[i] + 0.6f * fifth[i];
    LoopLowPass(drone, 450.0);
    LoopLowPass(drone, 450.0);
    // Four swells move the gain between 0.7 and 1. They start and end at their lowest point, so
    // the level is steady across the seam.
    for (std::size_t i = 0; i < loop; ++i)
        drone[i] = (0.6f * drone[i] + 0.5f * octave[i]) * (0.7f + 0.3f * LoopSwell(i, loop, 4));
    MixAt(music, drone, 0, 0.31f);
    return music;
}

}  // namespace Corvala::Slot::TeskSynth
