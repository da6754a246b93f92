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

namespace {

// A 16-bit PCM WAV file of `frames` frames of silence.
void WriteWav(const std::string& path, int channels, int rate, int frames) {
    // Writes the integer's bytes in the machine's own order, which gives the little-endian fields
    // a WAV header needs on a little-endian machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    // Two bytes per 16-bit sample: 11025 stereo frames make 11025 * 2 * 2 = 44100 bytes.
    const uint32_t bytes = static_cast<uint32_t>(frames * channels * 2);
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of headers, then the samples.
    u32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, static_cast<uint16_t>(channels));
    u32(o, static_cast<uint32_t>(rate));
    u32(o, static_cast<uint32_t>(rate * channels * 2));
    u16(o, static_cast<uint16_t>(channels * 2));
    u16(o, 16);
    o.write("data", 4);
    u32(o, bytes);
    const std::vector<char> silence(bytes, 0);
    o.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

TEST(SdlMixerTest, ClipLengthsAreRightForMonoAndStereoFiles) {
    // Set before Open, as SDL reads it when the audio starts; the dummy driver needs no sound
    // hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempDir dir;
    struct Case {
        const char* name;
        int channels, rate, frames;
        float seconds;
    };
    // The expected seconds are frames / rate, whatever the channel count: 11025 / 44100 = 0.25 for
    // the stereo file. Counting its samples as frames would give 0.5.
    const Case cases[] = {{"mono.wav", 1, 44100, 22050, 0.5f},
                          {"stereo.wav", 2, 44100, 11025, 0.25f},
                          {"mono22k.wav", 1, 22050, 22050, 1.0f}};
    eng::SdlMixer mixer;
    std::string why;
    ASSERT_TRUE(mixer.Open([&](const std::string& w) { why = w; })) << why;
    for (const Case& c : cases) {
        const std::string path = dir.str() + "/" + c.name;
        WriteWav(path, c.channels, c.rate, c.frames);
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
    // Mix_QuerySpec returns 0 when no device is open, and the values below would then mean
    // nothing.
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 44100);
}

}  // namespace
