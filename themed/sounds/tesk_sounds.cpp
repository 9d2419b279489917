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

constexpr int kRate = 44100;

void Put(Stereo& bus, const std::vector<float>& voice, double seconds, float gain, float pan = 0.f) {
    MixAt(bus, voice, Frames(seconds, kRate), gain, pan);
}

Platform::SoundBuffer Finish(Stereo& bus, float peak) {
    FadeEdges(bus, 0.001, 0.012);
    Normalise(bus, peak);
    return ToSoundBuffer(bus);
}

// Instruments

std::vector<float> Vibes(double hz, float decay = 0.9f) {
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
    tone.held = length;
    tone.envelope = {0.001f, length, 0.f, 0.01f};
    return Render(tone, kRate);
}

std::vector<float> Cymbal(std::uint64_t seed, float length) {
    return Render(NoiseHit{seed, length, {0.002f, length, 0.f, 0.05f}, 12000.0, 6000.0, 4500.0}, kRate);
}

// Background music: 16 bars at 140 beats a minute in C major, C Am F G twice,
// F G Em Am, then C Am F G walking back up to the top.

constexpr std::size_t kStep = 4725;  // a sixteenth at 140 BPM, exactly
constexpr int kBars = 16;

struct Chord {
    int root;  // bass note
    int notes[3];
};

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
    return {c, am, f, g1, c, am, f, g2, bf, bg, bem, bam, c, am, f, g3};
}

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
    template <typename Make>
    const std::vector<float>& Get(int midi, int length, Make make) {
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
                const int note = chord.notes[i];
                MixAt(bus, stabs.Get(note, 0, [&] { return Stab(note); }), start + step * kStep, bridge ? 0.07f : 0.09f,
                      0.3f - 0.15f * i);
            }
        for (int i = 0; i < 3; ++i) {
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
        const double hz = 1900.0 * std::pow(2.0, i / 18.0) * (1.0 + 0.02 * pick.NextUnit());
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
    for (float v : loop) filter.Process(v);
    for (float& v : loop) v = filter.Process(v);
}

Stereo SpinLoop() {
    // One second exactly: 16 symbol edges, a motor at 60 Hz (60 whole cycles).
    const std::size_t loop = Frames(1.0, kRate);
    Stereo bus(loop + Frames(0.2, kRate), kRate);
    Noise pick(101);
    for (int i = 0; i < 16; ++i) {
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
        tone.toHz = tone.hz * n.sag;
        tone.held = n.held;
        tone.envelope = {0.03f, 0.15f, 0.6f, 0.2f};
        tone.lowPassHz = 1400.0;
        tone.lowPassToHz = 600.0;
        tone.vibratoHz = 5.0;
        tone.vibratoDepth = 0.006;
        Put(bus, Render(tone, kRate), n.at, 0.5f);
        tone.wave = Wave::Square;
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

Platform::SoundBuffer Loop(Stereo bus, float peak) {
    Normalise(bus, peak);
    return ToSoundBuffer(bus);
}

// The catalogue: one row a sound, in the order of TeskSound.
struct SoundEntry {
    TeskSound id;
    const char* name;  // the machine's audio slot
    Platform::SoundBuffer (*make)();
};

constexpr std::array<SoundEntry, kTeskSoundCount> kSounds{{
    {TeskSound::Bgm, "bgm", [] { return Loop(Bgm(), 0.5f); }},
    {TeskSound::Demo, "audioDemo", Demo},
    {TeskSound::EarnSmall, "audioEarnSmall", [] { return CoinRun(8, 0.06, 0.75, 51, 0.65f); }},
    {TeskSound::EarnBig, "audioEarnBig", EarnBig},
    {TeskSound::Pay, "audioPay", Pay},
    {TeskSound::Spin, "audioSpin", Spin},
    {TeskSound::SpinLoop, "audioSpinLoop", [] { return Loop(SpinLoop(), 0.55f); }},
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
}};

// A missing or misplaced row leaves an entry out of step with the enum.
static_assert([] {
    for (std::size_t i = 0; i < kSounds.size(); ++i)
        if (kSounds[i].id != static_cast<TeskSound>(i) || !kSounds[i].name || !kSounds[i].make) return false;
    return true;
}());

const SoundEntry& Entry(TeskSound id) { return kSounds.at(static_cast<std::size_t>(id)); }

}  // namespace

const char* TeskSoundName(TeskSound id) { return Entry(id).name; }

Platform::SoundBuffer MakeTeskSound(TeskSound id) { return Entry(id).make(); }

}  // namespace Corvala::Slot
