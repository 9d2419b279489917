/*
 * Synthesises the game's sound effects in code instead of loading recordings. Each effect function
 * makes its own stereo bus of fixed length, mixes voices (instruments, tones, noise hits, strikes)
 * onto it at chosen times, gains and pans, and hands back the result. Put does the placing and
 * Finish does the last stage, so an echo or soft clip has to come between the last Put and Finish.
 * SpinLoop is the exception: it returns the raw bus, because its end must run into its own start.
 * No state is shared between calls, and the noise seeds are fixed or passed in by the caller.
 */
#include "themed/sounds/tesk_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "themed/sounds/tesk_instruments.h"

namespace Corvala::Slot::TeskSynth {

using namespace Platform::Synth;

namespace {

// Takes the start in seconds and turns it into a frame at kRate, so the bus and the voice must
// both be made at kRate or the timing and pitch drift apart.
void Put(Stereo& bus, const std::vector<float>& voice, double seconds, float gain, float pan = 0.f) {
    MixAt(bus, voice, Frames(seconds, kRate), gain, pan);
}

// The order matters: the edges are faded first so that the peak is measured on what will really be
// heard, and the conversion comes last because it takes the finished samples. The bus is changed
// in place. Since every effect ends at its own `peak`, that argument sets how loud effects are
// against each other, for example 0.3 for Beep and 0.85 for WinBig; gains inside an effect only
// set its inner balance.
Platform::SoundBuffer Finish(Stereo& bus, float peak) {
    FadeEdges(bus, 0.001, 0.012);
    Normalise(bus, peak);
    return ToSoundBuffer(bus);
}

}  // namespace

// Four rising notes 0.1 s apart, each doubled an octave up (+12), lead into a chord of the same
// notes at 0.45 s, with brass, a kick and eight scattered coins on top.
Platform::SoundBuffer Demo() {
    Stereo bus = Stereo::OfSeconds(2.0, kRate);
    const int run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Put(bus, Marimba(MidiHz(run[i])), 0.1 * i, 0.5f, -0.3f + 0.2f * i);
        Put(bus, Vibes(MidiHz(run[i] + 12), 0.5f), 0.1 * i, 0.12f, 0.3f);
    }
    // The pan follows the pitch: note 72 gives (72 - 78) / 12 = -0.5 and note 84 gives 0.5, so the
    // chord is spread with its low and high ends on opposite sides. Other chords here use the same
    // formula with their own centre and width.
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

// The caller must choose `seconds` long enough for the last coin to ring. A count of 0 skips the
// loop, and with it the division by `count`, and leaves an empty bus. Coin i is seeded with seed +
// i, so two runs whose seeds lie closer than `count` share some coin seeds.
Platform::SoundBuffer CoinRun(int count, double spacing, double seconds, std::uint64_t seed, float peak) {
    Stereo bus = Stereo::OfSeconds(seconds, kRate);
    Noise pick(seed);
    for (int i = 0; i < count; ++i) {
        // Pitch climbs one octave every 18 coins: coin 0 starts from 1900 Hz and coin 18 from 3800
        // Hz, before the small random detune.
        const double hz = 1900.0 * std::pow(2.0, i / 18.0) * (1.0 + 0.02 * pick.NextUnit());
        // The gaps shrink as the run goes on. With 20 coins at a spacing of 0.05, coin 10 falls at
        // 0.5 * 0.875 = 0.4375 s instead of 0.5 s, and coin 19 at about 0.724 s instead of 0.95 s.
        // The random part keeps the run from ticking like a clock.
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
        // Two coins share each step of the scale, and every five steps move up an octave. Coin 25
        // has degree 12, so its note is 84 + 24 + pentatonic[2] = 112. The slight detune below
        // keeps the two coins of a pair from sounding identical.
        const int degree = i / 2;
        const int note = 84 + 12 * (degree / 5) + pentatonic[degree % 5];
        const double at = 0.035 * i + 0.012 * pick.NextUnit();
        Put(bus, Coin(MidiHz(note) * (1.0 + 0.015 * pick.NextUnit()), 60 + i, 0.28f), at, 0.4f,
            float(pick.NextUnit() * 1.2 - 0.6));
    }
    // The closing chord waits for the run: the last coin is due at 0.035 * 25 = 0.875 s plus its
    // small random delay, just ahead of 0.92 s.
    for (int note : {84, 88, 91, 96}) Put(bus, Glock(MidiHz(note), 0.55f), 0.92, 0.16f, (note - 90) / 12.f);
    ApplyEcho(bus, {0.11, 0.3f, 0.25f, true, 5000.0});
    return Finish(bus, 0.78f);
}

// Coins falling in pitch say that money leaves, the reverse of CoinRun's climb. Each is a little
// softer than the one before (0.5 down to 0.35) and moves across from pan 0.3 to -0.3, over a tone
// that slides down with them.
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
    // Lands after the three ratchet ticks at 0, 0.03 and 0.06 s; moving it earlier would blur it
    // into them.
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

// Returns a Stereo without Finish, since fading the edges would leave a dip at every repeat. Its
// level is therefore not normalised here.
Stereo SpinLoop() {
    // One second exactly: 16 symbol edges, a motor at 60 Hz (60 whole cycles).
    const std::size_t loop = Frames(1.0, kRate);
    // The extra 0.2 s is room for late ticks to ring past the loop point. The last one starts at
    // 15/16 s and would otherwise be cut off there.
    Stereo bus(loop + Frames(0.2, kRate), kRate);
    Noise pick(101);
    for (int i = 0; i < 16; ++i) {
        // Multiplying before dividing keeps rounding from adding up. For a loop of 44100 frames,
        // edge 15 is at 44100 * 15 / 16 = 41343, while 15 steps of a rounded 2756 would give
        // 41340.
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

    // The bed is exactly one loop long and is mixed in after the fold, so it has no tail to deal
    // with. Its hiss goes through the loop filter twice for a steeper cut.
    std::vector<float> bed(loop);
    Noise hiss(102);
    for (float& v : bed) v = hiss.Next();
    LoopLowPass(bed, 900.0);
    LoopLowPass(bed, 900.0);
    Oscillator motor(Wave::Triangle, kRate);
    // The motor must complete whole cycles within the loop. Another pitch such as 60.5 Hz would
    // end half a cycle off and click at each repeat.
    for (std::size_t i = 0; i < loop; ++i) bed[i] = 0.25f * bed[i] + 0.12f * motor.Next(60.0);
    MixAt(bus, bed, 0, 0.6f);
    return bus;
}

// All three layers start at 0 so the ear hears one hit: the kick gives weight, the strike a wooden
// or metallic body and the noise its sharp edge. Delaying one would split the stop in two.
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
        // The sixth note is the run's goal, so it alone is held and given vibrato. It starts at
        // 0.07 * 5 = 0.35 s, the moment the vibraphone chord below comes in; change the step and
        // that 0.35 must follow.
        lead.held = i == 5 ? 0.35f : 0.06f;
        lead.envelope = {0.003f, 0.08f, 0.5f, 0.12f};
        lead.lowPassHz = 3500.0;
        lead.lowPassToHz = 1500.0;
        lead.vibratoHz = 6.0;
        lead.vibratoDepth = i == 5 ? 0.004 : 0.0;
        // Lead and glockenspiel cross over: the lead pans from -0.5 to 0.5 while the glockenspiel
        // goes from 0.5 to -0.5.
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
    // The chord takes the fourth place in the pick-ups' rhythm: 0, 0.12, 0.24, then 0.36 s. Bass,
    // kick and cymbal share that start and must move with it.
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
        // A sag of 1.0 leaves the first note level; 0.97 ends the second about half a semitone
        // flat.
        tone.toHz = tone.hz * n.sag;
        tone.held = n.held;
        tone.envelope = {0.03f, 0.15f, 0.6f, 0.2f};
        tone.lowPassHz = 1400.0;
        tone.lowPassToHz = 600.0;
        tone.vibratoHz = 5.0;
        tone.vibratoDepth = 0.006;
        Put(bus, Render(tone, kRate), n.at, 0.5f);
        // The same tone is reused an octave lower as a faint second layer. Both ends of the glide
        // are halved, or the copy would slide towards the wrong pitch.
        tone.wave = Wave::Square;
        tone.hz *= 0.5;
        tone.toHz *= 0.5;
        Put(bus, Render(tone, kRate), n.at, 0.12f);
    }
    return Finish(bus, 0.42f);
}

