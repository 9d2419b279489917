/*
 * Checks the sound code from single samples up to finished voices: resampling and WAV encoding of
 * SoundBuffer, then oscillators, noise, envelopes, filters, echo and stereo mixing, and lastly the
 * voices built on them. Expected values are worked out by hand or from a formula, and generated
 * waves are judged by sign changes, RMS and peak. Most generators and filters carry state from one
 * call to the next, so the tests build fresh ones for each case and the order of calls decides
 * which sample is being checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/sound_buffer.h"
#include "platform/audio/synth/synth.h"

using namespace Platform;
using namespace Platform::Synth;
namespace fs = std::filesystem;

namespace {

// Walks from the highest byte down, shifting the earlier ones up: bytes 02 01 read as 0x0102. The
// cast to unsigned char stops bytes from 0x80 up being sign-extended over the rest. A width above
// 4 would overflow the result.
std::uint32_t LE(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Zero counts as positive, so 0, 0.5, -0.5, 0 gives two changes. A full cycle therefore adds two,
// which lets the count stand in for pitch.
int SignChanges(const std::vector<float>& v) {
    int changes = 0;
    for (std::size_t i = 1; i < v.size(); ++i) changes += (v[i - 1] < 0.f) != (v[i] < 0.f);
    return changes;
}

// Takes the oscillator by value, so the caller's copy keeps its phase.
std::vector<float> Samples(Oscillator osc, double hz, std::size_t frames) {
    std::vector<float> out(frames);
    for (float& v : out) v = osc.Next(hz);
    return out;
}

// `from` skips a filter's settling time. It must be below the size, or the division has no samples
// to average.
float Rms(const std::vector<float>& v, std::size_t from = 0) {
    double sum = 0;
    for (std::size_t i = from; i < v.size(); ++i) sum += double(v[i]) * v[i];
    return static_cast<float>(std::sqrt(sum / double(v.size() - from)));
}

}  // namespace

TEST(Repitched, PlaysFasterOrSlowerAndKeepsTheChannelsApart) {
    // A stereo ramp: left rises by 100 a frame, right falls.
    SoundBuffer ramp;
    for (int i = 0; i < 8; ++i) {
        ramp.samples.push_back(static_cast<std::int16_t>(i * 100));
        ramp.samples.push_back(static_cast<std::int16_t>(-i * 100));
    }
    struct Case {
        double pitch;
        std::vector<std::int16_t> left;
    };
    // Frame i is read at source position i * pitch, with values between frames interpolated. Pitch
    // 3 reads 0, 3 and 6 and stops before 9. Pitch 0.5 ends at position 7.5, which has no
    // following frame, so 700 is held. Pitch 0 leaves the sound as it was.
    const std::vector<Case> cases = {
        {1.0, {0, 100, 200, 300, 400, 500, 600, 700}},
        {2.0, {0, 200, 400, 600}},
        {0.5, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 700}},
        {3.0, {0, 300, 600}},
        {0.0, {0, 100, 200, 300, 400, 500, 600, 700}},
    };
    for (const Case& c : cases) {
        const SoundBuffer out = Repitched(ramp, c.pitch);
        // Stops the test on a wrong length, since the loop below indexes by the expected one.
        ASSERT_EQ(out.Frames(), c.left.size()) << c.pitch;
        EXPECT_EQ(out.channels, 2);
        EXPECT_EQ(out.sampleRate, ramp.sampleRate);
        for (std::size_t i = 0; i < c.left.size(); ++i) {
            EXPECT_EQ(out.samples[2 * i], c.left[i]) << c.pitch << " frame " << i;
            // The right channel mirrors the left, so a sample taken from the wrong channel shows
            // up as a wrong sign.
            EXPECT_EQ(out.samples[2 * i + 1], -c.left[i]) << c.pitch << " frame " << i;
        }
    }
    EXPECT_TRUE(Repitched(SoundBuffer{}, 2.0).samples.empty());
}

TEST(Wav, HeaderFieldsAndLittleEndianSamples) {
    SoundBuffer sound;
    sound.sampleRate = 22050;
    sound.channels = 2;
    sound.samples = {0, 1, -1, 32767, -32768, 258};
    const std::string wav = EncodeWav(sound);
    // A 44-byte header, then six samples of two bytes.
    ASSERT_EQ(wav.size(), 44u + 12u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own eight leading bytes: 56 - 8 = 48.
    EXPECT_EQ(LE(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
    EXPECT_EQ(wav.substr(12, 4), "fmt ");
    EXPECT_EQ(LE(wav, 16, 4), 16u);
    EXPECT_EQ(LE(wav, 20, 2), 1u);  // PCM
    EXPECT_EQ(LE(wav, 22, 2), 2u);
    EXPECT_EQ(LE(wav, 24, 4), 22050u);
    // Bytes a second: the rate times a frame of two channels with two bytes each.
    EXPECT_EQ(LE(wav, 28, 4), 22050u * 4);
    EXPECT_EQ(LE(wav, 32, 2), 4u);
    EXPECT_EQ(LE(wav, 34, 2), 16u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(LE(wav, 40, 4), 12u);
    // Negative samples appear in two's complement, so -1 is 0xFFFF. 258 has two different bytes
    // and would read 0x0201 if they were swapped.
    const std::vector<std::uint32_t> expected = {0x0000, 0x0001, 0xFFFF, 0x7FFF, 0x8000, 0x0102};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(LE(wav, 44 + 2 * i, 2), expected[i]) << i;
}

TEST(Wav, DataSizeFollowsWholeFrames) {
    struct Case {
        int channels;
        std::size_t samples;
        std::uint32_t dataBytes;
        double seconds;
    };
    // In the last case five stereo samples make two whole frames, so 2 * 2 * 2 = 8 bytes are
    // written and the fifth sample is dropped from the duration too.
    const Case cases[] = {
        {1, 0, 0, 0.0},          // empty is still a valid file
        {1, 44100, 88200, 1.0},  // mono
        {2, 44100, 88200, 0.5},  // stereo: half the frames
        {2, 5, 8, 2.0 / 44100},  // a dangling half frame is not written
    };
    for (const Case& c : cases) {
        SoundBuffer sound;
        sound.channels = c.channels;
        sound.samples.assign(c.samples, 7);
        const std::string wav = EncodeWav(sound);
        EXPECT_EQ(LE(wav, 40, 4), c.dataBytes) << c.channels << "ch " << c.samples;
        EXPECT_EQ(wav.size(), 44u + c.dataBytes);
        EXPECT_EQ(LE(wav, 4, 4), 36u + c.dataBytes);
        EXPECT_EQ(LE(wav, 32, 2), std::uint32_t(2 * c.channels));
        EXPECT_DOUBLE_EQ(sound.Seconds(), c.seconds);
    }
    // A rate of zero must give a length of zero, not a division by zero.
    SoundBuffer noRate;
    noRate.sampleRate = 0;
    noRate.samples.assign(10, 0);
    EXPECT_EQ(noRate.Seconds(), 0.0);
}

TEST(Wav, WritesTheEncodedBytesAndReportsFailure) {
    // An unset or empty variable falls back to the system's temporary directory.
    const char* root = std::getenv("TESK_TEST_TMP");
    const fs::path dir = fs::path(root && *root ? root : fs::temp_directory_path().string()) / "audio_test";
    fs::create_directories(dir);
    SoundBuffer sound;
    sound.samples = {100, -100, 2000, -2000};
    const fs::path file = dir / "tone.wav";
    std::string error;
    ASSERT_TRUE(WriteWav(sound, file.string(), &error)) << error;
    // Binary mode keeps line-ending translation from altering the bytes on platforms that do it.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), EncodeWav(sound));

    // The parent directory does not exist and WriteWav is expected to fail, not create it. The
    // message must name the path.
    EXPECT_FALSE(WriteWav(sound, (dir / "missing" / "x.wav").string(), &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    // The error pointer is optional, also when the write fails.
    EXPECT_FALSE(WriteWav(sound, (dir / "missing" / "x.wav").string(), nullptr));
}

TEST(Oscillator, EveryWaveHasItsPitchAndStaysInRange) {
    // 441 Hz over one second crosses zero twice a cycle.
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
        const auto v = Samples(Oscillator(wave, 44100), 441.0, 44100);
        // A cycle is 100 samples, so 441 cycles give 882 changes. The slack of 2 covers the ends
        // of the run.
        EXPECT_NEAR(SignChanges(v), 882, 2) << int(wave);
        float peak = 0.f;
        double sum = 0;
        for (float s : v) {
            peak = std::max(peak, std::fabs(s));
            sum += s;
        }
        EXPECT_LE(peak, 1.1f) << int(wave);
        EXPECT_GT(peak, 0.9f) << int(wave);
        // Over whole cycles a wave centred on zero averages out, so a larger mean would reveal a
        // constant offset.
        EXPECT_NEAR(sum / double(v.size()), 0.0, 0.01) << int(wave);
    }
}

TEST(Oscillator, SineAndTriangleStartAtZeroSoTheyDoNotClick) {
    for (Wave wave : {Wave::Sine, Wave::Triangle}) {
        // A fresh oscillator for each wave, because the first sample is the one that matters.
        Oscillator osc(wave, 44100);
        EXPECT_FLOAT_EQ(osc.Next(1000.0), 0.f) << int(wave);
    }
}

TEST(Oscillator, BandLimitedSawIsSmootherThanANaiveOne) {
    // A high saw: PolyBLEP rounds each reset, so the biggest jump is smaller.
    const auto v = Samples(Oscillator(Wave::Saw, 44100), 3000.0, 4410);
    float biggest = 0.f;
    for (std::size_t i = 1; i < v.size(); ++i) biggest = std::max(biggest, std::fabs(v[i] - v[i - 1]));
    // Without smoothing, each reset would drop by about 1.86: the full 2 less the 0.136 the wave
    // climbs in one sample at 3000 Hz.
    EXPECT_LT(biggest, 1.5f);
}

TEST(Oscillator, FastSineMatchesTheLibrary) {
    float worst = 0.f;
    // Covers about 14.6 cycles either side of zero, so negative phases and wrapping past a whole
    // turn are both tested.
    for (int i = -20000; i <= 20000; ++i) {
        const double cycles = i * 0.000731;
        worst = std::max(worst, std::fabs(FastSine(cycles) - float(std::sin(6.283185307179586 * cycles))));
    }
    EXPECT_LT(worst, 2e-5f);
}

TEST(Noise, SeededAndUniform) {
    // The first two share a seed and must agree on each draw; the third must differ somewhere.
    Noise a(5), b(5), c(6);
    bool differs = false;
    double sum = 0;
    float lo = 1.f, hi = -1.f;
    for (int i = 0; i < 20000; ++i) {
        const float x = a.Next();
        ASSERT_EQ(x, b.Next());
        // Collected over the run, as two different seeds may still agree on a single draw.
        differs |= x != c.Next();
        sum += x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_TRUE(differs);
    // The mean of 20000 uniform draws strays by about 0.004, so 0.02 leaves ample room for a fixed
    // seed.
    EXPECT_NEAR(sum / 20000, 0.0, 0.02);
    EXPECT_GE(lo, -1.f);
    // The range is half open: -1 may occur, 1 may not.
    EXPECT_LT(hi, 1.f);
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 0.99f);
    // A generator whose state stuck at zero would return the same number twice.
    Noise zero(0);
    EXPECT_NE(zero.NextUnit(), zero.NextUnit());
}

TEST(Envelope, AdsrShape) {
    // Attack, decay and release in seconds, with the sustain level third.
    const Adsr env{0.1f, 0.2f, 0.5f, 0.4f};
    struct Case {
        float t, held, level;
    };
    // The release falls by the square of the time left. For the last case the note ends at 0.05
    // with level 0.5; 0.15 of the 0.4 release has passed, so 0.5 * 0.625 * 0.625 = 0.1953125.
    const Case cases[] = {
        {-0.1f, 1.f, 0.f},                               // before the note
        {0.f, 1.f, 0.f},                                 // attack starts from silence
        {0.05f, 1.f, 0.5f},                              // half-way up
        {0.1f, 1.f, 1.f},                                // top of the attack
        {0.2f, 1.f, 0.75f},                              // half-way down to sustain
        {0.6f, 1.f, 0.5f},                               // sustaining
        {1.2f, 1.f, 0.125f},                             // half-way through the release, squared
        {1.4f, 1.f, 0.f},                                // released
        {2.f, 1.f, 0.f},     {0.2f, 0.05f, 0.1953125f},  // released during the attack: from where it got to
    };
    for (const Case& c : cases) EXPECT_NEAR(env.At(c.t, c.held), c.level, 1e-4f) << c.t << " held " << c.held;
    // The length is the held time plus the release: 1 + 0.4.
    EXPECT_FLOAT_EQ(env.Length(1.f), 1.4f);
}

TEST(Envelope, DecayReachesMinusSixtyDecibelsOnTime) {
    Decay decay(0.5f, 1000);
    float v = 0.f;
    EXPECT_FLOAT_EQ(decay.Next(), 1.f);
    // 0.5 s at 1000 Hz is 500 steps. The first call returned step 0 and this loop ends on step
    // 499, so the next call is step 500, where the level reaches 0.001, or -60 dB.
    for (int i = 1; i < 500; ++i) v = decay.Next();
    EXPECT_NEAR(decay.Next(), 0.001f, 1e-5f);
    EXPECT_GT(v, 0.001f);
}

TEST(Glide, MovesExponentiallyThenHolds) {
    // Two octaves in 100 samples: sample i is 100 * 4^(i / 100), so sample 99 is still one step
    // short of 400.
    Glide glide(100.0, 400.0, 1.0, 100);
    std::vector<double> v;
    for (int i = 0; i < 120; ++i) v.push_back(glide.Next());
    EXPECT_DOUBLE_EQ(v[0], 100.0);
    EXPECT_NEAR(v[50], 200.0, 1e-6);  // half the time, half the octaves
    EXPECT_NEAR(v[99], 400.0 / std::pow(4.0, 0.01), 1e-6);
    EXPECT_DOUBLE_EQ(v[100], 400.0);
    EXPECT_DOUBLE_EQ(v[119], 400.0);
    // With no time to glide in, the first value is already the target.
    Glide none(100.0, 300.0, 0.0, 100);
    EXPECT_DOUBLE_EQ(none.Next(), 300.0);
}

TEST(Filter, LowAndHighPassSplitTheBand) {
    struct Case {
        double inputHz;
        bool lowPass;
        float minRms, maxRms;
    };
    // A sine's RMS is 0.707; one pole takes a decade past the cutoff to -20 dB.
    const Case cases[] = {
        {30.0, true, 0.65f, 0.71f},
        {8000.0, true, 0.0f, 0.08f},
        {30.0, false, 0.0f, 0.08f},
        {8000.0, false, 0.65f, 0.71f},
    };
    for (const Case& c : cases) {
        // Filters remember past samples, so each case needs its own.
        LowPass low(300.0, 44100);
        HighPass high(300.0, 44100);
        Oscillator osc(Wave::Sine, 44100);
        std::vector<float> out(44100);
        for (float& v : out) {
            const float x = osc.Next(c.inputHz);
            v = c.lowPass ? low.Process(x) : high.Process(x);
        }
        // Skips the first tenth of a second while the filter settles. The 0.9 s left holds a whole
        // number of cycles at both frequencies, so the RMS is not skewed by a partial one.
        const float rms = Rms(out, 4410);
        EXPECT_GE(rms, c.minRms) << c.inputHz << (c.lowPass ? " low" : " high");
        EXPECT_LE(rms, c.maxRms) << c.inputHz << (c.lowPass ? " low" : " high");
    }
}

TEST(Echo, RepeatsAtTheDelayWithFeedback) {
    struct Case {
        bool pingPong;
        float left[3], right[3];  // at 0, 1 and 2 delays after an impulse on the left
    };
    // The plain echo halves twice: 1, 0.5, 0.25. With ping-pong, the impulse on the left has a
    // centre of 0.5, which halves to 0.25 on the left and then to 0.125 on the right.
    const Case cases[] = {
        {false, {1.f, 0.5f, 0.25f}, {0.f, 0.f, 0.f}},
        // Ping-pong feeds the centre of the input, then bounces side to side.
        {true, {1.f, 0.25f, 0.f}, {0.f, 0.f, 0.125f}},
    };
    for (const Case& c : cases) {
        // At 1000 frames a second the 0.1 s delay is exactly 100 frames, so repeats land on the
        // indexes read below.
        Stereo bus(300, 1000);
        bus.left[0] = 1.f;
        ApplyEcho(bus, {0.1, 0.5f, 0.5f, c.pingPong, 0.0});
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(bus.left[std::size_t(100 * k)], c.left[k]) << c.pingPong << " repeat " << k;
            EXPECT_FLOAT_EQ(bus.right[std::size_t(100 * k)], c.right[k]) << c.pingPong << " repeat " << k;
        }
        // Half-way between repeats nothing may sound.
        EXPECT_FLOAT_EQ(bus.left[50], 0.f);
    }
}

TEST(Stereo, PanIsEqualPowerAndOffsetsClip) {
    struct Case {
        float pan, left, right;
    };
    // The squares of both gains add up to 1, hence 0.7071 each at the centre. A pan of 5 is
    // clamped to 1.
    const Case cases[] = {{-1.f, 1.f, 0.f}, {0.f, 0.70710677f, 0.70710677f}, {1.f, 0.f, 1.f}, {5.f, 0.f, 1.f}};
    for (const Case& c : cases) {
        Stereo bus(4, 44100);
        MixAt(bus, std::vector<float>{1.f}, 1, 1.f, c.pan);
        EXPECT_NEAR(bus.left[1], c.left, 1e-6f) << c.pan;
        EXPECT_NEAR(bus.right[1], c.right, 1e-6f) << c.pan;
        // The sample goes in at frame 1, so the frame before it stays empty.
        EXPECT_EQ(bus.left[0] + bus.right[0], 0.f);
    }
    Stereo bus(4, 44100);
    // Two of the three samples fit in the four frames; the third falls off the end.
    MixAt(bus, std::vector<float>{1.f, 1.f, 1.f}, 2, 2.f, -1.f);
    // An offset past the end adds nothing.
    MixAt(bus, std::vector<float>{1.f}, 9, 1.f, -1.f);
    EXPECT_EQ(bus.left, (std::vector<float>{0.f, 0.f, 2.f, 2.f}));
    Stereo other(2, 44100);
    other.left = {1.f, 2.f};
    other.right = {3.f, 4.f};
    // Mixing adds to what is there: frame 3 becomes 2 + 0.5 * 1 on the left and 0.5 * 3 on the
    // right. The second frame of `other` is dropped.
    MixAt(bus, other, 3, 0.5f);
    EXPECT_EQ(bus.left, (std::vector<float>{0.f, 0.f, 2.f, 2.5f}));
    EXPECT_EQ(bus.right, (std::vector<float>{0.f, 0.f, 0.f, 1.5f}));
}

TEST(Stereo, FoldLoopWrapsTailsOntoTheStart) {
    Stereo bus(10, 44100);
    for (std::size_t i = 0; i < 10; ++i) bus.left[i] = float(i + 1);
    bus.right = bus.left;
    // Frame i is added to frame i mod 4, so the 9 at index 8 lands on the start after two wraps.
    FoldLoop(bus, 4);
    // 1..4, plus 5..8 and then 9..10 wrapped around.
    EXPECT_EQ(bus.left, (std::vector<float>{1 + 5 + 9, 2 + 6 + 10, 3 + 7, 4 + 8}));
    EXPECT_EQ(bus.right, bus.left);
    FoldLoop(bus, 6);  // a loop longer than the bus pads with silence
    EXPECT_EQ(bus.FrameCount(), 6u);
    EXPECT_EQ(bus.left[5], 0.f);
}

TEST(Stereo, LevelsAndFades) {
    Stereo bus(5, 44100);
    bus.left = {0.1f, -0.4f, 0.2f, 0.f, 0.1f};
    bus.right = {0.f, 0.2f, 0.f, 0.f, 0.f};
    // The peak is a magnitude over both channels, here from the negative left sample.
    EXPECT_FLOAT_EQ(Peak(bus), 0.4f);
    Normalise(bus, 0.8f);
    EXPECT_FLOAT_EQ(Peak(bus), 0.8f);
    // Both channels are scaled by the same factor of 2, which keeps the stereo balance.
    EXPECT_FLOAT_EQ(bus.right[1], 0.4f);
    Stereo silent(5, 44100);
    // A silent bus has a peak of zero, so there is no factor to scale by; it must stay silent.
    Normalise(silent, 0.8f);
    EXPECT_EQ(Peak(silent), 0.f);

    Stereo loud(3, 44100);
    loud.left = {0.5f, 0.9f, -50.f};
    loud.right = {0.79f, 0.81f, 1.f};
    // Levels up to 0.8 pass unchanged. Those above are bent so that they keep their sign and never
    // go beyond 1, even from -50.
    SoftClip(loud, 0.8f);
    EXPECT_EQ(loud.left[0], 0.5f);
    EXPECT_EQ(loud.right[0], 0.79f);
    EXPECT_GT(loud.left[1], 0.8f);
    EXPECT_LT(loud.left[1], 0.9f);
    EXPECT_LT(loud.left[2], -0.8f);
    EXPECT_GE(loud.left[2], -1.f);
    EXPECT_GT(loud.right[2], loud.right[1]);  // still rising, just slower

    Stereo ramp(100, 1000);
    std::fill(ramp.left.begin(), ramp.left.end(), 1.f);
    ramp.right = ramp.left;
    // At 1000 frames a second this fades in over 10 frames and out over 20. Frame 5 is half-way
    // in, frame 50 is untouched and frame 95 is already fading out.
    FadeEdges(ramp, 0.01, 0.02);
    EXPECT_EQ(ramp.left.front(), 0.f);
    EXPECT_EQ(ramp.right.back(), 0.f);
    EXPECT_NEAR(ramp.left[5], 0.5f, 1e-6f);
    EXPECT_EQ(ramp.left[50], 1.f);
    EXPECT_LT(ramp.left[95], 1.f);
}

TEST(Stereo, ConvertsToInterleavedSixteenBit) {
    Stereo bus(3, 22050);
    bus.left = {0.5f, 1.5f, -1.f};
    bus.right = {-0.25f, -3.f, 0.00001f};
    const SoundBuffer sound = ToSoundBuffer(bus);
    EXPECT_EQ(sound.sampleRate, 22050);
    EXPECT_EQ(sound.channels, 2);
    // Left and right alternate. Samples are clamped to -1..1, scaled by 32767 and rounded: 0.5
    // gives 16383.5, so 16384. Full negative is -32767, so both signs have the same reach.
    EXPECT_EQ(sound.samples, (std::vector<std::int16_t>{16384, -8192, 32767, -32767, -32767, 0}));
}

TEST(Voices, ToneLastsItsEnvelopeAndEndsSilent) {
    Tone tone;
    tone.wave = Wave::Saw;
    tone.hz = 220.0;
    tone.toHz = 110.0;
    tone.held = 0.2f;
    tone.envelope = {0.01f, 0.05f, 0.5f, 0.1f};
    tone.lowPassHz = 2000.0;
    tone.lowPassToHz = 500.0;
    tone.vibratoHz = 5.0;
    tone.vibratoDepth = 0.01;
    const auto v = Render(tone, 44100);
    // The held 0.2 s plus the release of 0.1 s.
    ASSERT_EQ(v.size(), Frames(0.3, 44100));
    EXPECT_EQ(v.front(), 0.f);
    EXPECT_LT(std::fabs(v.back()), 1e-3f);
    EXPECT_GT(Rms(v), 0.05f);
    // The glide halves the pitch: the first tenth crosses zero more often than the last held tenth.
    const std::vector<float> early(v.begin() + 441, v.begin() + 4851);
    // The note is held until frame 8820, so this is the tenth of a second before its release. The
    // early stretch starts after the 441-frame attack and has the same length, which makes the two
    // counts comparable.
    const std::vector<float> late(v.begin() + 8820 - 4410, v.begin() + 8820);
    EXPECT_GT(SignChanges(early), SignChanges(late));
}

TEST(Voices, StrikeSkipsPartialsPastTheBandAndFadesOut) {
    // Each partial has a frequency ratio, a level and a decay time. The longest decay sets the
    // length: 0.3 + 0.002 s.
    const auto bell = Strike(1000.0, {{1.0, 1.f, 0.3f}, {2.0, 0.5f, 0.1f}}, 0.002f, 44100);
    EXPECT_EQ(bell.size(), Frames(0.302, 44100));
    EXPECT_EQ(bell.front(), 0.f);
    EXPECT_EQ(bell.back(), 0.f);
    EXPECT_GT(Rms(bell), 0.05f);
    // 30 times 1000 Hz is above half the sample rate of 44100; rendered anyway, it would fold back
    // to an audible 14100 Hz.
    const auto inaudible = Strike(1000.0, {{30.0, 1.f, 0.3f}}, 0.002f, 44100);
    EXPECT_EQ(Rms(inaudible), 0.f);
}

TEST(Voices, NoiseHitIsSeededAndFiltered) {
    const NoiseHit dark{3, 0.1f, {0.001f, 0.05f, 0.5f, 0.05f}, 300.0, 0.0, 0.0};
    NoiseHit bright = dark;
    // Swaps the 300 Hz low-pass for a 5000 Hz high-pass but keeps the seed, so the filtering alone
    // accounts for the extra sign changes.
    bright.lowPassHz = 0.0;
    bright.highPassHz = 5000.0;
    const auto a = Render(dark, 44100), b = Render(dark, 44100), c = Render(bright, 44100);
    // Exact equality holds because the seed is part of the voice and each render starts again from
    // it.
    EXPECT_EQ(a, b);
    ASSERT_EQ(a.size(), Frames(0.15, 44100));
    EXPECT_GT(SignChanges(c), 4 * SignChanges(a));
}

TEST(Voices, MidiHz) {
    // Note 69 is 440 Hz and each semitone is a factor of 2^(1/12). Note 57 lies 12 below, which
    // halves it; note 60 lies 9 below.
    EXPECT_DOUBLE_EQ(MidiHz(69), 440.0);
    EXPECT_DOUBLE_EQ(MidiHz(57), 220.0);
    EXPECT_NEAR(MidiHz(60), 261.6256, 1e-4);
}
