/*
 * Keeps a source's own account of what is playing beside the device's. Each request updates the
 * flags, the position and the one-shot list, then goes to the device and the trace. The device
 * never reports back, so Tick decides by elapsed time and clip length when a sound has ended.
 * Without an audio system the account still runs and the device calls are skipped.
 */
#include "platform/engine/audio/audio_source.h"

#include <cmath>

#include "platform/engine/audio/audio_system.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"

namespace eng {

namespace {

AudioDevice* Device() {
    AudioSystem* a = AudioSystem::Current();
    return a ? &a->device() : nullptr;
}

void TraceSound(const std::string& clip, const char* action) {
    if (TraceEnabled()) Trace("sound", {{"clip", clip}, {"action", action}});
}

}  // namespace

AudioSource::~AudioSource() { membership_.Leave(this); }

void AudioSource::OnEnable() {
    membership_.Join(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    membership_.Leave(this);
}

// Sends the volume only when it changed. The first value is just stored, since Play and
// PlayOneShot hand the volume to the device themselves.
void AudioSource::SyncVolume() {
    const float v = EffectiveVolume();
    if (v == sentVolume_) return;
    const bool first = sentVolume_ < 0.0f;
    sentVolume_ = v;
    if (!first)
        if (AudioDevice* d = Device()) d->SetVolume(InstanceId(), v);
}

void AudioSource::Play() {
    if (!clip) return;
    SyncVolume();
    mainActive_ = true;
    paused_ = false;
    time_ = 0.0f;
    if (AudioDevice* d = Device()) d->Play(InstanceId(), *clip, loop, EffectiveVolume());
    TraceSound(clip->name(), "play");
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("AUDIO: PlayOneShot without a clip on '" +
                          (gameObject() ? gameObject()->Path() : std::string("?")) + "'");
        return;
    }
    SyncVolume();
    oneShots_.push_back(oneShot->length());
    if (AudioDevice* d = Device()) d->PlayOneShot(InstanceId(), *oneShot, EffectiveVolume() * volumeScale);
    TraceSound(oneShot->name(), "oneshot");
}

void AudioSource::Stop() {
    // With nothing started or paused, neither the device nor the trace hears of the call, as when
    // a silent source is disabled.
    if (!mainActive_ && !paused_ && oneShots_.empty()) return;
    mainActive_ = paused_ = false;
    time_ = 0.0f;
    oneShots_.clear();
    if (AudioDevice* d = Device()) d->Stop(InstanceId());
    TraceSound(clip ? clip->name() : std::string(), "stop");
}

void AudioSource::Pause() {
    if (paused_ || (!mainActive_ && oneShots_.empty())) return;
    paused_ = true;
    if (AudioDevice* d = Device()) d->Pause(InstanceId());
    TraceSound(clip ? clip->name() : std::string(), "pause");
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioDevice* d = Device()) d->Resume(InstanceId());
    TraceSound(clip ? clip->name() : std::string(), "resume");
}

void AudioSource::SetTime(float seconds) {
    time_ = std::max(0.0f, seconds);
    // AudioDevice offers a rewind but no seek, so any other position changes only the time kept
    // here.
    if (time_ == 0.0f && mainActive_) {
        if (AudioDevice* d = Device()) d->Rewind(InstanceId());
        TraceSound(clip ? clip->name() : std::string(), "rewind");
    }
}

void AudioSource::Tick(float dt) {
    // volume and mute are plain fields, so a change to them is noticed here; this precedes the
    // pause check so that it also reaches a paused source.
    SyncVolume();
    if (paused_) return;
    for (size_t i = 0; i < oneShots_.size();) {
        oneShots_[i] -= dt;
        if (oneShots_[i] <= 0.0f) {
            // The last entry fills the gap and i stays put, so the moved entry is counted down in
            // this same pass. Order does not matter here.
            oneShots_[i] = oneShots_.back();
            oneShots_.pop_back();
        } else {
            ++i;
        }
    }
    if (!mainActive_ || !clip) return;
    time_ += dt;
    const float len = clip->length();
    if (time_ < len) return;
    if (loop && len > 0.0f) {
        // Keeps the overshoot: with a 2 s clip, 2.03 s becomes 0.03 s. A looping clip of length 0
        // takes the other branch, as fmod by 0 gives NaN.
        time_ = std::fmod(time_, len);
    } else {
        time_ = 0.0f;
        mainActive_ = false;
    }
}

}  // namespace eng
