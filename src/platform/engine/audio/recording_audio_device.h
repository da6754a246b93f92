// Recording audio device: plays nothing, keeps the requests in order (the headless
// backend's sound, read by tests). Source-wide actions name the source's last played clip.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_device.h"

namespace eng {

struct AudioRecord {
    std::string clip;    // empty for source-wide actions and vibration
    std::string action;  // play, oneshot, stop, pause, resume, rewind, volume, vibrate, silence, unsilence
    uint64_t source = 0;
    float volume = 1.0f;  // 0..1
    bool loop = false;
    double time = 0.0;  // real seconds since start
    uint64_t frame = 0;
};

class RecordingAudioDevice final : public AudioDevice {
  public:
    RecordingAudioDevice() { records_.reserve(1024); }
    void Play(uint64_t source, const AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(uint64_t source, const AudioClip& clip, float volume) override;
    void Stop(uint64_t source) override;
    void Pause(uint64_t source) override;
    void Resume(uint64_t source) override;
    void Rewind(uint64_t source) override;
    void SetVolume(uint64_t source, float volume) override;
    void Vibrate() override;
    void SetSilenced(bool silenced) override;
    bool silenced() const { return silenced_; }

    // The requests in order: all of them, or in a run of more than kMaxRecords the latest
    // kMaxRecords / 2 or more.
    static constexpr size_t kMaxRecords = 8192;
    const std::vector<AudioRecord>& records() const { return records_; }
    // Records of one action (e.g. "oneshot"), in order.
    std::vector<AudioRecord> Find(const std::string& action) const;
    void Clear() { records_.clear(); }

  private:
    void Add(AudioRecord r);
    std::vector<AudioRecord> records_;
    std::map<uint64_t, std::string> mainClip_;
    bool silenced_ = false;
};

}  // namespace eng