// A quick upward blip: 990 to 1480 Hz is close to a musical fifth.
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
    // Clipping acts on the sum of the three layers, so they thicken into one blow. It has to
    // precede Finish, which sets the final peak.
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
        // Two copies sit about 1.2 Hz apart (196.6 and 195.4 Hz) on opposite sides, which widens
        // the buzz without an audible change of note.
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
    // The roll swells from gain 0.05 to 0.275 and its last hit falls at 0.45 s, leading into the
    // first chord at 0.5 s.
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
        // The scale runs up two octaves and starts over: step 9 is 84 + 12 + 9 = 105, and step 10
        // is back at 84.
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
    // Stops must start at 0, end at 1 and rise strictly: the blend below divides by the distance
    // between neighbours, so two equal times would divide by zero.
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

    // The bus outlasts the voice by 0.02 s, so the closing fade in Finish falls after the meow has
    // ended.
    Stereo bus = Stereo::OfSeconds(seconds + 0.02, kRate);
    const std::size_t n = Frames(seconds, kRate);
    std::vector<float> voice(n);
    // One running phase per harmonic, counted in cycles. Adding a small step per sample keeps each
    // wave continuous while the pitch glides; working it out afresh from the time would make it
    // jump.
    std::vector<double> phase(kHarmonics, 0.0);
    const Adsr envelope{0.05f, 0.15f, 0.75f, 0.2f};
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / double(n);
        // Up about nine semitones by a third of the way, then down below the start.
        const double semitones = 10.0 * std::sin(3.14159265 * std::pow(t, 0.6)) - 6.0 * t;
        // Twelve semitones double the pitch, so the final -6 give about 520 * 0.707 = 368 Hz. The
        // last factor is a slight 6 Hz vibrato.
        const double f0 = 520.0 * std::pow(2.0, semitones / 12.0) * (1.0 + 0.008 * FastSine(6.0 * double(i) / kRate));
        // Finds the pair of stops around t; the bound keeps v + 1 inside the table. At t = 0.4, v
        // is 2 and `into` is 0.1 / 0.35 = 0.286, which the smoothing turns into a blend of about
        // 0.198. The first formant is then 700 + 150 * 0.198, about 730 Hz.
        std::size_t v = 0;
        while (v + 2 < std::size(kVowels) && t > kVowels[v + 1].at) ++v;
        const double into = std::clamp((t - kVowels[v].at) / (kVowels[v + 1].at - kVowels[v].at), 0.0, 1.0);
        // Eases in and out of every stop, so the formants do not change speed abruptly there.
        const double blend = into * into * (3.0 - 2.0 * into);
        double formant[3];
        for (int f = 0; f < 3; ++f)
            formant[f] = kVowels[v].formants[f] + (kVowels[v + 1].formants[f] - kVowels[v].formants[f]) * blend;
        double s = 0;
        for (int h = 0; h < kHarmonics; ++h) {
            const double hz = f0 * (h + 1);
            // Harmonics rise with h, so the first one too high ends the loop. Its phase stands
            // still meanwhile and carries on from there once the pitch drops.
            if (hz > 9000.0) break;
            double weight = 0;
            for (int f = 0; f < 3; ++f) {
                // Each formant is a resonance: a harmonic at its centre gets the full gain, one a
                // bandwidth away gets half. With a formant at 700 Hz, 840 Hz is off by 1 and
                // receives 0.4 of the 0.8.
                const double off = (hz - formant[f]) / kBandwidth[f];
                weight += kFormantGain[f] / (1.0 + off * off);
            }
            phase[std::size_t(h)] += hz / kRate;
            s += (weight + 0.01) / std::sqrt(h + 1.0) * FastSine(phase[std::size_t(h)]);
        }
        // The release is timed to begin at 0.62 - 0.2 = 0.42 s, so it runs out just as the voice
        // does.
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
    Put(bus, Strike(2093.0, bell, 0.0008f, kRate), 0.06, 0.32f, -0.2f);
    // The second strike is about 12.6 Hz above the first, and that difference is the speed of the
    // shimmer. It also comes 3 ms later and on the other side.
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
    // Each side has its own noise seed. With the same seed both would be identical and the air
    // would collapse to the middle.
    for (int side = 0; side < 2; ++side)
        Put(bus,
            Render(NoiseHit{std::uint64_t(420 + side), 0.24f, {0.2f, 0.04f, 0.85f, 0.12f}, 350.0, 3200.0, 150.0},
                   kRate),
            0.0, 0.5f, side ? 0.5f : -0.5f);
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
    // Every chord needs all four notes: one left out would be filled with 0 and played as MIDI
    // note 0.
    const struct {
        double at;
        int notes[4];
    } walk[] = {{0.7, {58, 62, 65, 70}}, {0.86, {60, 64, 67, 72}}};
    for (const auto& chord : walk)
        for (int note : chord.notes) Put(bus, Brass(MidiHz(note), 0.1f, 1.1f), chord.at, 0.15f, (note - 66) / 14.f);
    // The chords step evenly, 0.7, 0.86, then 1.02 s, and the bass, kick and cymbal below share
    // this last start.
    for (int note : {65, 69, 72, 77, 81}) Put(bus, Brass(MidiHz(note), 1.1f, 1.35f), 1.02, 0.14f, (note - 73) / 16.f);
    Put(bus, Brass(MidiHz(41), 1.1f, 0.6f), 1.02, 0.14f);
    Put(bus, Kick(105.0, 38.0, 0.6f), 1.02, 0.5f);
    Put(bus, Cymbal(430, 1.5f), 1.02, 0.11f, -0.2f);
    Noise pick(431);
    const int major[] = {0, 4, 7};
    for (int i = 0; i < 10; ++i) {
        const int note = 77 + 12 * (i / 3) + major[i % 3];
        Put(bus, Glock(MidiHz(note), 0.5f), 1.06 + 0.06 * i, 0.13f, float(pick.NextUnit() * 1.4 - 0.7));
    }
    for (int i = 0; i < 12; ++i)
        Put(bus, Coin(2200.0 + 1500.0 * pick.NextUnit(), 440 + i, 0.3f), 1.1 + 0.09 * i, 0.09f,
            float(pick.NextUnit() * 1.4 - 0.7));
    ApplyEcho(bus, {0.17, 0.25f, 0.2f, true, 5000.0});
    return Finish(bus, 0.85f);
}

