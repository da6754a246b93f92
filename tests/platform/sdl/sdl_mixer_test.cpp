// The mixer plays the game's mono sounds: clip lengths come out right whatever channel count
// the device was opened with, and a two-channel file still loads.
#include "platform/sdl/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "support/wav_file.h"

namespace {

TEST(SdlMixerTest, ClipLengthsAreRightForMonoAndStereoFiles) {
    // SDL reads this variable when its audio starts, so it must be set before Open; the dummy
    // driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempDir dir;
    struct Case {
        const char* name;
        int channels, rate, frames;
        float seconds;
    };
    // Seconds are frames divided by rate, whatever the channel count: 11025 / 44100 = 0.25 for the
    // stereo file, 22050 / 22050 = 1.0 for the slower mono one.
    const Case cases[] = {{"mono.wav", 1, 44100, 22050, 0.5f},
                          {"stereo.wav", 2, 44100, 11025, 0.25f},
                          {"mono22k.wav", 1, 22050, 22050, 1.0f}};
    eng::SdlMixer mixer;
    std::string why;
    ASSERT_TRUE(mixer.Open([&](const std::string& w) { why = w; })) << why;
    for (const Case& c : cases) {
        const std::string path = dir.str() + "/" + c.name;
        testing_support::WriteSilentWav(path, c.channels, c.rate, c.frames);
        EXPECT_NEAR(mixer.ClipLength(path), c.seconds, 0.002f) << c.name;
    }
}

TEST(SdlMixerTest, MixesInOneChannelAsTheGameSoundsAreMono) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::SdlMixer mixer;
    std::string why;
    ASSERT_TRUE(mixer.Open([&](const std::string& w) { why = w; })) << why;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns 0 when no audio device is open; otherwise it reports what the device
    // was really opened with, which can differ from what was asked for.
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 44100);
}

}  // namespace
