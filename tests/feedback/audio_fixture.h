// Test support for sound: an audio controller built in code (a music source and an effects
// source, one music track and the 14 effect clips named after their SoundFX value) and
// readers of what the headless recording device heard.
#pragma once

#include <string>
#include <vector>

#include "feedback/audio_controller.h"
#include "support/engine_fixture.h"

namespace feedback_testing {

inline eng::AudioSource* QuietSource(const std::string& name, eng::Transform* parent) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform()->SetParent(parent);
    auto* s = go->AddComponent<eng::AudioSource>();
    s->playOnAwake = false;
    return s;
}

// An audio controller on a new object with its two sources under it. Its Awake runs here,
// so the stored settings are read (or the copy removes itself) inside this call.
inline tarvex::AudioController* MakeAudioController(const std::string& name = "AudioController",
                                                    float musicLength = 30.0f) {
    eng::GameObject* go = eng::GameObject::Create(name);
    auto* ac = go->AddComponent<tarvex::AudioController>();
    ac->bgSource = QuietSource("BgSource", go->transform());
    ac->oneHitSource = QuietSource("OneHitSource", go->transform());
    ac->bgSource->loop = true;
    ac->bgClip = {eng::AudioClip::Create("Music0", musicLength), eng::AudioClip::Create("Music1", musicLength)};
    for (int i = 0; i < tarvex::kSoundFXCount; ++i)
        ac->oneHit.push_back(eng::AudioClip::Create(tarvex::SoundFXName(static_cast<tarvex::SoundFX>(i)), 0.3f));
    return ac;
}

inline eng::RecordingAudioDevice& Recording() { return *eng::AudioSystem::Current()->recording(); }

// Clips of the one-shots heard so far, in order.
inline std::vector<std::string> OneShots() {
    std::vector<std::string> out;
    for (const eng::AudioRecord& r : Recording().Find("oneshot")) out.push_back(r.clip);
    return out;
}

// How many one-shots of one clip were heard.
inline int OneShotsOf(const std::string& clip) {
    int n = 0;
    for (const eng::AudioRecord& r : Recording().Find("oneshot")) n += r.clip == clip ? 1 : 0;
    return n;
}

// Actions asked of one source, as "action:clip".
inline std::vector<std::string> ActionsOf(const eng::AudioSource* s) {
    std::vector<std::string> out;
    for (const eng::AudioRecord& r : Recording().records())
        if (r.source == s->InstanceId()) out.push_back(r.action + ":" + r.clip);
    return out;
}

inline int Vibrations() { return static_cast<int>(Recording().Find("vibrate").size()); }

}  // namespace feedback_testing
