/*
 * Synthesizes the machine's sounds in code. Instruments return mono voices as float vectors, a
 * builder places them in time and across the stereo field on a bus, and a closing step sets the
 * level and converts to a SoundBuffer. One-shots close with Finish, which also fades their edges;
 * looping sounds go through Loop or MusicLoop, since a fade would dip at the seam. Loops are
 * rendered longer than they play, so that ringing tails can be folded over the start. The kSounds
 * table ties an id to its slot name, kind and builder, and the public functions read it.
 */
#include "themed/sounds/tesk_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/audio/synth.h"

namespace Corvala::Slot {

namespace {
using namespace Platform::Synth;

// Voices and buses here are all rendered at this rate. The music's tempos depend on it too: they
// must divide kRate * 15 = 661500 evenly.
constexpr int kRate = 44100;

void Put(Stereo& bus, const std::vector<float>& voice, double seconds, float gain, float pan = 0.f) {
    MixAt(bus, voice, Frames(seconds, kRate), gain, pan);
}

// Closes a one-shot. The edges are faded before normalising, so the peak is taken from what will
// be heard, and a voice still ringing where the bus ends is brought to silence instead of
// clicking. The bus is changed in place.
Platform::SoundBuffer Finish(Stereo& bus, float peak) {
    FadeEdges(bus, 0.001, 0.012);
    Normalise(bus, peak);
    return ToSoundBuffer(bus);
}

// Instruments

std::vector<float> Vibes(double hz, float decay = 0.9f) {
    // Partials are listed as multiple of hz, level and decay: at 440 Hz these are 440, 880 and
    // 1760 Hz. Scaling the upper decays by `decay` keeps the colour alike for short and long
    // notes, with the upper ones gone first.
    return Strike(hz, {{1.0, 1.f, decay}, {2.0, 0.06f, decay * 0.4f}, {4.0, 0.2f, decay * 0.22f}}, 0.003f, kRate);
}

std::vector<float> Marimba(double hz) {
    return Strike(hz, {{1.0, 1.f, 0.45f}, {3.93, 0.25f, 0.08f}, {9.2, 0.05f, 0.025f}}, 0.002f, kRate);
}

std::vector<float> Glock(double hz, float decay = 0.6f) {
    return Strike(
        hz, {{1.0, 1.f, decay}, {2.76, 0.3f, decay * 0.4f}, {5.4, 0.15f, decay * 0.2f}, {8.93, 0.06f, decay * 0.1f}},
        0.001f, kRate);
}

// A thin metal disc: its modes are not harmonics, which is what makes it a coin.
std::vector<float> Coin(double hz, std::uint64_t seed, float decay = 0.22f) {
    auto coin = Strike(hz,
                       {{1.0, 1.f, decay},
                        {1.59, 0.55f, decay * 0.75f},
                        {2.14, 0.4f, decay * 0.5f},
                        {2.65, 0.28f, decay * 0.36f},
                        {3.42, 0.14f, decay * 0.22f}},
                       0.0006f, kRate);
    // A very short noise burst gives the contact of metal on metal. Its seed comes from the
    // caller, so that neighbouring coins in a shower need not share the same click.
    const auto tick = Render(NoiseHit{seed, 0.001f, {0.0003f, 0.004f, 0.f, 0.002f}, 0.0, 0.0, 4000.0}, kRate);
    for (std::size_t i = 0; i < tick.size() && i < coin.size(); ++i) coin[i] += 0.3f * tick[i];
    return coin;
}

// Two detuned saws whose filter opens as the note goes on.
std::vector<float> Brass(double hz, float held, float brightness = 1.f) {
    Tone tone;
    tone.wave = Wave::Saw;
    tone.held = held;
    tone.envelope = {0.025f, 0.15f, 0.75f, 0.18f};
    // The filter's range follows the pitch, so low and high notes open alike: 440 Hz at brightness
    // 1 goes from 660 Hz to 2640 Hz. The 9000 Hz ceiling takes over above 1500 Hz at that
    // brightness.
    tone.lowPassHz = hz * 1.5;
    tone.lowPassToHz = std::min(hz * 6.0 * brightness, 9000.0);
    tone.vibratoHz = 5.5;
    tone.vibratoDepth = 0.003;
    tone.hz = hz;
    tone.detune = 0.0023;
    return Render(tone, kRate);
}

std::vector<float> Kick(double from = 140.0, double to = 45.0, float length = 0.28f) {
    Tone tone;
    tone.hz = from;
    tone.toHz = to;
    tone.glideSeconds = 0.08;
    // The decay is as long as the hold and falls to a sustain of zero, so `length` sets how long
    // the drum sounds, apart from the pitch drop, which keeps its own 0.08 s.
    tone.held = length;
    tone.envelope = {0.001f, length, 0.f, 0.01f};
    return Render(tone, kRate);
}

std::vector<float> Cymbal(std::uint64_t seed, float length) {
    return Render(NoiseHit{seed, length, {0.002f, length, 0.f, 0.05f}, 12000.0, 6000.0, 4500.0}, kRate);
}

// Frames in a sixteenth at `bpm`; a tempo it does not divide fails to compile.
consteval std::size_t Sixteenth(int bpm) {
    // A sixteenth lasts 15 / bpm seconds. At 140 that is 661500 / 140 = 4725 frames exactly; 130
    // would leave a remainder, and reaching a throw during constant evaluation stops the build.
    if (kRate * 15 % bpm != 0) throw "a sixteenth must be a whole number of frames";
    return std::size_t(kRate * 15 / bpm);
}

// Background music: 16 bars at 140 beats a minute in C major, C Am F G twice,
// F G Em Am, then C Am F G walking back up to the top.

constexpr std::size_t kStep = Sixteenth(140);
// With 4725 frames to a sixteenth, a bar is 75600 frames and 16 bars are 1209600, about 27.4 s.
// The chords and the melody are read with the same bar number, so both need this many rows.
constexpr int kBars = 16;

struct Chord {
    int root;  // bass note
    int notes[3];
};

// The chords are inverted so that their notes stay between 55 and 67: from C (60, 64, 67) to A
// minor (57, 60, 64) no voice moves more than four semitones.
constexpr Chord kC{48, {60, 64, 67}}, kAm{45, {57, 60, 64}}, kF{41, {57, 60, 65}}, kG{43, {55, 59, 62}},
    kEm{40, {55, 59, 64}};
constexpr Chord kProgression[kBars] = {kC, kAm, kF, kG, kC, kAm, kF, kG, kF, kG, kEm, kAm, kC, kAm, kF, kG};

struct Note {
    int step;  // sixteenths into the bar
    int length;
    int midi;
};
using Bar = std::vector<Note>;

std::vector<Bar> Melody() {
    const Bar c = {{0, 2, 76}, {2, 2, 79}, {4, 4, 84}, {8, 2, 79}, {10, 2, 76}, {12, 4, 79}};
    const Bar am = {{0, 4, 81}, {4, 2, 79}, {6, 2, 76}, {8, 4, 72}, {12, 4, 76}};
    const Bar f = {{0, 2, 77}, {2, 2, 81}, {4, 4, 84}, {8, 2, 81}, {10, 2, 77}, {12, 4, 81}};
    const Bar g1 = {{0, 4, 79}, {4, 2, 83}, {6, 2, 86}, {8, 4, 83}, {12, 2, 79}, {14, 2, 77}};
    const Bar g2 = {{0, 2, 86}, {2, 2, 83}, {4, 2, 79}, {6, 2, 77}, {8, 6, 74}};
    const Bar bf = {{0, 6, 81}, {6, 2, 84}, {8, 4, 81}, {12, 4, 77}};
    const Bar bg = {{0, 6, 83}, {6, 2, 86}, {8, 4, 83}, {12, 4, 79}};
    const Bar bem = {{0, 6, 79}, {6, 2, 83}, {8, 4, 79}, {12, 4, 76}};
    const Bar bam = {{0, 4, 81}, {4, 4, 84}, {8, 6, 88}, {14, 2, 86}};
    const Bar g3 = {{0, 3, 86}, {3, 1, 84}, {4, 4, 83}, {8, 2, 79}, {10, 2, 81}, {12, 4, 83}};
    // The rows must follow kProgression chord for chord, since Bgm reads both with one index. The
    // G bars differ by their place: g1 runs on into the repeat, g2 rests for its last two
    // sixteenths before the bridge, and g3 closes the loop.
    return {c, am, f, g1, c, am, f, g2, bf, bg, bem, bam, c, am, f, g3};
}

// The plain bar bounces between root, fifth and octave. The walking one leads back to the start:
// for G's root 43 it plays 43, 45, 47, 45, and the loop then begins on C at 48.
Bar Bassline(const Chord& chord, bool walkUp) {
    const int r = chord.root;
    if (walkUp) return {{0, 3, r}, {4, 3, r + 2}, {8, 3, r + 4}, {12, 3, r + 2}};
    return {{0, 3, r}, {4, 2, r + 7}, {6, 2, r + 12}, {8, 3, r}, {12, 2, r + 7}, {14, 2, r + 12}};
}

std::vector<float> Bass(int midi, int steps) {
    const double hz = MidiHz(midi);
    Tone tone;
    tone.wave = Wave::Saw;
    tone.hz = hz;
    tone.held = float(steps * kStep) / kRate * 0.85f;
    tone.envelope = {0.004f, 0.18f, 0.45f, 0.06f};
    tone.lowPassHz = 900.0;
    tone.lowPassToHz = 250.0;
    auto saw = Render(tone, kRate);
    // A sine an octave down carries the weight on speakers that can play it.
    tone.wave = Wave::Sine;
    tone.lowPassHz = 0.0;
    tone.hz = hz / 2;
    // The same Tone is reused, so hold and envelope match those of the saw. The sum below reads
    // `body` over the saw's length and relies on that; changing either field between the two
    // renders could make it read past the end.
    const auto body = Render(tone, kRate);
    for (std::size_t i = 0; i < saw.size(); ++i) saw[i] = 0.6f * saw[i] + 0.7f * body[i];
    return saw;
}

std::vector<float> Stab(int midi) {
    Tone tone;
    tone.wave = Wave::Triangle;
    tone.hz = MidiHz(midi);
    tone.held = 0.06f;
    tone.envelope = {0.003f, 0.09f, 0.25f, 0.08f};
    tone.lowPassHz = 3000.0;
    return Render(tone, kRate);
}

std::vector<float> Pad(int midi, float held) {
    Tone tone;
    tone.wave = Wave::Triangle;
    tone.hz = MidiHz(midi);
    tone.held = held;
    // The 0.4 s release comes after the held bar, so one chord fades under the 0.25 s attack of
    // the next and the harmony has no gap at the bar line.
    tone.envelope = {0.25f, 0.3f, 0.8f, 0.4f};
    tone.lowPassHz = 1200.0;
    tone.vibratoHz = 4.0;
    tone.vibratoDepth = 0.002;
    return Render(tone, kRate);
}

// Rendered voices by (pitch, length): the same stab or bass note comes back
// every bar, and synthesizing it once keeps start-up quick.
class VoiceCache {
public:
    // The key is pitch and length, with nothing about the timbre, so a cache serves one
    // instrument: a second recipe under a key already taken would get the first one's voice.
    // Callers pass 0 when the length does not change the sound, or use the number to tell variants
    // apart.
    template <typename Make>
    const std::vector<float>& Get(int midi, int length, Make make) {
        // try_emplace finds or reserves the slot in one search, and `make` runs only when the slot
        // is new. Map nodes do not move, so a returned reference stays good while later notes are
        // added.
        auto [it, fresh] = voices_.try_emplace({midi, length});
        if (fresh) it->second = make();
        return it->second;
    }

private:
    std::map<std::pair<int, int>, std::vector<float>> voices_;
};

Stereo Bgm() {
    const std::size_t bar = 16 * kStep;
    const std::size_t loop = kBars * bar;
    // Three seconds beyond the loop hold what rings past the last bar. The lead gets a bus of the
    // same size, because it is echoed on its own and then laid over this one frame for frame.
    Stereo bus(loop + Frames(3.0, kRate), kRate);
    Stereo lead(bus.FrameCount(), kRate);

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
    VoiceCache bass, stabs, pads, vibes, sustains;
    const float padHeld = float(bar) / kRate;
    for (int b = 0; b < kBars; ++b) {
        const std::size_t start = std::size_t(b) * bar;
        const Chord& chord = kProgression[b];
        const bool last = b == kBars - 1;
        const bool bridge = b >= 8 && b < 12;

        for (const Note& n : Bassline(chord, last))
            MixAt(bus, bass.Get(n.midi, n.length, [&] { return Bass(n.midi, n.length); }), start + n.step * kStep,
                  0.27f);
        for (int step : {2, 6, 10, 14})
            for (int i = 0; i < 3; ++i) {
                // Stabs fall on steps 2, 6, 10 and 14, halfway between the beats. Their pans run
                // 0.3, 0.15 and 0 from the lowest note up, and the bridge plays them softer.
                const int note = chord.notes[i];
                MixAt(bus, stabs.Get(note, 0, [&] { return Stab(note); }), start + step * kStep, bridge ? 0.07f : 0.09f,
                      0.3f - 0.15f * i);
            }
        for (int i = 0; i < 3; ++i) {
            // The lowest note drops an octave to open the chord out: C is held as 48, 64, 67. A
            // pad lasts the whole bar, the same time in any bar, so pitch alone can be its key.
            const int note = chord.notes[i] - (i == 0 ? 12 : 0);
            MixAt(bus, pads.Get(note, 0, [&] { return Pad(note, padHeld); }), start, 0.05f, -0.4f + 0.4f * i);
        }

        // Drums: kick on one and three (only on one in the softer bridge),
        // a light backbeat, eighth-note hats leaning on the off-beats.
        MixAt(bus, kick, start, 0.42f);
        if (!bridge) MixAt(bus, kick, start + 8 * kStep, 0.38f);
        MixAt(bus, snare, start + 4 * kStep, 0.16f, -0.1f);
        MixAt(bus, snare, start + 12 * kStep, 0.16f, -0.1f);
        if (last) {
            MixAt(bus, snare, start + 14 * kStep, 0.1f, 0.1f);
            MixAt(bus, snare, start + 15 * kStep, 0.13f, 0.1f);
        }
        for (int step = 0; step < 16; step += 2) MixAt(bus, hat, start + step * kStep, step % 4 ? 0.13f : 0.07f, 0.4f);

        for (const Note& n : melody[std::size_t(b)]) {
            const std::size_t at = start + n.step * kStep;
            MixAt(lead, vibes.Get(n.midi, 0, [&] { return Vibes(MidiHz(n.midi), 0.7f); }), at, 0.34f, -0.15f);
            // The struck vibes decay by themselves, so pitch alone is their key. This soft
            // triangle is held for the written length, so the length belongs in the key: an 84 of
            // two steps and one of four are different voices.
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
    }
    // The echo is put on the lead alone, before the mix, so drums and bass stay dry. Its delay of
    // three sixteenths, 0.321 s, keeps the repeats in time with the music. It has to come before
    // FoldLoop, or the last bar's repeats would be missing from the first.
    ApplyEcho(lead, {double(3 * kStep) / kRate, 0.3f, 0.25f, true, 3500.0});
    MixAt(bus, lead, 0, 1.f);
    // The tails of the last bar ring on over the first, as they will when it loops.
    FoldLoop(bus, loop);
    return bus;
}

// Effects

Platform::SoundBuffer Demo() {
    Stereo bus = Stereo::OfSeconds(2.0, kRate);
    const int run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Put(bus, Marimba(MidiHz(run[i])), 0.1 * i, 0.5f, -0.3f + 0.2f * i);
        Put(bus, Vibes(MidiHz(run[i] + 12), 0.5f), 0.1 * i, 0.12f, 0.3f);
    }
    for (int note : {72, 76, 79, 84}) Put(bus, Vibes(MidiHz(note), 1.4f), 0.45, 0.22f, (note - 78) / 12.f);
    for (int note : {60, 64, 67}) Put(bus, Brass(MidiHz(note), 0.9f, 0.7f), 0.45, 0.16f);
    Put(bus, Kick(120.0, 50.0, 0.35f), 0.45, 0.5f);
    Noise pick(21);
    for (int i = 0; i < 8; ++i)
        Put(bus, Coin(2600.0 + 900.0 * pick.NextUnit(), 30 + i, 0.3f), 0.5 + 0.07 * i, 0.1f,
            float(pick.NextUnit() * 1.4 - 0.7));
    ApplyEcho(bus, {0.18, 0.25f, 0.2f, true, 4000.0});
    return Finish(bus, 0.8f);
}

// Coins counted one by one, each a little higher than the last.
Platform::SoundBuffer CoinRun(int count, double spacing, double seconds, std::uint64_t seed, float peak) {
    Stereo bus = Stereo::OfSeconds(seconds, kRate);
    Noise pick(seed);
    for (int i = 0; i < count; ++i) {
        // Eighteen steps make an octave: with 8 coins the last sits at 1900 * 2^(7/18), about 2488
        // Hz, before up to 2% of random sharpening.
        const double hz = 1900.0 * std::pow(2.0, i / 18.0) * (1.0 + 0.02 * pick.NextUnit());
        // The run speeds up. With 8 coins at a spacing of 0.06 s, the first gap is 0.058 s and the
        // last 0.036 s, before up to 8 ms of jitter is added to a coin.
        const double at = i * spacing * (1.0 - 0.25 * double(i) / count) + 0.008 * pick.NextUnit();
        Put(bus, Coin(hz, seed + i), at, 0.45f + 0.1f * float(pick.NextUnit()), float(pick.NextUnit() * 0.8 - 0.4));
    }
    return Finish(bus, peak);
}

Platform::SoundBuffer EarnBig() {
    Stereo bus = Stereo::OfSeconds(1.5, kRate);
    Noise pick(41);
    const int pentatonic[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 26; ++i) {
        // Two coins share a step of the scale, and the scale moves up an octave after five steps:
        // i = 25 gives degree 12, so 84 + 24 + 4 = 112. The random sharpening below keeps the two
        // coins of a pair from sounding identical.
        const int degree = i / 2;
        const int note = 84 + 12 * (degree / 5) + pentatonic[degree % 5];
        const double at = 0.035 * i + 0.012 * pick.NextUnit();
        Put(bus, Coin(MidiHz(note) * (1.0 + 0.015 * pick.NextUnit()), 60 + i, 0.28f), at, 0.4f,
            float(pick.NextUnit() * 1.2 - 0.6));
    }
    for (int note : {84, 88, 91, 96}) Put(bus, Glock(MidiHz(note), 0.55f), 0.92, 0.16f, (note - 90) / 12.f);
    ApplyEcho(bus, {0.11, 0.3f, 0.25f, true, 5000.0});
    return Finish(bus, 0.78f);
}

Platform::SoundBuffer Pay() {
    Stereo bus = Stereo::OfSeconds(0.55, kRate);
    const double notes[] = {3300.0, 2800.0, 2350.0, 1950.0};
    for (int i = 0; i < 4; ++i) Put(bus, Coin(notes[i], 80 + i, 0.16f), 0.055 * i, 0.5f - 0.05f * i, 0.3f - 0.2f * i);
    Tone drop;
    drop.hz = 900.0;
    drop.toHz = 420.0;
    drop.held = 0.12f;
    drop.envelope = {0.002f, 0.1f, 0.2f, 0.06f};
    Put(bus, Render(drop, kRate), 0.03, 0.18f);
    return Finish(bus, 0.7f);
}

Platform::SoundBuffer Spin() {
    Stereo bus = Stereo::OfSeconds(0.55, kRate);
    // The lever's ratchet, then the reels catching.
    for (int i = 0; i < 3; ++i)
        Put(bus,
            Render(NoiseHit{std::uint64_t(90 + i), 0.002f, {0.0005f, 0.012f, 0.f, 0.005f}, 6000.0, 0.0, 1500.0}, kRate),
            0.03 * i, 0.5f - 0.1f * i, -0.2f);
    Put(bus, Strike(620.0, {{1.0, 1.f, 0.06f}, {2.4, 0.4f, 0.03f}}, 0.001f, kRate), 0.1, 0.35f);
    Put(bus, Render(NoiseHit{95, 0.25f, {0.12f, 0.15f, 0.3f, 0.15f}, 500.0, 4500.0, 250.0}, kRate), 0.05, 0.7f, 0.1f);
    Tone rise;
    rise.hz = 250.0;
    rise.toHz = 900.0;
    rise.held = 0.3f;
    rise.envelope = {0.1f, 0.2f, 0.3f, 0.12f};
    rise.wave = Wave::Triangle;
    rise.lowPassHz = 1500.0;
    Put(bus, Render(rise, kRate), 0.08, 0.2f);
    return Finish(bus, 0.72f);
}

// A one-pole low-pass run over a loop twice, so the start sees the end's state.
void LoopLowPass(std::vector<float>& loop, double hz) {
    LowPass filter(hz, kRate);
    // The first pass throws its output away and serves to charge the filter. Starting the second
    // from rest would make the first samples differ from what the loop's end leads to, heard as a
    // click at the seam.
    for (float v : loop) filter.Process(v);
    for (float& v : loop) v = filter.Process(v);
}

Stereo SpinLoop() {
    // One second exactly: 16 symbol edges, a motor at 60 Hz (60 whole cycles).
    const std::size_t loop = Frames(1.0, kRate);
    Stereo bus(loop + Frames(0.2, kRate), kRate);
    Noise pick(101);
    for (int i = 0; i < 16; ++i) {
        // Multiplying before dividing keeps the rounding under one frame: 44100 / 16 is 2756.25,
        // and edge 15 lands at 41343, where 15 * 2756 would give 41340.
        const std::size_t at = loop * std::size_t(i) / 16;
        const float gain = 0.35f + 0.15f * float(pick.NextUnit());
        const double tickHz = i % 2 ? 1750.0 : 1450.0;
        MixAt(bus,
              Render(NoiseHit{std::uint64_t(110 + i), 0.002f, {0.0005f, 0.014f, 0.f, 0.006f}, 7000.0, 0.0, 1800.0},
                     kRate),
              at, gain, i % 2 ? 0.25f : -0.25f);
        MixAt(bus, Strike(tickHz, {{1.0, 1.f, 0.035f}, {2.3, 0.4f, 0.02f}}, 0.0008f, kRate), at, gain * 0.5f);
        MixAt(bus, Strike(180.0, {{1.0, 1.f, 0.05f}}, 0.002f, kRate), at, 0.25f);
    }
    FoldLoop(bus, loop);

    // The bed is built to the loop's exact length and runs through the seam by itself, so it goes
    // in after the fold and needs no tail.
    std::vector<float> bed(loop);
    Noise hiss(102);
    for (float& v : bed) v = hiss.Next();
    LoopLowPass(bed, 900.0);
    LoopLowPass(bed, 900.0);
    Oscillator motor(Wave::Triangle, kRate);
    for (std::size_t i = 0; i < loop; ++i) bed[i] = 0.25f * bed[i] + 0.12f * motor.Next(60.0);
    MixAt(bus, bed, 0, 0.6f);
    return bus;
}

Platform::SoundBuffer ReelStop() {
    Stereo bus = Stereo::OfSeconds(0.25, kRate);
    Put(bus, Kick(170.0, 65.0, 0.16f), 0.0, 0.7f);
    Put(bus, Strike(820.0, {{1.0, 1.f, 0.05f}, {2.31, 0.5f, 0.03f}, {3.9, 0.2f, 0.015f}}, 0.0005f, kRate), 0.0, 0.35f);
    Put(bus, Render(NoiseHit{120, 0.003f, {0.0003f, 0.015f, 0.f, 0.005f}, 8000.0, 0.0, 2000.0}, kRate), 0.0, 0.4f);
    return Finish(bus, 0.75f);
}

Platform::SoundBuffer Click() {
    Stereo bus = Stereo::OfSeconds(0.05, kRate);
    Put(bus, Strike(1600.0, {{1.0, 1.f, 0.025f}, {2.7, 0.3f, 0.012f}}, 0.0004f, kRate), 0.0, 0.6f);
    Put(bus, Render(NoiseHit{130, 0.001f, {0.0002f, 0.004f, 0.f, 0.002f}, 0.0, 0.0, 3000.0}, kRate), 0.0, 0.3f);
    return Finish(bus, 0.5f);
}

Platform::SoundBuffer WinSmall() {
    Stereo bus = Stereo::OfSeconds(0.85, kRate);
    Put(bus, Glock(MidiHz(88), 0.7f), 0.0, 0.5f, -0.2f);
    Put(bus, Glock(MidiHz(91), 0.75f), 0.1, 0.55f, 0.2f);
    Put(bus, Vibes(MidiHz(79), 0.6f), 0.1, 0.2f);
    ApplyEcho(bus, {0.12, 0.2f, 0.18f, true, 5000.0});
    return Finish(bus, 0.72f);
}

Platform::SoundBuffer WinMedium() {
    Stereo bus = Stereo::OfSeconds(1.25, kRate);
    const int run[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i) {
        Tone lead;
        lead.wave = Wave::Square;
        lead.hz = MidiHz(run[i]);
        // The sixth note, at 0.35 s, is the arrival: it is held longer, gets the vibrato and
        // coincides with the vibes chord added after the loop.
        lead.held = i == 5 ? 0.35f : 0.06f;
        lead.envelope = {0.003f, 0.08f, 0.5f, 0.12f};
        lead.lowPassHz = 3500.0;
        lead.lowPassToHz = 1500.0;
        lead.vibratoHz = 6.0;
        lead.vibratoDepth = i == 5 ? 0.004 : 0.0;
        Put(bus, Render(lead, kRate), 0.07 * i, 0.22f, -0.5f + 0.2f * i);
        Put(bus, Glock(MidiHz(run[i]), 0.5f), 0.07 * i, 0.3f, 0.5f - 0.2f * i);
    }
    for (int note : {72, 76, 79}) Put(bus, Vibes(MidiHz(note), 0.8f), 0.35, 0.18f);
    ApplyEcho(bus, {0.14, 0.3f, 0.25f, true, 4500.0});
    return Finish(bus, 0.78f);
}

Platform::SoundBuffer WinBig() {
    Stereo bus = Stereo::OfSeconds(2.5, kRate);
    // "Da-da-da DAAH": three pick-ups, then the big chord.
    for (int i = 0; i < 3; ++i)
        for (int note : {67, 55}) Put(bus, Brass(MidiHz(note), 0.07f, 1.2f), 0.12 * i, 0.22f, -0.1f);
    for (int note : {60, 64, 67, 72}) Put(bus, Brass(MidiHz(note), 1.35f, 1.3f), 0.36, 0.17f, (note - 66) / 14.f);
    Put(bus, Brass(MidiHz(48), 1.35f, 0.6f), 0.36, 0.14f);
    Put(bus, Kick(110.0, 40.0, 0.5f), 0.36, 0.45f);
    Put(bus, Cymbal(140, 1.4f), 0.36, 0.1f, 0.2f);
    Noise pick(141);
    const int pentatonic[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 14; ++i) {
        const int note = 84 + 12 * (i / 5) + pentatonic[i % 5];
        Put(bus, Glock(MidiHz(note), 0.5f), 0.45 + 0.07 * i, 0.13f, float(pick.NextUnit() * 1.4 - 0.7));
    }
    for (int i = 0; i < 10; ++i)
        Put(bus, Coin(2200.0 + 1500.0 * pick.NextUnit(), 150 + i, 0.3f), 0.5 + 0.11 * i, 0.1f,
            float(pick.NextUnit() * 1.4 - 0.7));
    ApplyEcho(bus, {0.16, 0.25f, 0.2f, true, 5000.0});
    return Finish(bus, 0.85f);
}

Platform::SoundBuffer Lose() {
    Stereo bus = Stereo::OfSeconds(0.95, kRate);
    // A muted "aww": the second note sags a little as it fades.
    const struct {
        int midi;
        double sag;
        double at;
        float held;
    } notes[] = {{67, 1.0, 0.0, 0.2f}, {63, 0.97, 0.27, 0.4f}};
    for (const auto& n : notes) {
        Tone tone;
        tone.wave = Wave::Triangle;
        tone.hz = MidiHz(n.midi);
        // toHz is set for both notes: with a sag of 1 it equals hz and the note stays level, with
        // 0.97 it slides from 311 to about 302 Hz.
        tone.toHz = tone.hz * n.sag;
        tone.held = n.held;
        tone.envelope = {0.03f, 0.15f, 0.6f, 0.2f};
        tone.lowPassHz = 1400.0;
        tone.lowPassToHz = 600.0;
        tone.vibratoHz = 5.0;
        tone.vibratoDepth = 0.006;
        Put(bus, Render(tone, kRate), n.at, 0.5f);
        tone.wave = Wave::Square;
        // Halving both ends of the slide keeps the sag the same interval an octave lower.
        tone.hz *= 0.5;
        tone.toHz *= 0.5;
        Put(bus, Render(tone, kRate), n.at, 0.12f);
    }
    return Finish(bus, 0.42f);
}

Platform::SoundBuffer Bet() {
    Stereo bus = Stereo::OfSeconds(0.07, kRate);
    Tone blip;
    blip.wave = Wave::Square;
    blip.hz = 990.0;
    blip.toHz = 1480.0;
    blip.glideSeconds = 0.025;
    blip.held = 0.02f;
    blip.envelope = {0.001f, 0.03f, 0.2f, 0.03f};
    blip.lowPassHz = 3000.0;
    Put(bus, Render(blip, kRate), 0.0, 0.5f);
    return Finish(bus, 0.4f);
}

Platform::SoundBuffer Impact() {
    Stereo bus = Stereo::OfSeconds(0.7, kRate);
    Tone thump;
    thump.hz = 110.0;
    thump.toHz = 36.0;
    thump.glideSeconds = 0.25;
    thump.held = 0.55f;
    thump.envelope = {0.002f, 0.55f, 0.f, 0.05f};
    Put(bus, Render(thump, kRate), 0.0, 0.8f);
    Put(bus, Render(NoiseHit{160, 0.05f, {0.001f, 0.22f, 0.f, 0.05f}, 1500.0, 150.0, 40.0}, kRate), 0.0, 0.8f);
    Put(bus, Strike(240.0, {{1.0, 1.f, 0.12f}, {1.7, 0.5f, 0.07f}}, 0.001f, kRate), 0.0, 0.25f);
    // Clipping comes before Finish on purpose. The three layers all start at 0, so their sum is
    // tallest in the attack; rounding that off leaves Normalise room to raise the rest of the
    // thump.
    SoftClip(bus, 0.6f);
    return Finish(bus, 0.85f);
}

Platform::SoundBuffer Beep() {
    Stereo bus = Stereo::OfSeconds(0.3, kRate);
    for (int i = 0; i < 2; ++i) {
        Tone buzz;
        buzz.wave = Wave::Square;
        buzz.held = 0.08f;
        buzz.envelope = {0.006f, 0.03f, 0.7f, 0.03f};
        buzz.lowPassHz = 1300.0;
        buzz.hz = 196.0 * 1.003;
        Put(bus, Render(buzz, kRate), 0.14 * i, 0.3f, -0.15f);
        buzz.hz = 196.0 / 1.003;
        Put(bus, Render(buzz, kRate), 0.14 * i, 0.3f, 0.15f);
    }
    return Finish(bus, 0.3f);
}

Platform::SoundBuffer Bonus() {
    Stereo bus = Stereo::OfSeconds(2.3, kRate);
    // A rising run of F major over a snare roll, then two chords: B-flat, F.
    const int run[] = {65, 67, 69, 70, 72, 74, 76, 77};
    // The run ends at 0.42 s and the roll at 0.45 s, both leading into the first chord at 0.5 s.
    // The roll grows on the way, from 0.05 to 0.275.
    for (int i = 0; i < 8; ++i) {
        Put(bus, Marimba(MidiHz(run[i])), 0.06 * i, 0.4f, -0.4f + 0.1f * i);
        Put(bus, Glock(MidiHz(run[i] + 12), 0.3f), 0.06 * i, 0.1f, 0.3f);
    }
    for (int i = 0; i < 16; ++i)
        Put(bus,
            Render(NoiseHit{std::uint64_t(170 + i), 0.005f, {0.001f, 0.05f, 0.f, 0.02f}, 6000.0, 0.0, 900.0}, kRate),
            0.03 * i, 0.05f + 0.015f * i, 0.15f);
    for (int note : {58, 62, 65, 70}) Put(bus, Brass(MidiHz(note), 0.18f), 0.5, 0.17f, (note - 64) / 14.f);
    for (int note : {53, 57, 60, 65, 69}) Put(bus, Brass(MidiHz(note), 1.2f, 1.2f), 0.78, 0.15f, (note - 61) / 16.f);
    Put(bus, Kick(120.0, 42.0, 0.4f), 0.5, 0.4f);
    Put(bus, Kick(110.0, 38.0, 0.6f), 0.78, 0.5f);
    Put(bus, Cymbal(180, 1.3f), 0.78, 0.1f, -0.2f);
    for (int i = 0; i < 6; ++i)
        Put(bus, Glock(MidiHz(89 + (i % 3) * 4), 0.45f), 0.85 + 0.09 * i, 0.12f, i % 2 ? 0.5f : -0.5f);
    ApplyEcho(bus, {0.2, 0.25f, 0.2f, true, 4500.0});
    return Finish(bus, 0.85f);
}

Platform::SoundBuffer WinSpecial() {
    Stereo bus = Stereo::OfSeconds(1.45, kRate);
    Noise pick(191);
    const int pentatonic[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 22; ++i) {
        // Ten steps span two octaves and then start over: i = 9 gives 84 + 12 + 9 = 105 and i = 10
        // is back at 84, so the 22 bells sweep up a little over twice.
        const int degree = i % 10;
        const int note = 84 + 12 * (degree / 5) + pentatonic[degree % 5];
        Put(bus, Glock(MidiHz(note), 0.35f), 0.04 * i + 0.015 * pick.NextUnit(), 0.15f + 0.1f * float(pick.NextUnit()),
            float(pick.NextUnit() * 1.6 - 0.8));
    }
    Tone shimmer;
    shimmer.hz = 700.0;
    shimmer.toHz = 2800.0;
    shimmer.held = 0.5f;
    shimmer.envelope = {0.3f, 0.2f, 0.4f, 0.4f};
    shimmer.vibratoHz = 9.0;
    shimmer.vibratoDepth = 0.01;
    Put(bus, Render(shimmer, kRate), 0.0, 0.12f, -0.3f);
    for (int note : {84, 88, 91}) {
        Tone pad;
        pad.hz = MidiHz(note);
        pad.held = 0.6f;
        pad.envelope = {0.2f, 0.2f, 0.7f, 0.5f};
        pad.vibratoHz = 7.0;
        pad.vibratoDepth = 0.004;
        Put(bus, Render(pad, kRate), 0.1, 0.08f, (note - 88) / 8.f);
    }
    ApplyEcho(bus, {0.13, 0.4f, 0.3f, true, 6000.0});
    return Finish(bus, 0.7f);
}

Platform::SoundBuffer SpinBonus() {
    Stereo bus = Stereo::OfSeconds(0.16, kRate);
    Tone pop;
    pop.hz = 320.0;
    pop.toHz = 1250.0;
    pop.glideSeconds = 0.05;
    pop.held = 0.03f;
    pop.envelope = {0.001f, 0.06f, 0.3f, 0.05f};
    Put(bus, Render(pop, kRate), 0.0, 0.6f);
    Put(bus, Glock(MidiHz(96), 0.12f), 0.03, 0.2f, 0.2f);
    return Finish(bus, 0.6f);
}

// A cartoon cat: a voice that rises and falls while its mouth opens from
// "m" through "ee" to "ow". Its harmonics are weighted by three formants
// that move with the vowel, which is what makes it a meow and not a beep.
Platform::SoundBuffer Meow() {
    constexpr double seconds = 0.62;
    struct Vowel {
        double at;  // 0..1 through the meow
        double formants[3];
    };
    // Sorted by `at`, starting at 0 and ending at 1. The search below depends on that order, and
    // neighbouring rows serve as the two ends of a blend.
    constexpr Vowel kVowels[] = {
        {0.0, {350.0, 1300.0, 2700.0}},   // m: lips closed, nasal
        {0.12, {450.0, 1900.0, 3000.0}},  // opening
        {0.3, {700.0, 2300.0, 3300.0}},   // ee
        {0.65, {850.0, 1300.0, 2800.0}},  // ah
        {1.0, {500.0, 900.0, 2500.0}},    // ow
    };
    constexpr double kBandwidth[3] = {140.0, 220.0, 350.0};
    constexpr float kFormantGain[3] = {0.8f, 0.9f, 0.35f};
    constexpr int kHarmonics = 16;

    Stereo bus = Stereo::OfSeconds(seconds + 0.02, kRate);
    const std::size_t n = Frames(seconds, kRate);
    std::vector<float> voice(n);
    // One running phase a harmonic, counted in cycles. Computing it as pitch times elapsed time
    // instead would make the wave jump, because the pitch moves from sample to sample.
    std::vector<double> phase(kHarmonics, 0.0);
    const Adsr envelope{0.05f, 0.15f, 0.75f, 0.2f};
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / double(n);
        // Up about nine semitones by a third of the way, then down below the start.
        const double semitones = 10.0 * std::sin(3.14159265 * std::pow(t, 0.6)) - 6.0 * t;
        // The power of 0.6 brings the sine's peak forward to t = 0.315, where the pitch is 10 -
        // 1.9 = 8.1 semitones up, about 830 Hz; at the end it is 6 down, about 368 Hz. The last
        // factor is a 0.8% wobble at 6 Hz.
        const double f0 = 520.0 * std::pow(2.0, semitones / 12.0) * (1.0 + 0.008 * FastSine(6.0 * double(i) / kRate));
        // Finds the segment that holds t; the bound on v keeps v + 1 inside the table. At t = 0.5,
        // v stops at 2, the row at 0.3, and the blend runs towards the row at 0.65.
        std::size_t v = 0;
        while (v + 2 < std::size(kVowels) && t > kVowels[v + 1].at) ++v;
        const double into = std::clamp((t - kVowels[v].at) / (kVowels[v + 1].at - kVowels[v].at), 0.0, 1.0);
        // Eases in and out, so the formants do not turn sharply at a table row. At t = 0.5 `into`
        // is 0.571 and `blend` 0.606, which puts the first formant at 700 + 150 * 0.606, about 791
        // Hz.
        const double blend = into * into * (3.0 - 2.0 * into);
        double formant[3];
        for (int f = 0; f < 3; ++f)
            formant[f] = kVowels[v].formants[f] + (kVowels[v + 1].formants[f] - kVowels[v].formants[f]) * blend;
        double s = 0;
        for (int h = 0; h < kHarmonics; ++h) {
            const double hz = f0 * (h + 1);
            // Harmonics rise with h, so the first one over the limit ends the loop. With the pitch
            // at 830 Hz the tenth, at 8300 Hz, is the last to sound.
            if (hz > 9000.0) break;
            double weight = 0;
            for (int f = 0; f < 3; ++f) {
                // A resonance curve: full gain at the formant's centre, half of it one bandwidth
                // away.
                const double off = (hz - formant[f]) / kBandwidth[f];
                weight += kFormantGain[f] / (1.0 + off * off);
            }
            phase[std::size_t(h)] += hz / kRate;
            // The added 0.01 keeps harmonics between the formants faintly present, and the square
            // root makes higher ones weaker.
            s += (weight + 0.01) / std::sqrt(h + 1.0) * FastSine(phase[std::size_t(h)]);
        }
        // The hold passed is 0.62 - 0.2 = 0.42 s, so the release ends together with the voice.
        voice[i] = float(s) * envelope.At(float(t * seconds), float(seconds - envelope.release));
    }
    // A little breath in the voice keeps it from sounding like an organ.
    const auto breath = Render(NoiseHit{400, 0.45f, {0.05f, 0.2f, 0.3f, 0.15f}, 3500.0, 0.0, 900.0}, kRate);
    for (std::size_t i = 0; i < breath.size() && i < n; ++i) voice[i] += 0.05f * breath[i];
    Put(bus, voice, 0.0, 1.f);
    return Finish(bus, 0.42f);
}

// A cash register: the key's clack, the drawer rolling out against its stop,
// and the bell's ching, with a few coins settling.
Platform::SoundBuffer Purchase() {
    Stereo bus = Stereo::OfSeconds(1.1, kRate);
    Put(bus, Render(NoiseHit{410, 0.002f, {0.0004f, 0.02f, 0.f, 0.008f}, 7000.0, 0.0, 1500.0}, kRate), 0.0, 0.5f);
    Put(bus, Strike(420.0, {{1.0, 1.f, 0.05f}, {2.3, 0.5f, 0.03f}}, 0.0008f, kRate), 0.0, 0.3f);
    Put(bus, Render(NoiseHit{411, 0.07f, {0.01f, 0.06f, 0.5f, 0.03f}, 2200.0, 900.0, 300.0}, kRate), 0.02, 0.25f, 0.2f);
    Put(bus, Kick(110.0, 60.0, 0.1f), 0.1, 0.3f);
    // The bell: inharmonic like a real one, struck twice a hair apart in tune for its shimmer.
    const std::vector<Partial> bell = {{0.5, 0.25f, 0.5f},  {1.0, 1.f, 0.9f},  {1.19, 0.35f, 0.6f},
                                       {1.5, 0.25f, 0.45f}, {2.0, 0.4f, 0.5f}, {2.74, 0.18f, 0.3f}};
    // This strike and the next are 12.6 Hz apart (2093 * 0.006), which is the rate of the shimmer;
    // the 3 ms and the opposite pans keep them from merging into one. The third strike adds a
    // major third on top.
    Put(bus, Strike(2093.0, bell, 0.0008f, kRate), 0.06, 0.32f, -0.2f);
    Put(bus, Strike(2093.0 * 1.006, bell, 0.0008f, kRate), 0.063, 0.26f, 0.25f);
    Put(bus, Strike(2637.0, bell, 0.0008f, kRate), 0.06, 0.1f);
    Noise pick(412);
    for (int i = 0; i < 5; ++i)
        Put(bus, Coin(2400.0 + 1200.0 * pick.NextUnit(), 413 + i, 0.18f), 0.16 + 0.05 * i + 0.02 * pick.NextUnit(),
            0.12f - 0.015f * i, float(pick.NextUnit() * 1.2 - 0.6));
    ApplyEcho(bus, {0.09, 0.2f, 0.15f, true, 6000.0});
    return Finish(bus, 0.75f);
}

// Air brightening as the window falls, then the soft bump of its landing.
Platform::SoundBuffer WindowWhoosh() {
    Stereo bus = Stereo::OfSeconds(0.5, kRate);
    // The two sides use different seeds: the same noise on both would collapse to the middle,
    // while unrelated noise sounds wide.
    for (int side = 0; side < 2; ++side)
        Put(bus,
            Render(NoiseHit{std::uint64_t(420 + side), 0.24f, {0.2f, 0.04f, 0.85f, 0.12f}, 350.0, 3200.0, 150.0},
                   kRate),
            0.0, 0.5f, side ? 0.5f : -0.5f);
    // The landing is placed at 0.26 s, just past the 0.24 s for which the air is held, and kept
    // faint beside it.
    Put(bus, Kick(95.0, 55.0, 0.14f), 0.26, 0.12f);
    Put(bus, Strike(520.0, {{1.0, 1.f, 0.04f}, {2.4, 0.3f, 0.02f}}, 0.001f, kRate), 0.26, 0.08f);
    return Finish(bus, 0.55f);
}

// The bonus round's payout, in the bonus round's F major: three pick-ups,
// "da", then B-flat and C walking to the big F with timpani, cymbal, a rising
// glockenspiel and a shower of coins.
Platform::SoundBuffer BonusWin() {
    Stereo bus = Stereo::OfSeconds(2.7, kRate);
    for (int i = 0; i < 3; ++i)
        for (int note : {72, 69}) Put(bus, Brass(MidiHz(note), 0.06f, 1.2f), 0.11 * i, 0.2f, -0.1f);
    for (int note : {65, 69, 72, 77}) Put(bus, Brass(MidiHz(note), 0.28f, 1.2f), 0.33, 0.15f, (note - 71) / 14.f);
    Put(bus, Kick(115.0, 45.0, 0.3f), 0.33, 0.35f);
    const struct {
        double at;
        int notes[4];
    } walk[] = {{0.7, {58, 62, 65, 70}}, {0.86, {60, 64, 67, 72}}};
    // The two walking chords and the big one start at 0.7, 0.86 and 1.02 s, so the arrival comes
    // in on the walk's own pulse of 0.16 s.
    for (const auto& chord : walk)
        for (int note : chord.notes) Put(bus, Brass(MidiHz(note), 0.1f, 1.1f), chord.at, 0.15f, (note - 66) / 14.f);
    for (int note : {65, 69, 72, 77, 81}) Put(bus, Brass(MidiHz(note), 1.1f, 1.35f), 1.02, 0.14f, (note - 73) / 16.f);
    Put(bus, Brass(MidiHz(41), 1.1f, 0.6f), 1.02, 0.14f);
    Put(bus, Kick(105.0, 38.0, 0.6f), 1.02, 0.5f);
    Put(bus, Cymbal(430, 1.5f), 1.02, 0.11f, -0.2f);
    Noise pick(431);
    const int major[] = {0, 4, 7};
    for (int i = 0; i < 10; ++i) {
        // Climbs the F major arpeggio, an octave for three notes: 77, 81, 84, 89 and so on up to
        // 77 + 36 = 113.
        const int note = 77 + 12 * (i / 3) + major[i % 3];
        Put(bus, Glock(MidiHz(note), 0.5f), 1.06 + 0.06 * i, 0.13f, float(pick.NextUnit() * 1.4 - 0.7));
    }
    for (int i = 0; i < 12; ++i)
        Put(bus, Coin(2200.0 + 1500.0 * pick.NextUnit(), 440 + i, 0.3f), 1.1 + 0.09 * i, 0.09f,
            float(pick.NextUnit() * 1.4 - 0.7));
    ApplyEcho(bus, {0.17, 0.25f, 0.2f, true, 5000.0});
    return Finish(bus, 0.85f);
}

// Music for the machine skins. Like the main music, each loop is whole bars
// of whole-frame sixteenths, with the last bar's tails and echoes folded over
// the first.

// The main music's level (its RMS at its peak of 0.5): the skins' music is
// brought to it, so switching machines does not jump in loudness.
constexpr float kMusicRms = 0.0843f;

// Levels by RMS, not peak, because loudness follows average energy: two pieces with equal peaks
// can be far apart to the ear. kMusicRms is a fixed number, so a change to Bgm's mix or to its
// peak of 0.5 calls for measuring it again. There is no edge fade, as the end has to run into the
// start.
Platform::SoundBuffer MusicLoop(Stereo bus) {
    double sum = 0;
    for (std::size_t i = 0; i < bus.FrameCount(); ++i)
        sum += double(bus.left[i]) * bus.left[i] + double(bus.right[i]) * bus.right[i];
    const double rms = std::sqrt(sum / double(2 * bus.FrameCount()));
    // Silence is left as it is, without a division by zero; an empty bus gives NaN, which fails
    // the test as well.
    if (rms > 0) Scale(bus, float(kMusicRms / rms));
    return ToSoundBuffer(bus);
}

// A steady wave across a whole loop, tuned to the nearest whole number of
// cycles in it, so it runs on through the seam.
std::vector<float> LoopTone(Wave wave, double hz, std::size_t loop) {
    // Rounds the cycle count, then turns it back into a frequency. For the Pharaoh drone, 73.416
    // Hz over 1209600 frames is 2013.7 cycles; rounded to 2014 it becomes 73.427 Hz. The shift is
    // at most half a cycle over the loop, too small to hear in a long one.
    const double tuned = std::round(hz * double(loop) / kRate) * kRate / double(loop);
    Oscillator osc(wave, kRate);
    std::vector<float> out(loop);
    for (float& v : out) v = osc.Next(tuned);
    return out;
}

// 0..1, `cycles` slow swells across the loop, starting and ending at 0.
float LoopSwell(std::size_t i, std::size_t loop, int cycles) {
    // The quarter cycle starts the sine at its top, so the swell begins at 0.5 - 0.5 = 0 and
    // reaches 1 half a cycle on. `i` may run past `loop`: with whole cycles the value simply
    // repeats.
    return 0.5f - 0.5f * FastSine(double(cycles) * double(i) / double(loop) + 0.25);
}

// Rings like a steel pan: the octave and the twelfth are tuned into the note.
std::vector<float> SteelPan(double hz) {
    return Strike(hz, {{1.0, 1.f, 0.9f}, {2.0, 0.45f, 0.55f}, {3.0, 0.14f, 0.3f}, {4.02, 0.06f, 0.15f}}, 0.004f, kRate);
}

// A plucked string: harmonics, the higher ones gone sooner.
std::vector<float> Pluck(double hz, float decay) {
    return Strike(hz,
                  {{1.0, 1.f, decay},
                   {2.0, 0.55f, decay * 0.6f},
                   {3.0, 0.35f, decay * 0.42f},
                   {4.0, 0.2f, decay * 0.3f},
                   {5.0, 0.12f, decay * 0.22f},
                   {6.0, 0.07f, decay * 0.16f}},
                  0.0015f, kRate);
}

std::vector<float> SineBass(int midi, float held, float attack) {
    Tone tone;
    tone.hz = MidiHz(midi);
    tone.held = held;
    tone.envelope = {attack, 0.3f, 0.7f, 0.25f};
    auto out = Render(tone, kRate);
    // A soft triangle an octave up lets small speakers hint at the note.
    tone.wave = Wave::Triangle;
    tone.hz *= 2;
    tone.lowPassHz = 600.0;
    const auto upper = Render(tone, kRate);
    // As in Bass, the second render keeps hold and envelope, so the two vectors can be added index
    // by index.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += 0.3f * upper[i];
    return out;
}

std::vector<float> WarmPad(int midi, float held, double cutoff, double toCutoff, float attack) {
    Tone tone;
    tone.wave = Wave::Saw;
    tone.hz = MidiHz(midi);
    tone.held = held;
    // `attack` is the release too. With a hold of one bar, the old chord fades out over the same
    // time in which the new one fades in.
    tone.envelope = {attack, 0.5f, 0.8f, attack};
    tone.lowPassHz = cutoff;
    tone.lowPassToHz = toCutoff;
    tone.detune = 0.004;
    tone.vibratoHz = 0.4;
    tone.vibratoDepth = 0.0015;
    return Render(tone, kRate);
}

struct SeventhChord {
    int root;  // bass note
    int notes[4];
};

// Ocean: 90 BPM, 12 bars in D. Steel pans arpeggiate major sevenths through a
// slow echo, a marimba sings above, a sine bass moves in half notes and the
// surf swells underneath.
Stereo BgmOcean() {
    // A sixteenth at 90 is 7350 frames, so a bar lasts 2.67 s and the 12 bars exactly 32 s.
    constexpr std::size_t step = Sixteenth(90), bar = 16 * step;
    constexpr int bars = 12;
    const std::size_t loop = bars * bar;
    constexpr SeventhChord kDmaj7{38, {62, 66, 69, 73}}, kGmaj7{43, {62, 66, 67, 71}}, kBm7{47, {62, 66, 69, 71}},
        kEm7{40, {62, 64, 67, 71}}, kA6{45, {61, 64, 66, 69}}, kAsus{45, {62, 64, 69, 71}};
    const SeventhChord chords[bars] = {kDmaj7, kGmaj7, kDmaj7, kGmaj7, kBm7, kEm7,
                                       kGmaj7, kA6,    kDmaj7, kGmaj7, kEm7, kAsus};
    // One row a bar, in step with `chords`. A note's length decides its roll: 8 steps get three
    // extra strokes at 0.06, 0.03 and 0.02, 4 steps get one, 2 steps none.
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
    Stereo bus(loop + Frames(4.0, kRate), kRate);
    Stereo pans(bus.FrameCount(), kRate);
    VoiceCache pan, marimba, bass, pads;
    const float barSeconds = float(bar) / kRate;
    const int arpeggio[8] = {0, 1, 2, 3, 4, 3, 2, 1};  // 4 is the root an octave up
    for (int b = 0; b < bars; ++b) {
        const std::size_t start = std::size_t(b) * bar;
        const SeventhChord& chord = chords[b];
        for (int i = 0; i < 8; ++i) {
            // On the first chord the figure is 62, 66, 69, 73, 74, 73, 69, 66, with a note on
            // every second sixteenth.
            const int note = arpeggio[i] == 4 ? chord.notes[0] + 12 : chord.notes[arpeggio[i]];
            // Two pans a hair apart, one each side: the slow beat between them is the water.
            const float gain = i % 2 ? 0.17f : 0.22f;
            MixAt(pans, pan.Get(note, 0, [&] { return SteelPan(MidiHz(note)); }), start + 2 * i * step, gain, -0.5f);
            // The second argument is not a length here but marks the detuned copy, so that both
            // can live in one cache. At pitch 62 the 0.4% is a difference of about 1.2 Hz.
            MixAt(pans, pan.Get(note, 1, [&] { return SteelPan(MidiHz(note) * 1.004); }), start + 2 * i * step, gain,
                  0.5f);
        }
        for (const Note& n : melody[std::size_t(b)]) {
            MixAt(bus, marimba.Get(n.midi, 0, [&] { return Marimba(MidiHz(n.midi)); }), start + n.step * step, 0.36f,
                  0.15f);
            // Long notes get the marimba's soft roll.
            for (int s = 2; s < n.length; s += 2)
                MixAt(bus, marimba.Get(n.midi, 0, [&] { return Marimba(MidiHz(n.midi)); }), start + (n.step + s) * step,
                      0.12f / float(s), 0.15f);
        }
        for (int half = 0; half < 2; ++half) {
            const int note = chord.root + (half ? 7 : 0);
            MixAt(bus, bass.Get(note, 0, [&] { return SineBass(note, barSeconds * 0.45f, 0.04f); }),
                  start + half * 8 * step, 0.25f);
        }
        for (int i = 0; i < 4; ++i) {
            const int note = chord.notes[i] - 12;
            MixAt(bus, pads.Get(note, 0, [&] { return WarmPad(note, barSeconds, 500.0, 800.0, 0.4f); }), start, 0.035f,
                  -0.6f + 0.4f * i);
        }
    }
    ApplyEcho(pans, {double(3 * step) / kRate, 0.4f, 0.3f, true, 3000.0});
    MixAt(bus, pans, 0, 1.f);
    // Folding waits until the pans and their echo are in the bus. The surf comes after it, being
    // made to the loop's own length.
    FoldLoop(bus, loop);

    // The surf: noise darkened twice over the loop, rising and falling six times.
    for (int side = 0; side < 2; ++side) {
        std::vector<float> surf(loop);
        Noise hiss(300 + side);
        for (float& v : surf) v = hiss.Next();
        LoopLowPass(surf, 700.0);
        LoopLowPass(surf, 700.0);
        // With six swells, one lasts a sixth of the loop; shifting one side by a twelfth is half a
        // swell, so one side crests as the other ebbs. The 0.2 keeps the surf from going silent at
        // the ebb.
        for (std::size_t i = 0; i < loop; ++i) surf[i] *= 0.2f + 0.8f * LoopSwell(i + (side ? loop / 12 : 0), loop, 6);
        MixAt(bus, surf, 0, 0.16f, side ? 0.7f : -0.7f);
    }
    return bus;
}

// Candy: 126 BPM, 16 bars in G. A glockenspiel skips over pizzicato strings
// on the off-beats, a bass that bounces between octaves, claps and a shaker.
Stereo BgmCandy() {
    constexpr std::size_t step = Sixteenth(126), bar = 16 * step;
    constexpr int bars = 16;
    const std::size_t loop = bars * bar;
    constexpr Chord kG{43, {67, 71, 74}}, kEm{40, {67, 71, 76}}, kC{36, {67, 72, 76}}, kD{38, {66, 69, 74}},
        kBm{47, {66, 71, 74}}, kD7{38, {66, 72, 74}};
    const Chord chords[bars] = {kG, kEm, kC, kD, kG, kEm, kC, kD, kC, kD, kBm, kEm, kC, kD, kG, kD7};
    const Bar g = {{0, 2, 79}, {2, 2, 83}, {4, 2, 86}, {6, 2, 83}, {8, 4, 91}, {12, 2, 88}, {14, 2, 86}};
    const Bar em = {{0, 2, 88}, {2, 2, 86}, {4, 2, 83}, {6, 2, 86}, {8, 6, 88}, {14, 2, 83}};
    const Bar c = {{0, 2, 84}, {2, 2, 88}, {4, 2, 91}, {6, 2, 88}, {8, 2, 84}, {10, 2, 88}, {12, 4, 91}};
    const Bar d1 = {{0, 3, 90}, {3, 1, 88}, {4, 2, 86}, {6, 2, 81}, {8, 4, 86}, {12, 2, 88}, {14, 2, 90}};
    const Bar d2 = {{0, 2, 86}, {2, 2, 88}, {4, 2, 90}, {6, 2, 93}, {8, 4, 90}, {12, 4, 86}};
    // Bells and plucks die away by themselves, so the lengths written here do not reach the sound;
    // step and pitch are what the loop below reads.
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
    Stereo bus(loop + Frames(3.0, kRate), kRate);
    Stereo bells(bus.FrameCount(), kRate);

    const auto kick = Kick(150.0, 50.0, 0.2f);
    std::vector<float> clap(Frames(0.2, kRate), 0.f);
    for (int i = 0; i < 3; ++i) {
        // A clap is a few hands a moment apart.
        const auto hit = Render(
            NoiseHit{std::uint64_t(310 + i), 0.003f, {0.0005f, i == 2 ? 0.1f : 0.012f, 0.f, 0.01f}, 5000.0, 0.0, 900.0},
            kRate);
        // The hands come 9 ms apart, and the last, with the longer decay of 0.1, supplies the
        // tail. The second bound below keeps it inside the 0.2 s of the clap.
        const std::size_t at = Frames(0.009 * i, kRate);
        for (std::size_t k = 0; k < hit.size() && at + k < clap.size(); ++k) clap[at + k] += hit[k];
    }
    const auto shaker = Render(NoiseHit{320, 0.01f, {0.004f, 0.03f, 0.f, 0.015f}, 0.0, 0.0, 6000.0}, kRate);
    const auto block = Strike(1250.0, {{1.0, 1.f, 0.05f}, {2.7, 0.3f, 0.03f}}, 0.0005f, kRate);

    VoiceCache bellVoices, pizz, bass, organ;
    const float barSeconds = float(bar) / kRate;
    for (int b = 0; b < bars; ++b) {
        const std::size_t start = std::size_t(b) * bar;
        const Chord& chord = chords[b];
        const int r = chord.root;
        // On G this plays 43, 55, 43, 50, 62, 55, with gaps of 3, 3, 2, 3, 3 and 2 sixteenths. The
        // zero lengths are not read: a pluck ends by itself.
        const Note bounce[] = {{0, 0, r}, {3, 0, r + 12}, {6, 0, r}, {8, 0, r + 7}, {11, 0, r + 19}, {14, 0, r + 12}};
        for (const Note& n : bounce)
            MixAt(bus, bass.Get(n.midi, 0, [&] { return Pluck(MidiHz(n.midi), 0.35f); }), start + n.step * step, 0.2f);
        for (int s : {2, 6, 10, 14})
            for (int i = 0; i < 3; ++i) {
                const int note = chord.notes[i];
                // The melody's lower octave further down draws on this cache too. Both makers use
                // a decay of 0.16 and must stay alike, since the first to ask for a pitch decides
                // how it sounds for both.
                MixAt(bus, pizz.Get(note, 0, [&] { return Pluck(MidiHz(note), 0.16f); }), start + s * step, 0.1f,
                      -0.35f + 0.35f * i);
            }
        // A toy organ holds the chord softly under the plucks.
        for (int i = 0; i < 3; ++i) {
            const int note = chord.notes[i] - 12;
            MixAt(bus, organ.Get(note, 0, [&] { return Pad(note, barSeconds); }), start, 0.1f, -0.4f + 0.4f * i);
        }
        for (const Note& n : melody[std::size_t(b)]) {
            const std::size_t at = start + n.step * step;
            MixAt(bells, bellVoices.Get(n.midi, 0, [&] { return Glock(MidiHz(n.midi), 0.45f); }), at, 0.24f, 0.2f);
            // Pizzicato an octave down gives the bells a body.
            MixAt(bus, pizz.Get(n.midi - 12, 0, [&] { return Pluck(MidiHz(n.midi - 12), 0.16f); }), at, 0.12f, -0.1f);
        }
        MixAt(bus, kick, start, 0.22f);
        MixAt(bus, kick, start + 8 * step, 0.19f);
        MixAt(bus, clap, start + 4 * step, 0.2f, 0.05f);
        MixAt(bus, clap, start + 12 * step, 0.2f, 0.05f);
        for (int s = 0; s < 16; ++s) MixAt(bus, shaker, start + s * step, s % 2 ? 0.1f : 0.05f, 0.45f);
        if (b % 2) {
            MixAt(bus, block, start + 14 * step, 0.12f, -0.5f);
            MixAt(bus, block, start + 15 * step, 0.09f, -0.5f);
        }
    }
    ApplyEcho(bells, {double(2 * step) / kRate, 0.2f, 0.2f, true, 6000.0});
    MixAt(bus, bells, 0, 1.f);
    FoldLoop(bus, loop);
    return bus;
}

// Cosmic: 75 BPM, 8 bars in A minor. Slow detuned pads open and close, a
// bell arpeggio drifts through a long ping-pong echo, a glassy choir of high
// sines shimmers over a sub bass.
Stereo BgmCosmic() {
    constexpr std::size_t step = Sixteenth(75), bar = 16 * step;
    constexpr int bars = 8;
    const std::size_t loop = bars * bar;
    constexpr SeventhChord kAm9{33, {60, 64, 67, 71}}, kFmaj7{29, {57, 60, 64, 65}}, kCmaj7{36, {55, 59, 60, 64}},
        kG6{31, {55, 59, 62, 64}}, kDm9{38, {57, 60, 64, 65}}, kEm7{40, {55, 59, 62, 64}}, kEsus{40, {57, 59, 64, 66}};
    const SeventhChord chords[bars] = {kAm9, kFmaj7, kCmaj7, kG6, kDm9, kFmaj7, kEm7, kEsus};
    // The echo's delay is six sixteenths of 8820 frames, 1.2 s, so ten seconds of tail are kept,
    // room for eight repeats, where the other music makes do with three or four seconds.
    Stereo bus(loop + Frames(10.0, kRate), kRate);
    // What goes on this bus gets the echo: bells, glass and stars. The pads and the sub bass go
    // straight to `bus`, where long repeats cannot blur one chord into the next.
    Stereo space(bus.FrameCount(), kRate);
    const float barSeconds = float(bar) / kRate;
    VoiceCache pads, bells, glass, sub;
    Noise pick(330);
    const int arpeggio[8] = {0, 2, 1, 3, 4, 3, 1, 2};  // 4 is the lowest note two octaves up
    for (int b = 0; b < bars; ++b) {
        const std::size_t start = std::size_t(b) * bar;
        const SeventhChord& chord = chords[b];
        for (int i = 0; i < 4; ++i) {
            const int note = chord.notes[i];
            MixAt(bus, pads.Get(note, 0, [&] { return WarmPad(note, barSeconds, 350.0, 1600.0, 1.0f); }), start, 0.07f,
                  -0.6f + 0.4f * i);
        }
        MixAt(bus, sub.Get(chord.root, 0, [&] { return SineBass(chord.root, barSeconds * 0.95f, 0.3f); }), start,
              0.14f);
        for (int i = 0; i < 8; ++i) {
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
            // Relies on NextUnit staying below 1: 0.99 * 4 becomes index 3, the last. The start is
            // likewise cut to a whole sixteenth from 0 to 14, so the stars stay on the grid.
            const int note = chord.notes[std::size_t(pick.NextUnit() * 4)] + 36;
            MixAt(space, Glock(MidiHz(note), 0.5f), start + std::size_t(pick.NextUnit() * 15) * step, 0.05f,
                  float(pick.NextUnit() * 1.6 - 0.8));
        }
    }
    ApplyEcho(space, {double(6 * step) / kRate, 0.5f, 0.4f, true, 4000.0});
    MixAt(bus, space, 0, 1.f);
    FoldLoop(bus, loop);
    return bus;
}

// Pharaoh: 105 BPM, 12 bars, D Hijaz (D Eb F# G A Bb C). An oud plays over a
// drone of D and A, a doumbek keeps the maqsum rhythm, riq jingles ring on
// the backbeat, and a ney takes the last phrase an octave up.
Stereo BgmPharaoh() {
    constexpr std::size_t step = Sixteenth(105), bar = 16 * step;
    constexpr int bars = 12;
    const std::size_t loop = bars * bar;
    // This table and `ney` share the bar index and take turns: where one has a phrase the other
    // has an empty row, which the note loops pass over. A silent bar must stay as an empty row, or
    // the bars after it would move.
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
    Stereo bus(loop + Frames(3.0, kRate), kRate);
    Stereo lead(bus.FrameCount(), kRate);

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
        for (std::size_t i = 0; i < slap.size() && i < dum.size(); ++i) dum[i] += 0.5f * slap[i];
    }
    // The rim: a crack of bright noise and a short ring of the head.
    auto rim = [](std::uint64_t seed) {
        auto hit = Render(NoiseHit{seed, 0.002f, {0.0003f, 0.035f, 0.f, 0.01f}, 9000.0, 0.0, 2500.0}, kRate);
        const auto ring = Strike(780.0, {{1.0, 1.f, 0.06f}, {1.59, 0.5f, 0.04f}, {2.14, 0.3f, 0.03f}}, 0.0005f, kRate);
        // The ring may outlast the noise, so the hit is first lengthened with silence; without
        // that the sum could run past its end.
        hit.resize(std::max(hit.size(), ring.size()), 0.f);
        for (std::size_t i = 0; i < ring.size(); ++i) hit[i] += 0.35f * ring[i];
        return hit;
    };
    const auto tek = rim(341), ka = rim(342);
    const auto jingles = Coin(4700.0, 343, 0.12f);

