/*
 * Checks how decibels become linear gain, how mixer volumes combine, and that audio sources play
 * through the output a Runtime holds. The source tests set a volume on the mixer, play through a
 * source assigned to a group, and read the resulting gain and play counts back from the
 * SilentAudio device. That device is reached through a raw pointer into the runtime, so it must be
 * fetched again whenever the output is replaced.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/runtime.h"

namespace {

using namespace Platform;

TEST(AudioMixer, DecibelsMapToGainWithMinus80AsSilence) {
    struct Case {
        float decibels, gain;
    };
    // Gain is 10^(dB/20), so -20 gives 0.1 and +6.0206 doubles. From -80 down the expected gain is
    // plain 0.
    for (const Case& c : {Case{0.f, 1.f}, Case{-6.0206f, 0.5f}, Case{-20.f, 0.1f}, Case{-40.f, 0.01f}, Case{-80.f, 0.f},
                          Case{-200.f, 0.f}, Case{6.0206f, 2.f}}) {
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, 1e-4f) << c.decibels;
        // Silence has no round trip: -80 and -200 both become 0, which reads back as -80.
        if (c.gain > 0.f) {
            EXPECT_NEAR(AudioMixer::GainToDecibels(c.gain), c.decibels, 1e-3f);
        }
    }
    EXPECT_EQ(AudioMixer::GainToDecibels(0.f), -80.f);
}

TEST(AudioMixer, GroupsMultiplyWithTheMaster) {
    AudioMixer mixer;
    EXPECT_TRUE(mixer.SetFloat("VolumeMaster", -6.0206f));
    EXPECT_TRUE(mixer.SetFloat("VolumeSE", -80.f));
    EXPECT_FALSE(mixer.SetFloat("VolumeVoice", 0.f));
    // BGM has no volume of its own set here, so its 0.5 comes from the master alone.
    EXPECT_NEAR(mixer.GroupGain("BGM"), 0.5f, 1e-4f);
    EXPECT_EQ(mixer.GroupGain("SE"), 0.f);
    // Starts at a value other than the expected one, so a read that left it untouched would fail.
    float read = 1.f;
    EXPECT_TRUE(mixer.GetFloat("VolumeSE", read));
    EXPECT_EQ(read, -80.f);
}

TEST(AudioSource, PlaysThroughTheRuntimeOutputAtItsGroupsGain) {
    Runtime runtime(1);
    // The cast is unchecked: it relies on a new Runtime starting with a SilentAudio.
    auto* silent = static_cast<SilentAudio*>(runtime.audio.get());
    runtime.mixer.SetFloat("VolumeBGM", -20.f);
    SceneObject& o = runtime.world.CreateObject("Music");
    AudioSource& music = *o.AddComponent<AudioSource>();
    music.clip = "bgm";
    music.loop = true;
    music.group = "BGM";
    music.Play();
    ASSERT_EQ(silent->voices.size(), 1u);
    EXPECT_NEAR(silent->voices.begin()->second.gain, 0.1f, 1e-4f);
    EXPECT_TRUE(music.isPlaying());
    // Muted: the loop follows the mixer.
    runtime.mixer.SetFloat("VolumeBGM", -80.f);
    // The test runs no frames, so it asks the source itself to carry the new volume to the playing
    // voice.
    music.RefreshGain();
    EXPECT_EQ(silent->voices.begin()->second.gain, 0.f);
    music.PlayOneShot("click");
    // A one-shot is still counted while its group is muted.
    EXPECT_EQ(silent->plays["click"], 1);
    // Switching the object off stops the loop.
    o.SetActive(false);
    EXPECT_TRUE(silent->voices.empty());
}

// A backend installs its device after the runtime exists: sources play into
// that one, never the silent output it replaced.
TEST(AudioSource, PlaysIntoTheDeviceInstalledAfterTheRuntime) {
    Runtime runtime(1);
    runtime.audio = std::make_unique<SilentAudio>();
    // Fetched after the assignment, because that destroys the output the runtime started with.
    auto* device = static_cast<SilentAudio*>(runtime.audio.get());
    SceneObject& o = runtime.world.CreateObject("Click");
    AudioSource& click = *o.AddComponent<AudioSource>();
    click.PlayOneShot("click");
    EXPECT_EQ(device->plays["click"], 1);
}

}  // namespace
