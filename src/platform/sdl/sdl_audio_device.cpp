/*
 * Turns calls keyed by source id into mixer playback. A voice entry remembers each source's
 * reserved channel, or that it holds the one music stream, and its last clip settings; one-shots
 * are tracked separately by channel. Play picks stream or channel, and the later calls follow that
 * choice through the voice's music flag. Finished one-shots stay listed until a call prunes them.
 */
#include "platform/sdl/sdl_audio_device.h"

#include <algorithm>

#include "platform/engine/audio/audio_clip.h"

namespace eng {

// Hands reserved channels back to the mixer, which is held by reference and must outlive this
// device.
SdlAudioDevice::~SdlAudioDevice() {
    for (auto& [id, v] : voices_)
        if (v.channel >= 0) mixer_.ReleaseChannel(v.channel);
}

void SdlAudioDevice::Play(uint64_t source, const AudioClip& clip, bool loop, float volume) {
    if (!mixer_.ok()) return;
    Voice& v = voices_[source];
    v.paused = false;
    v.loop = loop;
    v.volume = volume;
    v.path = clip.path();
    // The stream holds one clip, so a second source's long loop gets a channel while another owns
    // it. A free stream takes a looping clip of 8 seconds, but not one of 7.9.
    const bool stream = loop && clip.length() >= kStreamSeconds && (musicOwner_ == 0 || musicOwner_ == source);
    // This source was streaming and its new clip will not, so the stream is freed for others.
    if (v.music && !stream) {
        mixer_.StopMusic();
        musicOwner_ = 0;
        v.music = false;
    }
    if (stream) {
        // The channel is silenced but stays reserved, ready for a later clip that is not streamed.
        if (v.channel >= 0) mixer_.StopChannel(v.channel);
        v.music = mixer_.PlayMusic(clip.path(), loop, volume);
        if (v.music) musicOwner_ = source;
        return;
    }
    if (v.channel < 0) v.channel = mixer_.ReserveChannel();
    if (v.channel < 0) {
        // Every reserved channel is taken: play it as a one-shot would.
        mixer_.PlayOneShot(clip.path(), volume);
        return;
    }
    mixer_.PlayOnChannel(v.channel, clip.path(), loop, volume);
}

void SdlAudioDevice::PruneOneShots() {
    // A paused one-shot is kept, or Resume could no longer find its channel.
    std::erase_if(oneShots_, [this](const OneShot& o) {
        return !mixer_.ChannelPlaying(o.channel) && !mixer_.ChannelPaused(o.channel);
    });
}

void SdlAudioDevice::PlayOneShot(uint64_t source, const AudioClip& clip, float volume) {
    if (!mixer_.ok()) return;
    PruneOneShots();
    const int ch = mixer_.PlayOneShot(clip.path(), volume);
    if (ch < 0) return;
    // Whatever the channel held before is over now.
    std::erase_if(oneShots_, [ch](const OneShot& o) { return o.channel == ch; });
    oneShots_.push_back({source, ch});
}

void SdlAudioDevice::Stop(uint64_t source) {
    // The predicate also halts each matching channel as its entry is dropped.
    std::erase_if(oneShots_, [&](const OneShot& o) {
        if (o.source != source) return false;
        mixer_.StopChannel(o.channel);
        return true;
    });
    auto it = voices_.find(source);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    if (v.music) {
        mixer_.StopMusic();
        musicOwner_ = 0;
        v.music = false;
    }
    mixer_.StopChannel(v.channel);
    v.paused = false;
}

void SdlAudioDevice::Pause(uint64_t source) {
    PruneOneShots();
    for (const OneShot& o : oneShots_)
        if (o.source == source) mixer_.PauseChannel(o.channel);
    auto it = voices_.find(source);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    v.paused = true;
    if (v.music) mixer_.PauseMusic();
    mixer_.PauseChannel(v.channel);
}

void SdlAudioDevice::Resume(uint64_t source) {
    for (const OneShot& o : oneShots_)
        if (o.source == source) mixer_.ResumeChannel(o.channel);
    auto it = voices_.find(source);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    v.paused = false;
    if (v.music) mixer_.ResumeMusic();
    mixer_.ResumeChannel(v.channel);
}

// A channel voice restarts by playing its remembered clip again, so path, loop and volume must be
// those of the last Play.
void SdlAudioDevice::Rewind(uint64_t source) {
    auto it = voices_.find(source);
    if (it == voices_.end() || it->second.path.empty()) return;
    Voice& v = it->second;
    if (v.music) {
        mixer_.RewindMusic();
        return;
    }
    if (v.channel < 0) return;
    mixer_.PlayOnChannel(v.channel, v.path, v.loop, v.volume);
    // Playing again would leave a paused voice sounding; pausing it makes Resume start from the
    // beginning.
    if (v.paused) mixer_.PauseChannel(v.channel);
}

void SdlAudioDevice::SetVolume(uint64_t source, float volume) {
    // Creates the entry if the source has none yet; a later Play overwrites this volume with its
    // own.
    Voice& v = voices_[source];
    v.volume = volume;
    if (v.music) mixer_.SetMusicVolume(volume);
    mixer_.SetChannelVolume(v.channel, volume);
}

void SdlAudioDevice::Vibrate() { haptics_.Vibrate(); }

bool SdlAudioDevice::IsPlaying(uint64_t source) const {
    auto it = voices_.find(source);
    if (it == voices_.end()) return false;
    return it->second.music ? mixer_.MusicPlaying() : mixer_.ChannelPlaying(it->second.channel);
}

int SdlAudioDevice::OneShotsPlaying(uint64_t source) {
    // Pruning first leaves just playing or paused channels to count.
    PruneOneShots();
    return static_cast<int>(
        std::count_if(oneShots_.begin(), oneShots_.end(), [source](const OneShot& o) { return o.source == source; }));
}

}  // namespace eng