    VoiceCache plucks, flutes;
    for (int b = 0; b < bars; ++b) {
        const std::size_t start = std::size_t(b) * bar;
        // Maqsum: DUM tek . tek DUM . tek ., with soft ka strokes in the gaps.
        MixAt(bus, dum, start, 0.5f);
        MixAt(bus, dum, start + 8 * step, 0.45f);
        for (int s : {2, 6, 12}) MixAt(bus, tek, start + s * step, 0.26f, 0.2f);
        for (int s : {4, 10, 14}) MixAt(bus, ka, start + s * step, 0.1f, 0.25f);
        if (b % 4 == 3)
            for (int s : {13, 15}) MixAt(bus, ka, start + s * step, 0.14f, 0.25f);
        for (int s : {4, 12}) MixAt(bus, jingles, start + s * step, 0.07f, -0.45f);

        // An 8-step note is struck once and repeated on its last six steps at under half the
        // level; notes of one or two steps get no tremolo.
        for (const Note& n : oud[std::size_t(b)]) {
            const auto& voice = plucks.Get(n.midi, 0, [&] { return Pluck(MidiHz(n.midi), 0.5f); });
            MixAt(lead, voice, start + n.step * step, 0.3f, -0.1f);
            // Held notes are picked in tremolo, as an oud sustains.
            for (int s = 2; s < n.length; ++s) MixAt(lead, voice, start + (n.step + s) * step, 0.14f, -0.1f);
        }
        for (const Note& n : ney[std::size_t(b)]) {
            const auto& flute = flutes.Get(n.midi, n.length, [&] {
                Tone tone;
                tone.hz = MidiHz(n.midi);
                // A tenth of the written length is left as a breath between notes: 8 steps are
                // 1.14 s, held for 1.03 s. Since the hold depends on it, length is part of the
                // cache key.
                tone.held = float(n.length * step) / kRate * 0.9f;
                tone.envelope = {0.07f, 0.1f, 0.8f, 0.1f};
                tone.vibratoHz = 5.0;
                tone.vibratoDepth = 0.006;
                auto out = Render(tone, kRate);
                tone.wave = Wave::Triangle;
                tone.hz *= 2;
                tone.lowPassHz = 2500.0;
                const auto overtone = Render(tone, kRate);
                // The breath through the reed.
                const auto breath =
                    Render(NoiseHit{344, tone.held, {0.05f, 0.1f, 0.6f, 0.1f}, MidiHz(n.midi) * 4, 0.0, MidiHz(n.midi)},
                           kRate);
                // The overtone has the hold and envelope of the tone and is read without a check;
                // the breath is a separate kind of sound whose length may differ, hence the test.
                for (std::size_t i = 0; i < out.size(); ++i)
                    out[i] += 0.15f * overtone[i] + (i < breath.size() ? 0.25f * breath[i] : 0.f);
                return out;
            });
            MixAt(lead, flute, start + n.step * step, 0.3f, 0.1f);
            // The oud holds the ney up an octave below.
            MixAt(lead, plucks.Get(n.midi - 12, 0, [&] { return Pluck(MidiHz(n.midi - 12), 0.5f); }),
                  start + n.step * step, 0.16f, -0.2f);
        }
    }
    ApplyEcho(lead, {double(3 * step) / kRate, 0.25f, 0.22f, true, 3500.0});
    MixAt(bus, lead, 0, 1.f);
    FoldLoop(bus, loop);

