// Audio source: plays its clip (Play: from the start; Pause / UnPause keep the place; Stop)
// and overlapping one-shots of any clip. Its position runs on real time: sound goes on
// while the game's time scale is 0. Disabling the component stops it.
#pragma once

#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/system_membership.h"

namespace eng {

class AudioSystem;

class AudioSource : public Component {
  public:
    AudioSource() { oneShots_.reserve(8); }  // a few one-shots at once without allocating
    ~AudioSource() override;

    AudioClipPtr clip;
    bool loop = false;
    float volume = 1.0f;  // 0..1
    bool mute = false;
    bool playOnAwake = true;  // plays the clip whenever the component is enabled

    void Play();
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    // The clip is playing (not paused, not finished). One-shots do not count.
    bool isPlaying() const { return mainActive_ && !paused_; }
    bool isPaused() const { return paused_; }
    float time() const { return time_; }  // seconds into the clip
    void SetTime(float seconds);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // Advances the play position by dt real seconds (the engine calls this every frame).
    void Tick(float dt);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<AudioSource>& t) {
        t.Field("clip", &AudioSource::clip)
            .Field("loop", &AudioSource::loop)
            .Field("volume", &AudioSource::volume)
            .Field("mute", &AudioSource::mute)
            .Field("playOnAwake", &AudioSource::playOnAwake);
    }

  private:
    float EffectiveVolume() const { return mute ? 0.0f : volume; }
    void SyncVolume();

    bool mainActive_ = false;      // the clip was started and has not ended or been stopped
    bool paused_ = false;          // the whole source (clip and one-shots) is paused
    float time_ = 0.0f;            // seconds played of the clip
    std::vector<float> oneShots_;  // seconds left of each one-shot
    float sentVolume_ = -1.0f;     // volume (0..1) last sent to the device; -1 = none yet
    SystemMembership<AudioSystem> membership_;
};

// Device vibration.
class Haptics {
  public:
    static void Vibrate();
};

}  // namespace eng
