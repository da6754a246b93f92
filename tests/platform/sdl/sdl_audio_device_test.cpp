// The SDL audio device's one-shots: each source's are its own to count, stop, pause and
// resume, whatever other sources play, and a channel that a finished one-shot gave back is
// counted only for the sound it holds now.
#include "platform/sdl/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "support/engine_fixture.h"
#include "support/wav_file.h"

namespace {

class SdlAudioDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        ASSERT_TRUE(mixer.Open([&](const std::string& w) { why = w; })) << why;
        testing_support::WriteSilentWav(dir.str() + "/long.wav", 1, 22050, 30 * 22050);
        clip = eng::AudioClip::FromFile("long", dir.str() + "/long.wav");
        ASSERT_NE(clip, nullptr);
    }
    testing_support::TempDir dir;
    eng::SdlMixer mixer;
    eng::SdlHaptics haptics;
    std::shared_ptr<const eng::AudioClip> clip;
};

}  // namespace

TEST_F(SdlAudioDeviceTest, EachSourceCountsStopsPausesAndResumesOnlyItsOwnOneShots) {
    eng::SdlAudioDevice device(mixer, haptics);
    constexpr uint64_t kA = 7, kB = 9;
    device.PlayOneShot(kA, *clip, 1.0f);
    device.PlayOneShot(kA, *clip, 1.0f);
    device.PlayOneShot(kB, *clip, 1.0f);
    EXPECT_EQ(device.OneShotsPlaying(kA), 2);
    EXPECT_EQ(device.OneShotsPlaying(kB), 1);
    device.Pause(kB);
    EXPECT_EQ(device.OneShotsPlaying(kB), 1) << "a paused one-shot is still the source's";
    device.Stop(kA);
    EXPECT_EQ(device.OneShotsPlaying(kA), 0);
    EXPECT_EQ(device.OneShotsPlaying(kB), 1) << "stopping one source leaves the other's sound";
    device.Resume(kB);
    EXPECT_EQ(device.OneShotsPlaying(kB), 1);
    device.Stop(kB);
    EXPECT_EQ(device.OneShotsPlaying(kB), 0);
    // The stopped channels are free again and go to new one-shots, counted once each.
    for (int i = 0; i < 3; ++i) device.PlayOneShot(kB, *clip, 1.0f);
    EXPECT_EQ(device.OneShotsPlaying(kB), 3);
    EXPECT_EQ(device.OneShotsPlaying(kA), 0);
}

TEST_F(SdlAudioDeviceTest, MoreOneShotsThanChannelsCountOnlyThoseThatSound) {
    eng::SdlAudioDevice device(mixer, haptics);
    // Far more than the mixer has channels: those that found no free channel do not sound.
    for (int i = 0; i < 100; ++i) device.PlayOneShot(static_cast<uint64_t>(1 + i % 2), *clip, 1.0f);
    const int sounding = device.OneShotsPlaying(1) + device.OneShotsPlaying(2);
    EXPECT_GT(sounding, 0);
    EXPECT_LE(sounding, mixer.channelCount());
}
