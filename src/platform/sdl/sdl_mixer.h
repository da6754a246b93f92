// SdlMixer: sound through SDL2_mixer. One music stream (play from start, stop, pause,
// resume, rewind) and one-shots that overlap on mixer channels; looping or pausable sound
// sources get a channel of their own. Clips (Ogg Vorbis, mono) are decoded once by path.
// With no audio device (no sound card, SDL_AUDIODRIVER pointing nowhere) every call is a
// silent no-op; Open reports why in one line.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlMixer {
  public:
    using Log = std::function<void(const std::string&)>;
    SdlMixer() = default;
    ~SdlMixer();
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // Opens the device; on failure returns false and logs one line through `warn`.
    bool Open(Log warn);
    bool ok() const { return open_; }

    // Music (streamed; one at a time).
    bool PlayMusic(const std::string& path, bool loop, float volume);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    void RewindMusic();
    bool MusicPlaying() const;
    void SetMusicVolume(float volume);

    // Decodes every short sound of `folder` (NAME.ogg) now, keyed as `folder`/NAME.ogg, so that
    // the first play of a clip reads no file and allocates nothing. Long files stay on disk:
    // music streams.
    void Preload(const std::string& folder);
    // A fire-and-forget sound on any free channel; returns the channel or -1.
    int PlayOneShot(const std::string& path, float volume);
    // A sound on a given channel (a source's own), replacing what played there.
    int PlayOnChannel(int channel, const std::string& path, bool loop, float volume);
    void StopChannel(int channel);
    void PauseChannel(int channel);
    void ResumeChannel(int channel);
    bool ChannelPlaying(int channel) const;
    bool ChannelPaused(int channel) const;
    void SetChannelVolume(int channel, float volume);
    // Reserves a channel for a sound source (never used by one-shots); -1 when none left.
    int ReserveChannel();
    void ReleaseChannel(int channel);

    // Pauses every channel and the music that is sounding (true), or resumes exactly those
    // (false); what was paused before stays paused.
    void Silence(bool silenced);
    bool silenced() const { return silenced_; }

    // Length of a clip in seconds (0 when it cannot be loaded).
    float ClipLength(const std::string& path);
    int channelCount() const { return channels_; }

  private:
    Mix_Chunk* Chunk(const std::string& path);

    Log warn_;
    bool open_ = false;
    int channels_ = 0;
    int reserved_ = 0;                         // channels 0..reserved_-1 belong to sources
    std::vector<bool> taken_;                  // which reserved channels are in use
    int frequency_ = 44100, outChannels_ = 1;  // samples per second, speakers
    unsigned short format_ = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    bool silenced_ = false;
    std::vector<int> silencedChannels_;     // the channels Silence paused
    bool silencedMusic_ = false;            // Silence paused the music
    static constexpr int kMixChannels = 1;  // speakers asked of the device: the sounds are mono
    static constexpr int kReservedChannels = 8;
    static constexpr int kChannels = 32;
};

}  // namespace eng
