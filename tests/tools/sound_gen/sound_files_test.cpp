// The generated sound effects and music, as shipped (Ogg Vorbis) and decoded: present, in the
// game's playback format, of a sane length, unclipped, and free of clicks at their ends (and,
// for the music, at the loop point).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "build_config.h"
#include "feedback/audio_controller.h"
#include "support/ogg_reader.h"

namespace {

using testing_support::ReadOgg;
using testing_support::WavData;

const std::filesystem::path audioDir = std::filesystem::path(TARVEX_GENERATED_DIR) / "audio";

// The generator's list: the sound effects (index i is the clip for SoundFX value i), then the
// music tracks.
const std::vector<std::string> effectNames = {
#define TARVEX_SOUND_EFFECT(name, seconds, peak) #name,
#include "sound_gen/sound_list.h"
};
const std::vector<std::string> musicNames = {
#define TARVEX_MUSIC(name, render) #name,
#include "sound_gen/sound_list.h"
};

constexpr int clipLevel = 32000;  // a sample this loud counts as clipped
constexpr int quietLevel = 300;   // under 1% of full scale: inaudible as a click

int Peak(const WavData& wav) {
    int peak = 0;
    for (std::int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

void ExpectPlaybackFormat(const WavData& wav, const std::string& name) {
    ASSERT_TRUE(wav.error.empty()) << wav.error;
    EXPECT_EQ(wav.format, 1) << name << " is not integer PCM";
    EXPECT_EQ(wav.channels, 1) << name;
    EXPECT_EQ(wav.sampleRate, 44100) << name;
    EXPECT_EQ(wav.bitsPerSample, 16) << name;
}

class SoundEffectFile : public testing::TestWithParam<std::string> {};

TEST_P(SoundEffectFile, IsShortAudibleUnclippedAndSilentAtBothEnds) {
    const std::string name = GetParam();
    const WavData wav = ReadOgg(audioDir / (name + ".ogg"));
    ExpectPlaybackFormat(wav, name);
    ASSERT_FALSE(wav.samples.empty()) << name;
    EXPECT_GE(wav.Seconds(), 0.03) << name;
    EXPECT_LE(wav.Seconds(), 2.5) << name;
    const int peak = Peak(wav);
    EXPECT_LT(peak, clipLevel) << name << " clips";
    EXPECT_GT(peak, 8000) << name << " is nearly silent";
    EXPECT_LE(std::abs(wav.samples.front()), quietLevel) << name << " starts with a click";
    EXPECT_LE(std::abs(wav.samples.back()), quietLevel) << name << " ends with a click";
}

INSTANTIATE_TEST_SUITE_P(EverySoundFx, SoundEffectFile, testing::ValuesIn(effectNames),
                         [](const testing::TestParamInfo<std::string>& testCase) { return testCase.param; });

TEST(SoundEffectFiles, AreListedInTheOrderOfTheGamesSoundFxValues) {
    ASSERT_EQ(effectNames.size(), static_cast<std::size_t>(tarvex::kSoundFXCount));
    for (int i = 0; i < tarvex::kSoundFXCount; ++i) {
        EXPECT_EQ(effectNames[i], tarvex::SoundFXName(static_cast<tarvex::SoundFX>(i))) << "SoundFX value " << i;
    }
}

TEST(SoundEffectFiles, NoTwoEffectsAreTheSameClip) {
    std::vector<std::vector<std::int16_t>> clips;
    for (const std::string& name : effectNames) clips.push_back(ReadOgg(audioDir / (name + ".ogg")).samples);
    for (std::size_t i = 0; i < clips.size(); ++i) {
        for (std::size_t j = i + 1; j < clips.size(); ++j) {
            EXPECT_NE(clips[i], clips[j]) << effectNames[i] << " and " << effectNames[j] << " are identical";
        }
    }
}

class MusicFile : public testing::TestWithParam<std::string> {};

TEST_P(MusicFile, IsAnUnclippedLoopOfTwentyToFortySeconds) {
    const std::string name = GetParam();
    const WavData wav = ReadOgg(audioDir / (name + ".ogg"));
    ExpectPlaybackFormat(wav, name);
    EXPECT_GE(wav.Seconds(), 20.0) << name;
    EXPECT_LE(wav.Seconds(), 40.0) << name;
    EXPECT_LT(Peak(wav), clipLevel) << name;
    double energy = 0.0;
    for (std::int16_t s : wav.samples) energy += static_cast<double>(s) * s;
    const double rms = std::sqrt(energy / static_cast<double>(std::max<std::size_t>(wav.samples.size(), 1)));
    EXPECT_GT(rms, 0.03 * 32768.0) << name << " is too quiet to be heard under the effects";
}

TEST_P(MusicFile, EndJoinsItsStartWithoutAClick) {
    const WavData wav = ReadOgg(audioDir / (GetParam() + ".ogg"));
    ASSERT_TRUE(wav.error.empty()) << wav.error;
    const std::vector<std::int16_t>& s = wav.samples;
    ASSERT_GT(s.size(), 1000u);
    // Across the loop point both the step and the change of slope must be no bigger than
    // nine in ten of the ordinary ones inside the track: a cut or a jump would stand out.
    std::vector<int> steps;
    std::vector<int> bends;
    for (std::size_t i = 2; i < s.size(); ++i) {
        steps.push_back(std::abs(s[i] - s[i - 1]));
        bends.push_back(std::abs(s[i] - 2 * s[i - 1] + s[i - 2]));
    }
    auto ninetieth = [](std::vector<int> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() * 9 / 10), v.end());
        return std::max(v[v.size() * 9 / 10], 16);
    };
    const int stepLimit = ninetieth(steps);
    const int bendLimit = ninetieth(bends);
    const std::size_t last = s.size() - 1;
    EXPECT_LE(std::abs(s[0] - s[last]), stepLimit) << "loop point jumps";
    EXPECT_LE(std::abs(s[0] - 2 * s[last] + s[last - 1]), bendLimit) << "loop point bends into the start";
    EXPECT_LE(std::abs(s[1] - 2 * s[0] + s[last]), bendLimit) << "loop point bends out of the end";
}

INSTANTIATE_TEST_SUITE_P(EveryMusicTrack, MusicFile, testing::ValuesIn(musicNames),
                         [](const testing::TestParamInfo<std::string>& testCase) { return testCase.param; });

}  // namespace
