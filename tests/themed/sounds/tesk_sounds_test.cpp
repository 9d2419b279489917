/*
 * Checks the synthesized sounds as plain sample data, without playing them. The buffers are made
 * once, in the order of kAllTeskSounds, and shared by the tests; a table of expected names,
 * lengths and kinds says which rules apply to which sound. One-shots must begin and end at zero,
 * while loops and music must join end to start without a jump or a dip. Hashes then show that
 * generation is repeatable, that no two sounds are equal and that no sample has changed from the
 * pinned values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "themed/sounds/tesk_sounds.h"

using namespace Corvala::Slot;
using Platform::SoundBuffer;

namespace {

// Synthesized once for the whole binary: the music alone is a million frames.
const std::vector<SoundBuffer>& AllSounds() {
    // Position i holds the sound of kAllTeskSounds[i]. Some tests index by the enum's value
    // instead, which is right only while that list runs in value order from 0.
    static const std::vector<SoundBuffer> sounds = [] {
        std::vector<SoundBuffer> out;
        for (TeskSound id : kAllTeskSounds) out.push_back(MakeTeskSound(id));
        return out;
    }();
    return sounds;
}

// Xor then multiply, sample by sample, so order matters as well as content. Going through uint16_t
// keeps a negative sample from filling the upper bits: -1 enters as 0xFFFF. The pinned hashes
// below depend on both constants and on this step. Sample rate and channel count are not part of
// the hash.
std::uint64_t Hash(const SoundBuffer& sound) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::int16_t s : sound.samples) {
        h ^= static_cast<std::uint16_t>(s);
        h *= 1099511628211ull;
    }
    return h;
}

// Widened to int before abs, so that -32768 gives 32768, which a 16-bit sample cannot hold.
int Peak(const SoundBuffer& sound) {
    int peak = 0;
    for (std::int16_t s : sound.samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// Takes both channels together. An empty buffer would divide zero by zero, so callers must have
// samples.
double Rms(const SoundBuffer& sound) {
    double sum = 0;
    for (std::int16_t s : sound.samples) sum += double(s) * s;
    return std::sqrt(sum / double(sound.samples.size()));
}

// The length limits are in seconds and inclusive.
struct Expected {
    TeskSound id;
    const char* name;
    double minSeconds, maxSeconds;
    TeskSoundKind kind;
};

constexpr auto kEffect = TeskSoundKind::Effect, kLoop = TeskSoundKind::Loop, kMusic = TeskSoundKind::Music;

// Rows must follow the order of kAllTeskSounds, because the first test compares the two index by
// index.
const Expected kExpected[] = {
    {TeskSound::Bgm, "bgm", 20.0, 30.0, kMusic},
    {TeskSound::Demo, "audioDemo", 1.5, 2.5, kEffect},
    {TeskSound::EarnSmall, "audioEarnSmall", 0.3, 1.0, kEffect},
    {TeskSound::EarnBig, "audioEarnBig", 0.8, 1.6, kEffect},
    {TeskSound::Pay, "audioPay", 0.2, 0.8, kEffect},
    {TeskSound::Spin, "audioSpin", 0.2, 1.0, kEffect},
    {TeskSound::SpinLoop, "audioSpinLoop", 0.25, 2.0, kLoop},
    {TeskSound::ReelStop, "audioReelStop", 0.08, 0.5, kEffect},
    {TeskSound::Click, "audioClick", 0.02, 0.15, kEffect},
    {TeskSound::WinSmall, "audioWinSmall", 0.3, 1.2, kEffect},
    {TeskSound::WinMedium, "audioWinMedium", 0.6, 1.5, kEffect},
    {TeskSound::WinBig, "audioWinBig", 2.0, 3.0, kEffect},
    {TeskSound::Lose, "audioLose", 0.4, 1.3, kEffect},
    {TeskSound::Bet, "audioBet", 0.03, 0.2, kEffect},
    {TeskSound::Impact, "audioImpact", 0.2, 1.2, kEffect},
    {TeskSound::Beep, "audioBeep", 0.1, 0.6, kEffect},
    {TeskSound::Bonus, "audioBonus", 1.5, 3.0, kEffect},
    {TeskSound::WinSpecial, "audioWinSpecial", 0.6, 1.5, kEffect},
    {TeskSound::SpinBonus, "audioSpinBonus", 0.05, 0.4, kEffect},
    {TeskSound::BgmOcean, "bgm_ocean", 20.0, 40.0, kMusic},
    {TeskSound::BgmCandy, "bgm_candy", 20.0, 40.0, kMusic},
    {TeskSound::BgmCosmic, "bgm_cosmic", 20.0, 40.0, kMusic},
    {TeskSound::BgmPharaoh, "bgm_pharaoh", 20.0, 40.0, kMusic},
    {TeskSound::Meow, "audioMeow", 0.3, 1.0, kEffect},
    {TeskSound::Purchase, "audioPurchase", 0.5, 1.5, kEffect},
    {TeskSound::WindowWhoosh, "audioWhoosh", 0.2, 0.8, kEffect},
    {TeskSound::BonusWin, "audioBonusWin", 1.5, 3.0, kEffect},
    {TeskSound::BigWin, "audioBigWin", 3.5, 5.0, kEffect},
};

// An id without a row gets an empty name and a longest length of 0 seconds, so the length check
// fails for it instead of the lookup crashing. The fallback is static because a reference is
// returned, and it keeps the id of the first miss.
const Expected& Expect(TeskSound id) {
    for (const Expected& e : kExpected)
        if (e.id == id) return e;
    static const Expected none{id, "", 0.0, 0.0, kEffect};
    return none;
}

// The step from the last frame to the first, and the root-mean-square step
// between neighbouring frames everywhere else, in one channel.
struct Steps {
    int wrap = 0;
    double typical = 0;
};
// Samples are interleaved, so channel c of frame f sits at f * 2 + c. The sum covers the frames -
// 1 steps inside the buffer and leaves out the seam. It needs at least two frames.
Steps LoopSteps(const SoundBuffer& sound, int channel) {
    const std::size_t frames = sound.Frames();
    auto at = [&](std::size_t f) { return int(sound.samples[f * 2 + std::size_t(channel)]); };
    double sum = 0;
    for (std::size_t f = 1; f < frames; ++f) sum += double(at(f) - at(f - 1)) * (at(f) - at(f - 1));
    return {std::abs(at(0) - at(frames - 1)), std::sqrt(sum / double(frames - 1))};
}

// Positions are in frames and cover both channels; from + count must not pass the end of the
// sound.
double RmsOfFrames(const SoundBuffer& sound, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from * 2; i < (from + count) * 2; ++i) sum += double(sound.samples[i]) * sound.samples[i];
    return std::sqrt(sum / double(count * 2));
}

}  // namespace

TEST(TeskSounds, EverySlotHasItsNameOnce) {
    // Stops here on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(std::size(kExpected), kAllTeskSounds.size());
    std::set<std::string> names;
    for (std::size_t i = 0; i < kAllTeskSounds.size(); ++i) {
        EXPECT_EQ(kAllTeskSounds[i], kExpected[i].id);
        EXPECT_STREQ(TeskSoundName(kAllTeskSounds[i]), kExpected[i].name);
        EXPECT_EQ(TeskSoundKindOf(kAllTeskSounds[i]), kExpected[i].kind) << kExpected[i].name;
        names.insert(TeskSoundName(kAllTeskSounds[i]));
    }
    // A set drops repeats, so a name used twice would make it smaller than the list.
    EXPECT_EQ(names.size(), kAllTeskSounds.size());
}

TEST(TeskSounds, EverySoundIsStereoAudibleAndNeverClips) {
    const auto& sounds = AllSounds();
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const SoundBuffer& sound = sounds[i];
        const Expected& e = Expect(kAllTeskSounds[i]);
        SCOPED_TRACE(e.name);
        EXPECT_EQ(sound.sampleRate, 44100);
        EXPECT_EQ(sound.channels, 2);
        // Must stop the test: Rms below divides by the number of samples.
        ASSERT_FALSE(sound.samples.empty());
        EXPECT_EQ(sound.samples.size() % 2, 0u);
        EXPECT_GE(sound.Seconds(), e.minSeconds);
        EXPECT_LE(sound.Seconds(), e.maxSeconds);
        // The limits in sample units: a peak from 3277 to 32110, and a root mean square above
        // about 164.
        EXPECT_LT(Peak(sound), int(32767 * 0.98));
        EXPECT_GT(Peak(sound), 32767 / 10);
        EXPECT_GT(Rms(sound), 32767 / 200.0);  // about -46 dBFS
    }
}

// A one-shot that starts or stops away from zero would click. The first two samples are the left
// and right of the first frame, the last two those of the last.
TEST(TeskSounds, OneShotsStartAndEndInSilence) {
    const auto& sounds = AllSounds();
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const Expected& e = Expect(kAllTeskSounds[i]);
        if (e.kind != kEffect) continue;
        SCOPED_TRACE(e.name);
        const auto& s = sounds[i].samples;
        EXPECT_EQ(s[0], 0);
        EXPECT_EQ(s[1], 0);
        EXPECT_EQ(s[s.size() - 2], 0);
        EXPECT_EQ(s[s.size() - 1], 0);
    }
}

TEST(TeskSounds, LoopsJoinWithoutAClickOrADip) {
    const auto& sounds = AllSounds();
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const Expected& e = Expect(kAllTeskSounds[i]);
        if (e.kind == kEffect) continue;
        SCOPED_TRACE(e.name);
        for (int channel : {0, 1}) {
            const Steps steps = LoopSteps(sounds[i], channel);
            // A silent channel would pass the next check as 0 <= 0, so it is ruled out first.
            EXPECT_GT(steps.typical, 0.0);
            // When looped, the jump across the seam may be no larger than an ordinary step within
            // the sound, so the ear has nothing to pick out.
            EXPECT_LE(steps.wrap, steps.typical) << "channel " << channel;
        }
        // Faded ends would join without a jump but leave a hole: the 5 ms at
        // each side of the seam keep the level of the 100 ms on that side.
        const std::size_t frames = sounds[i].Frames(), edge = 220, side = 4410;
        // A third of the level is about 9.5 dB down, which leaves room for a tune's natural swings
        // but not for a fade to silence.
        EXPECT_GT(RmsOfFrames(sounds[i], 0, edge), RmsOfFrames(sounds[i], 0, side) / 3) << "start";
        EXPECT_GT(RmsOfFrames(sounds[i], frames - edge, edge), RmsOfFrames(sounds[i], frames - side, side) / 3)
            << "end";
    }
}

TEST(TeskSounds, MusicLoopsAreWholeBars) {
    // Four beats a bar, each tune at its own tempo.
    const struct {
        TeskSound id;
        int bpm;
    } kTempos[] = {{TeskSound::Bgm, 140},
                   {TeskSound::BgmOcean, 90},
                   {TeskSound::BgmCandy, 126},
                   {TeskSound::BgmCosmic, 75},
                   {TeskSound::BgmPharaoh, 105}};
    for (const auto& [id, bpm] : kTempos) {
        SCOPED_TRACE(TeskSoundName(id));
        // Frames in one bar: 44100 * 60 * 4 is 10584000, and at 140 beats a minute that gives
        // 75600. The division comes out even for all five tempos, so the remainder test has no
        // rounding in it. A new tempo that does not divide evenly would need another check.
        const std::size_t bar = 44100 * 60 * 4 / bpm;
        EXPECT_EQ(AllSounds()[std::size_t(id)].Frames() % bar, 0u);
    }
}

TEST(TeskSounds, EveryMusicIsAsLoudAsTheMainMusic) {
    const double main = Rms(AllSounds()[std::size_t(TeskSound::Bgm)]);
    for (TeskSound id : kAllTeskSounds) {
        if (TeskSoundKindOf(id) != kMusic) continue;
        SCOPED_TRACE(TeskSoundName(id));
        // Half a decibel is about 6 percent of the level either way, so switching tunes does not
        // change the loudness noticeably.
        EXPECT_NEAR(20 * std::log10(Rms(AllSounds()[std::size_t(id)]) / main), 0.0, 0.5) << "dB";
    }
}

TEST(TeskSounds, GenerationIsDeterministicAndEverySoundDiffers) {
    const auto& first = AllSounds();
    std::set<std::uint64_t> hashes;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Made afresh, not taken from the cache, so any state carried over from the first
        // generation would show as a different hash.
        const SoundBuffer again = MakeTeskSound(kAllTeskSounds[i]);
        EXPECT_EQ(Hash(again), Hash(first[i])) << TeskSoundName(kAllTeskSounds[i]);
        EXPECT_EQ(again.samples.size(), first[i].samples.size());
        hashes.insert(Hash(first[i]));
    }
    EXPECT_EQ(hashes.size(), first.size());
}

// Every sound's samples, pinned: reworking how a sound is built must not
// change one sample of it. A deliberate change of a sound updates its row.
TEST(TeskSounds, EverySoundKeepsItsSamples) {
    const struct {
        TeskSound id;
        std::uint64_t hash;
    } kPinned[] = {
        {TeskSound::Bgm, 0xd521cbc85b91d3d6},
        {TeskSound::Demo, 0x89f4a7b511172067},
        {TeskSound::EarnSmall, 0xb81e509584c4e7af},
        {TeskSound::EarnBig, 0x0f05eb6ccac97c20},
        {TeskSound::Pay, 0xc971a3d93dbd329c},
        {TeskSound::Spin, 0xfb9e6effe7443f56},
        {TeskSound::SpinLoop, 0x8242a3379339325b},
        {TeskSound::ReelStop, 0x1551d2f6f2c58b41},
        {TeskSound::Click, 0xcb0fb55ecc01285d},
        {TeskSound::WinSmall, 0xf571afdcd23a6136},
        {TeskSound::WinMedium, 0x47e5656623887269},
        {TeskSound::WinBig, 0x6717a4f058e0eb71},
        {TeskSound::Lose, 0x94058bd308aa6e85},
        {TeskSound::Bet, 0x24d58de6e865f679},
        {TeskSound::Impact, 0xdf7b202e2c407595},
        {TeskSound::Beep, 0xfc783b96a912a65f},
        {TeskSound::Bonus, 0x45568b3ec0a23504},
        {TeskSound::WinSpecial, 0xe78350389b132391},
        {TeskSound::SpinBonus, 0x31eb033032f1627d},
        {TeskSound::BgmOcean, 0x96ef582dca174fc9},
        {TeskSound::BgmCandy, 0x66e2fb6f8ea2dff2},
        {TeskSound::BgmCosmic, 0x9c1c416bd902ea29},
        {TeskSound::BgmPharaoh, 0x0fc31afaca774247},
        {TeskSound::Meow, 0x94da92c565261c33},
        {TeskSound::Purchase, 0x4f0360b800a73356},
        {TeskSound::WindowWhoosh, 0x56aed1881e4390d4},
        {TeskSound::BonusWin, 0x427793b4b3e6c88f},
        {TeskSound::BigWin, 0x7f0ae5240b904ccd},
    };
    for (TeskSound id : kAllTeskSounds) {
        // Stays 0 when a sound has no row, so a newly added sound fails with its real hash in the
        // message, in hex, ready for the table.
        std::uint64_t pinned = 0;
        for (const auto& row : kPinned)
            if (row.id == id) pinned = row.hash;
        const std::uint64_t hash = Hash(AllSounds()[std::size_t(id)]);
        EXPECT_EQ(hash, pinned) << TeskSoundName(id) << ": 0x" << std::hex << hash;
    }
    // Catches a surplus row, which the loop over the sounds would never look at.
    EXPECT_EQ(std::size(kPinned), kAllTeskSounds.size());
}
