// Audio system: the device sound goes to (the backend's, or a recording one when the
// backend has none), the set of enabled audio sources, advanced every frame by real time.
// Every request is also traced as kind "sound" {clip, action}; vibration as "vibrate".
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/audio/audio_device.h"
#include "platform/engine/audio/recording_audio_device.h"
#include "platform/engine/engine_context.h"

namespace eng {

class AudioSource;

class AudioSystem final : public EngineSystem {
  public:
    explicit AudioSystem(AudioDevice* backendDevice);
    static AudioSystem* Current();

    AudioDevice& device() { return *device_; }
    // The recording device when the backend has no sound of its own; else null.
    RecordingAudioDevice* recording() { return recording_.get(); }

    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    void OnLateFrame() override;

  private:
    std::unique_ptr<RecordingAudioDevice> recording_;
    AudioDevice* device_ = nullptr;
    std::vector<AudioSource*> sources_;
};

}  // namespace eng