    // The drone runs unbroken through the seam, breathing slowly.
    const auto low = LoopTone(Wave::Saw, MidiHz(38), loop);
    const auto fifth = LoopTone(Wave::Saw, MidiHz(45), loop);
    const auto octave = LoopTone(Wave::Sine, MidiHz(50), loop);
    std::vector<float> drone(loop);
    for (std::size_t i = 0; i < loop; ++i) drone[i] = low[i] + 0.6f * fifth[i];
    // The two saws are filtered together, twice, to leave a dark hum; the sine joins afterwards,
    // as it has no overtones to remove. LoopLowPass keeps the tuned waves seamless, where a filter
    // starting from rest would not.
    LoopLowPass(drone, 450.0);
    LoopLowPass(drone, 450.0);
    for (std::size_t i = 0; i < loop; ++i)
        drone[i] = (0.6f * drone[i] + 0.5f * octave[i]) * (0.7f + 0.3f * LoopSwell(i, loop, 4));
    MixAt(bus, drone, 0, 0.31f);
    return bus;
}

// For loops whose level is set by peak. There is no fade, unlike in Finish: the last sample has to
// lead straight into the first, and a dip there would be heard on each pass.
Platform::SoundBuffer Loop(Stereo bus, float peak) {
    Normalise(bus, peak);
    return ToSoundBuffer(bus);
}