// Longer than any other win: a snare-like roll of low kicks swells under
// brass climbing a major triad, then the full chord lands in a rain of coins.
Platform::SoundBuffer BigWin() {
    Stereo bus = Stereo::OfSeconds(4.2, kRate);
    // Sixteen kicks grow from gain 0.12 to 0.42 and end at 1.05 s, just short of the full chord at
    // 1.14 s.
    for (int i = 0; i < 16; ++i) Put(bus, Kick(160.0, 70.0, 0.12f), 0.07 * i, 0.12f + 0.02f * i, i % 2 ? 0.2f : -0.2f);
    const int climb[] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i)
        for (int octave : {0, 12}) Put(bus, Brass(MidiHz(climb[i] + octave), 0.2f, 1.1f), 0.28 * i, 0.15f, -0.2f + 0.13f * i);
    for (int note : {60, 64, 67, 72, 76, 79}) Put(bus, Brass(MidiHz(note), 1.9f, 1.35f), 1.14, 0.12f, (note - 70) / 14.f);
    Put(bus, Brass(MidiHz(48), 1.9f, 0.6f), 1.14, 0.15f);
    Put(bus, Kick(110.0, 38.0, 0.7f), 1.14, 0.55f);
    Put(bus, Cymbal(521, 2.2f), 1.14, 0.12f, 0.25f);
    Noise pick(523);
    const int pentatonic[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 15; ++i) {
        const int note = 79 + 12 * (i / 5) + pentatonic[i % 5];
        Put(bus, Glock(MidiHz(note), 0.5f), 1.2 + 0.06 * i, 0.12f, float(pick.NextUnit() * 1.4 - 0.7));
    }
    // The last of the 40 coins starts near 3.74 s, which leaves over 0.4 s of the bus for it and
    // the echo. More coins or a wider step need a longer bus.
    for (int i = 0; i < 40; ++i)
        Put(bus, Coin(2000.0 + 1800.0 * pick.NextUnit(), 530 + i, 0.3f), 1.2 + 0.065 * i + 0.02 * pick.NextUnit(),
            0.1f, float(pick.NextUnit() * 1.6 - 0.8));
    ApplyEcho(bus, {0.17, 0.25f, 0.2f, true, 5000.0});
    return Finish(bus, 0.85f);
}

}  // namespace Corvala::Slot::TeskSynth
