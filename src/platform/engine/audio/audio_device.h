// Audio device: what a backend plays sound and vibration with. Each audio source has one
// main voice (Play: from the start, looping or not; pause, resume, rewind, stop) and any
// number of overlapping one-shots. Stop and pause act on the one-shots of the source too.
#pragma once

#include <cstdint>

namespace eng {

class AudioClip;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void Play(uint64_t source, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void PlayOneShot(uint64_t source, const AudioClip& clip, float volume) = 0;
    virtual void Stop(uint64_t source) = 0;
    virtual void Pause(uint64_t source) = 0;
    virtual void Resume(uint64_t source) = 0;
    // Main voice back to its start, keeping its play / pause state.
    virtual void Rewind(uint64_t source) = 0;
    virtual void SetVolume(uint64_t source, float volume) = 0;
    virtual void Vibrate() = 0;
    // The application went to the background (true) or came back: every sound stops where it
    // is and goes on from there, whatever the sources did meanwhile.
    virtual void SetSilenced(bool silenced) = 0;
};

}  // namespace eng
