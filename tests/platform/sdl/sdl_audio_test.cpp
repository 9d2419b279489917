#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include <SDL.h>

#include "platform/sdl/sdl_audio.h"

namespace {

using Platform::SdlAudio;
using Platform::SoundBuffer;

SoundBuffer Tone() {
    SoundBuffer sound;
    sound.samples.assign(44100 * 2 / 10, 1000);
    return sound;
}

// Music is made when it first plays and only the music in use is held: one
// left silent is made again when it comes back, one still playing is kept.
TEST(SdlAudio, MusicIsMadeOnPlayAndASilentOneIsLetGoForTheNext) {
    // The dummy driver plays into nothing, so this runs on any machine.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<SdlAudio> audio = SdlAudio::Open(error);
    if (!audio) GTEST_SKIP() << error;
    std::map<std::string, int> made;
    for (const char* name : {"ocean", "candy"})
        audio->AddMusic(name, [&made, name] {
            ++made[name];
            return Tone();
        });
    EXPECT_TRUE(audio->HasClip("ocean"));
    EXPECT_EQ(made["ocean"], 0);

    const int ocean = audio->Play("ocean", true, 1.f, 1.f);
    EXPECT_NE(ocean, 0);
    EXPECT_EQ(made["ocean"], 1);
    EXPECT_NE(audio->Play("candy", true, 1.f, 1.f), 0);  // ocean still plays: both held
    EXPECT_TRUE(audio->IsPlaying(ocean));
    audio->Play("ocean", true, 1.f, 1.f);
    EXPECT_EQ(made["ocean"], 1);

    audio->Stop(ocean);
    for (int v = 1; v < 10; ++v) audio->Stop(v);
    EXPECT_NE(audio->Play("candy", true, 1.f, 1.f), 0);
    EXPECT_EQ(made["candy"], 1);
    audio->Play("ocean", true, 1.f, 1.f);
    EXPECT_EQ(made["ocean"], 2);  // let go while candy played alone
}

}  // namespace
