/*
 * Stands in for a sound device by logging each request as an AudioRecord instead of playing it.
 * All requests pass through Add, which stamps them and caps the log, and Find picks them out by
 * action.
 */
#include "platform/engine/audio/recording_audio_device.h"

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/engine_context.h"

namespace eng {

void RecordingAudioDevice::Add(AudioRecord r) {
    // Without an engine there is no clock to read, so the record keeps the time and frame it came
    // with.
    if (Engine::Exists()) {
        r.time = Engine::Get().time().realtime;
        r.frame = Engine::Get().time().frameCount;
    }
    // A long run (a soak, a demo) keeps the latest records only: past the cap the older half
    // goes, in place, so that the log's storage stops growing.
    if (records_.size() >= kMaxRecords)
        records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(kMaxRecords / 2));
    records_.push_back(std::move(r));
}

void RecordingAudioDevice::Play(uint64_t source, const AudioClip& clip, bool loop, float volume) {
    // Later requests carry only the source id, so the name is kept here for their records.
    // One-shots leave it alone, and a stop after one still names the main clip.
    mainClip_[source] = clip.name();
    Add({clip.name(), "play", source, volume, loop});
}
void RecordingAudioDevice::PlayOneShot(uint64_t source, const AudioClip& clip, float volume) {
    Add({clip.name(), "oneshot", source, volume});
}
// A source that never played a main clip gets an empty name, as the map lookup creates the entry.
void RecordingAudioDevice::Stop(uint64_t source) { Add({mainClip_[source], "stop", source}); }
void RecordingAudioDevice::Pause(uint64_t source) { Add({mainClip_[source], "pause", source}); }
void RecordingAudioDevice::Resume(uint64_t source) { Add({mainClip_[source], "resume", source}); }
void RecordingAudioDevice::Rewind(uint64_t source) { Add({mainClip_[source], "rewind", source}); }
void RecordingAudioDevice::SetVolume(uint64_t source, float volume) {
    Add({mainClip_[source], "volume", source, volume});
}
void RecordingAudioDevice::Vibrate() { Add({"", "vibrate"}); }
void RecordingAudioDevice::SetSilenced(bool silenced) {
    silenced_ = silenced;
    Add({"", silenced ? "silence" : "unsilence"});
}

// Returns copies in the order they were logged, so later requests do not disturb the result.
std::vector<AudioRecord> RecordingAudioDevice::Find(const std::string& action) const {
    std::vector<AudioRecord> out;
    for (const AudioRecord& r : records_)
        if (r.action == action) out.push_back(r);
    return out;
}

}  // namespace eng