// The catalogue: one row a sound, in the order of TeskSound.
struct SoundEntry {
    TeskSound id;
    const char* name;  // the machine's audio slot
    // A plain function pointer, so the lambdas in the table must capture nothing. No sound is
    // rendered until its row's pointer is called.
    Platform::SoundBuffer (*make)();
    TeskSoundKind kind = TeskSoundKind::Effect;
};

constexpr std::array<SoundEntry, kTeskSoundCount> kSounds{{
    {TeskSound::Bgm, "bgm", [] { return Loop(Bgm(), 0.5f); }, TeskSoundKind::Music},
    {TeskSound::Demo, "audioDemo", Demo},
    {TeskSound::EarnSmall, "audioEarnSmall", [] { return CoinRun(8, 0.06, 0.75, 51, 0.65f); }},
    {TeskSound::EarnBig, "audioEarnBig", EarnBig},
    {TeskSound::Pay, "audioPay", Pay},
    {TeskSound::Spin, "audioSpin", Spin},
    {TeskSound::SpinLoop, "audioSpinLoop", [] { return Loop(SpinLoop(), 0.55f); }, TeskSoundKind::Loop},
    {TeskSound::ReelStop, "audioReelStop", ReelStop},
    {TeskSound::Click, "audioClick", Click},
    {TeskSound::WinSmall, "audioWinSmall", WinSmall},
    {TeskSound::WinMedium, "audioWinMedium", WinMedium},
    {TeskSound::WinBig, "audioWinBig", WinBig},
    {TeskSound::Lose, "audioLose", Lose},
    {TeskSound::Bet, "audioBet", Bet},
    {TeskSound::Impact, "audioImpact", Impact},
    {TeskSound::Beep, "audioBeep", Beep},
    {TeskSound::Bonus, "audioBonus", Bonus},
    {TeskSound::WinSpecial, "audioWinSpecial", WinSpecial},
    {TeskSound::SpinBonus, "audioSpinBonus", SpinBonus},
    {TeskSound::BgmOcean, "bgm_ocean", [] { return MusicLoop(BgmOcean()); }, TeskSoundKind::Music},
    {TeskSound::BgmCandy, "bgm_candy", [] { return MusicLoop(BgmCandy()); }, TeskSoundKind::Music},
    {TeskSound::BgmCosmic, "bgm_cosmic", [] { return MusicLoop(BgmCosmic()); }, TeskSoundKind::Music},
    {TeskSound::BgmPharaoh, "bgm_pharaoh", [] { return MusicLoop(BgmPharaoh()); }, TeskSoundKind::Music},
    {TeskSound::Meow, "audioMeow", Meow},
    {TeskSound::Purchase, "audioPurchase", Purchase},
    {TeskSound::WindowWhoosh, "audioWhoosh", WindowWhoosh},
    {TeskSound::BonusWin, "audioBonusWin", BonusWin},
}};

// A missing or misplaced row leaves an entry out of step with the enum.
static_assert([] {
    // A row left out shortens the list, and the last entry is then filled with zeros, so its null
    // name gives it away; a swapped row shows up as an id that is not its index.
    for (std::size_t i = 0; i < kSounds.size(); ++i)
        if (kSounds[i].id != static_cast<TeskSound>(i) || !kSounds[i].name || !kSounds[i].make) return false;
    return true;
}());

// The id serves as the index, which the check above makes valid. A value outside the table makes
// at() throw std::out_of_range.
const SoundEntry& Entry(TeskSound id) { return kSounds.at(static_cast<std::size_t>(id)); }

}  // namespace

const char* TeskSoundName(TeskSound id) { return Entry(id).name; }

TeskSoundKind TeskSoundKindOf(TeskSound id) { return Entry(id).kind; }

// Synthesizes on the spot and keeps nothing: asking twice renders twice, and a music loop means
// about 25 to 32 s of stereo samples, so the result is worth holding on to.
Platform::SoundBuffer MakeTeskSound(TeskSound id) { return Entry(id).make(); }

}  // namespace Corvala::Slot
