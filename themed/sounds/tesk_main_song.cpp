/*
 * Renders the main background loop by mixing rendered notes bar by bar. The chord table drives
 * bass, stabs and pads, while the melody table drives the lead; both are indexed by the same bar
 * number, so they must stay in step. Drum hits are rendered once up front, pitched voices on first
 * use through caches, and the callback given to LoopSong places them on a dry bus or on the one
 * that feeds the echo.
 */
#include <cstddef>
#include <vector>

#include "themed/sounds/tesk_instruments.h"
#include "themed/sounds/tesk_songs.h"

namespace Corvala::Slot::TeskSynth {

using namespace Platform::Synth;

namespace {

// Background music: 16 bars at 140 beats a minute in C major, C Am F G twice,
// F G Em Am, then C Am F G walking back up to the top.

constexpr SongClock kClock{Sixteenth(140), 16};
// Samples in a sixteenth: 15 / 140 of a second at 44100 is 4725, so a bar is 75600.
constexpr std::size_t kStep = kClock.step;
constexpr int kBars = kClock.bars;

// The bass root comes first, then the three notes for stabs and pads. These are voiced within 55
// to 67, so the harmony changes without big leaps.
constexpr Chord kC{48, {60, 64, 67}}, kAm{45, {57, 60, 64}}, kF{41, {57, 60, 65}}, kG{43, {55, 59, 62}},
    kEm{40, {55, 59, 64}};
// One chord a bar. A missing entry would compile and leave a zeroed chord, so keep the count at
// kBars.
constexpr Chord kProgression[kBars] = {kC, kAm, kF, kG, kC, kAm, kF, kG, kF, kG, kEm, kAm, kC, kAm, kF, kG};

std::vector<Bar> Melody() {
    const Bar c = {{0, 2, 76}, {2, 2, 79}, {4, 4, 84}, {8, 2, 79}, {10, 2, 76}, {12, 4, 79}};
    const Bar am = {{0, 4, 81}, {4, 2, 79}, {6, 2, 76}, {8, 4, 72}, {12, 4, 76}};
    const Bar f = {{0, 2, 77}, {2, 2, 81}, {4, 4, 84}, {8, 2, 81}, {10, 2, 77}, {12, 4, 81}};
    const Bar g1 = {{0, 4, 79}, {4, 2, 83}, {6, 2, 86}, {8, 4, 83}, {12, 2, 79}, {14, 2, 77}};
    // Ends at step 14, which leaves an eighth of rest before the bridge.
    const Bar g2 = {{0, 2, 86}, {2, 2, 83}, {4, 2, 79}, {6, 2, 77}, {8, 6, 74}};
    const Bar bf = {{0, 6, 81}, {6, 2, 84}, {8, 4, 81}, {12, 4, 77}};
    const Bar bg = {{0, 6, 83}, {6, 2, 86}, {8, 4, 83}, {12, 4, 79}};
    const Bar bem = {{0, 6, 79}, {6, 2, 83}, {8, 4, 79}, {12, 4, 76}};
    const Bar bam = {{0, 4, 81}, {4, 4, 84}, {8, 6, 88}, {14, 2, 86}};
    const Bar g3 = {{0, 3, 86}, {3, 1, 84}, {4, 4, 83}, {8, 2, 79}, {10, 2, 81}, {12, 4, 83}};
    return {c, am, f, g1, c, am, f, g2, bf, bg, bem, bam, c, am, f, g3};
}

Bar Bassline(const Chord& chord, bool walkUp) {
    const int r = chord.root;
    // In the last bar's G this plays 43, 45, 47, 45 and leads back to the C at 48. The + 4 is a
    // major third, so the walk suits major chords.
    if (walkUp) return {{0, 3, r}, {4, 3, r + 2}, {8, 3, r + 4}, {12, 3, r + 2}};
    return {{0, 3, r}, {4, 2, r + 7}, {6, 2, r + 12}, {8, 3, r}, {12, 2, r + 7}, {14, 2, r + 12}};
}

std::vector<float> Bass(int midi, int steps) {
    const double hz = MidiHz(midi);
    Tone tone;
    tone.wave = Wave::Saw;
    tone.hz = hz;
    // Sounding for 85% of the written length leaves a gap between notes: three steps are 0.32 s,
    // held for 0.27 s.
    tone.held = float(steps * kStep) / kRate * 0.85f;
    tone.envelope = {0.004f, 0.18f, 0.45f, 0.06f};
    tone.lowPassHz = 900.0;
    tone.lowPassToHz = 250.0;
    auto saw = Render(tone, kRate);
    // A sine an octave down carries the weight on speakers that can play it.
    tone.wave = Wave::Sine;
    tone.lowPassHz = 0.0;
    // Held and envelope are left alone so that body is as long as saw, which the mixing loop
    // relies on.
    tone.hz = hz / 2;
    const auto body = Render(tone, kRate);
    for (std::size_t i = 0; i < saw.size(); ++i) saw[i] = 0.6f * saw[i] + 0.7f * body[i];
    return saw;
}

}  // namespace

Stereo Bgm() {
    const auto kick = Kick();
    const auto hat = Render(NoiseHit{11, 0.01f, {0.0005f, 0.03f, 0.f, 0.015f}, 0.0, 0.0, 8000.0}, kRate);
    auto snare = Render(NoiseHit{12, 0.02f, {0.001f, 0.12f, 0.f, 0.03f}, 5000.0, 0.0, 1200.0}, kRate);
    {
        Tone body;
        body.hz = 220.0;
        body.toHz = 180.0;
        body.held = 0.08f;
        body.envelope = {0.001f, 0.08f, 0.f, 0.01f};
        const auto tone = Render(body, kRate);
        for (std::size_t i = 0; i < tone.size() && i < snare.size(); ++i) snare[i] += 0.5f * tone[i];
    }

    const auto melody = Melody();
    // The key holds pitch and length but not the instrument, so each voice needs its own cache; in
    // a shared one a pad could come back as a stab.
    VoiceCache bass, stabs, pads, vibes, sustains;
    const float padHeld = kClock.BarSeconds();
    // The lead rings through an echo three sixteenths long.
    const Echo echo{kClock.Seconds(3), 0.3f, 0.25f, true, 3500.0};
    return LoopSong(kClock, 3.0, echo, [&](const SongBar& bar) {
        Stereo &bus = bar.dry, &lead = bar.wet;
        const int b = bar.index;
        const std::size_t start = bar.start;
        const Chord& chord = kProgression[b];
        const bool last = b == kBars - 1;
        const bool bridge = b >= 8 && b < 12;

        for (const Note& n : Bassline(chord, last))
            MixAt(bus, bass.Get(n.midi, n.length, [&] { return Bass(n.midi, n.length); }), start + n.step * kStep,
                  0.27f);
        for (int step : {2, 6, 10, 14})
            for (int i = 0; i < 3; ++i) {
                const int note = chord.notes[i];
                MixAt(bus, stabs.Get(note, 0, [&] { return Stab(note); }), start + step * kStep, bridge ? 0.07f : 0.09f,
                      0.3f - 0.15f * i);
            }
        for (int i = 0; i < 3; ++i) {
            // The lowest chord note drops an octave to spread the pad: C sounds as 48, 64, 67.
            const int note = chord.notes[i] - (i == 0 ? 12 : 0);
            MixAt(bus, pads.Get(note, 0, [&] { return Pad(note, padHeld); }), start, 0.05f, -0.4f + 0.4f * i);
        }

        // Drums: kick on one and three (only on one in the softer bridge),
        // a light backbeat, eighth-note hats leaning on the off-beats.
        MixAt(bus, kick, start, 0.42f);
        if (!bridge) MixAt(bus, kick, start + 8 * kStep, 0.38f);
        MixAt(bus, snare, start + 4 * kStep, 0.16f, -0.1f);
        MixAt(bus, snare, start + 12 * kStep, 0.16f, -0.1f);
        // Two extra snare hits, the second louder, push the last bar into the restart.
        if (last) {
            MixAt(bus, snare, start + 14 * kStep, 0.1f, 0.1f);
            MixAt(bus, snare, start + 15 * kStep, 0.13f, 0.1f);
        }
        for (int step = 0; step < 16; step += 2) MixAt(bus, hat, start + step * kStep, step % 4 ? 0.13f : 0.07f, 0.4f);

        for (const Note& n : melody[std::size_t(b)]) {
            const std::size_t at = start + n.step * kStep;
            MixAt(lead, vibes.Get(n.midi, 0, [&] { return Vibes(MidiHz(n.midi), 0.7f); }), at, 0.34f, -0.15f);
            // A quiet triangle holds the note for its written length while the struck vibes die
            // away, so the length belongs in this key but not in theirs.
            const auto& sustain = sustains.Get(n.midi, n.length, [&] {
                Tone tone;
                tone.wave = Wave::Triangle;
                tone.hz = MidiHz(n.midi);
                tone.held = float(n.length * kStep) / kRate;
                tone.envelope = {0.02f, 0.1f, 0.6f, 0.08f};
                tone.lowPassHz = 2500.0;
                tone.vibratoHz = 5.0;
                tone.vibratoDepth = 0.003;
                return Render(tone, kRate);
            });
            MixAt(lead, sustain, at, 0.07f, -0.15f);
        }
    });
}

}  // namespace Corvala::Slot::TeskSynth
