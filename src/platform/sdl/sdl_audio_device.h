// SdlAudioDevice: the engine's audio device on SDL2_mixer. Each source's main voice is a
// mixer channel of its own (play from the start, loop, pause, resume, rewind, stop); a long
// looping clip (music) is streamed with Mix_Music instead of decoded whole into memory.
// One-shots take any free channel, so they overlap each other and the main voices; the
// channels lent to them are kept in one table of the device (a channel holds one sound at a
// time, so it never outgrows the mixer's channels), which a one-shot adds to without
// allocating.
// Vibrate goes to SDL haptics. With no audio device every call is silent.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/audio/audio_device.h"
#include "platform/sdl/sdl_haptics.h"
#include "platform/sdl/sdl_mixer.h"

namespace eng {

class SdlAudioDevice final : public AudioDevice {
  public:
    SdlAudioDevice(SdlMixer& mixer, SdlHaptics& haptics) : mixer_(mixer), haptics_(haptics) {
        oneShots_.reserve(kOneShotRoom);
    }
    ~SdlAudioDevice() override;

    void Play(uint64_t source, const AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(uint64_t source, const AudioClip& clip, float volume) override;
    void Stop(uint64_t source) override;
    void Pause(uint64_t source) override;
    void Resume(uint64_t source) override;
    void Rewind(uint64_t source) override;
    void SetVolume(uint64_t source, float volume) override;
    void Vibrate() override;
    void SetSilenced(bool silenced) override { mixer_.Silence(silenced); }

    // Whether the source's main voice is sounding (not stopped, paused or finished).
    bool IsPlaying(uint64_t source) const;
    // Channels of this source's one-shots that are still sounding.
    int OneShotsPlaying(uint64_t source);

    // Looping clips at least this long are streamed as music.
    static constexpr float kStreamSeconds = 8.0f;

  private:
    struct Voice {
        int channel = -1;    // main voice's channel; -1 = none yet
        bool music = false;  // main voice is the music stream
        bool paused = false;
        bool loop = false;
        float volume = 1.0f;  // 0..1
        std::string path;
    };
    struct OneShot {
        uint64_t source = 0;
        int channel = -1;
    };
    static constexpr size_t kOneShotRoom = 64;  // entries reserved: more than the mixer has channels
    // Forgets the one-shots that are over (neither playing nor paused).
    void PruneOneShots();

    SdlMixer& mixer_;
    SdlHaptics& haptics_;
    std::unordered_map<uint64_t, Voice> voices_;
    std::vector<OneShot> oneShots_;  // channels lent to one-shots, one entry a channel
    uint64_t musicOwner_ = 0;        // source whose main voice is the music stream
};

}  // namespace eng
