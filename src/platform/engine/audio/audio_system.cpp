/*
 * Chooses one output device at construction, then ticks the registered sources in the order they
 * were added.
 */
#include "platform/engine/audio/audio_system.h"

#include <algorithm>

#include "platform/engine/audio/audio_source.h"

namespace eng {

AudioSystem::AudioSystem(AudioDevice* backendDevice) {
    if (!backendDevice) {
        recording_ = std::make_unique<RecordingAudioDevice>();
        backendDevice = recording_.get();
    }
    device_ = backendDevice;
}

AudioSystem* AudioSystem::Current() { return Engine::Exists() ? &Engine::Get().audio() : nullptr; }

void AudioSystem::Add(AudioSource* s) {
    // Listed twice, a source would advance by 2 * dt each frame.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::Remove(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::OnLateFrame() {
    const float dt = Time::State().unscaledDeltaTime;
    // Indexing survives a Tick that adds a source and reallocates the vector.
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Tick(dt);
}

void Haptics::Vibrate() {
    // With no engine, only the Trace call below is made.
    if (AudioSystem* a = AudioSystem::Current()) a->device().Vibrate();
    Trace("vibrate");
}

}  // namespace eng
