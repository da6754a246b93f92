/*
 * Plays sound through SDL_mixer: clips are decoded whole and kept by path, while music is one
 * stream at a time. Open has to succeed first; until then open_ keeps the other calls from
 * reaching the mixer. One-shots, channel sounds, Preload and ClipLength all go through Chunk, so
 * whichever asks first decodes the clip for the others. ReserveChannel hands out the low channels
 * and ReleaseChannel takes them back; one-shots use a free channel above them.
 */
#include "platform/sdl/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>

namespace eng {

namespace {
// The added 0.5 makes the cast round to the nearest step: 0.7 of 128 is 89.6 and gives 90, not 89.
int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

SdlMixer::~SdlMixer() {
    if (!open_) return;
    // Playback stops before the music and chunks it reads are freed, and both are freed while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [p, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixer::Open(Log warn) {
    if (open_) return true;
    warn_ = warn;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (warn) warn(std::string("AUDIO: no audio device (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    // Every sound and the music are one channel (the sound generator writes mono): mixing in
    // mono keeps each decoded clip at half the bytes of a stereo mix and sounds the same, as
    // SDL plays a mono stream on every speaker. A device that needs two gets them from SDL.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, kMixChannels, 1024) != 0) {
        if (warn)
            warn(std::string("AUDIO: cannot open the audio device (") + Mix_GetError() + "); the game runs silent");
        // Balanced here because the destructor returns early while open_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device may settle on another format than the one asked for; ClipLength needs the one in
    // use.
    Mix_QuerySpec(&frequency_, &format_, &outChannels_);
    channels_ = Mix_AllocateChannels(kChannels);
    reserved_ = Mix_ReserveChannels(kReservedChannels);
    taken_.assign(static_cast<size_t>(reserved_), false);
    open_ = true;
    return true;
}

Mix_Chunk* SdlMixer::Chunk(const std::string& path) {
    if (!open_) return nullptr;
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c && warn_) warn_("AUDIO: cannot load " + path + " (" + Mix_GetError() + ")");
    chunks_[path] = c;  // a failed load is remembered too: one message per clip
    return c;
}

void SdlMixer::Preload(const std::string& folder) {
    if (!open_ || folder.empty()) return;
    // About five seconds of stereo Vorbis: anything longer is music, which streams.
    constexpr std::uintmax_t kMostBytes = 64 * 1024;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code sizeError;
        if (entry.path().extension() != ".ogg" || entry.file_size(sizeError) > kMostBytes || sizeError) continue;
        // The key is the path's exact text, so a later play finds the clip only when it spells the
        // path the same way.
        Chunk((std::filesystem::path(folder) / entry.path().filename()).string());
    }
}

bool SdlMixer::PlayMusic(const std::string& path, bool loop, float volume) {
    if (!open_) return false;
    // The loaded stream is reused when the path is unchanged; a failed load leaves music_ null, so
    // the next call tries again.
    if (path != musicPath_ || !music_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(path.c_str());
        musicPath_ = path;
        if (!music_) {
            if (warn_) warn_("AUDIO: cannot load music " + path + " (" + Mix_GetError() + ")");
            return false;
        }
    }
    Mix_VolumeMusic(MixVolume(volume));
    return Mix_PlayMusic(music_, loop ? -1 : 0) == 0;
}

void SdlMixer::StopMusic() {
    if (open_) Mix_HaltMusic();
}
void SdlMixer::PauseMusic() {
    if (open_) Mix_PauseMusic();
}
void SdlMixer::ResumeMusic() {
    if (open_) Mix_ResumeMusic();
}
void SdlMixer::RewindMusic() {
    if (open_) Mix_RewindMusic();
}
// SDL_mixer counts paused music as playing, hence the second test.
bool SdlMixer::MusicPlaying() const { return open_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }
void SdlMixer::SetMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(MixVolume(volume));
}

int SdlMixer::PlayOneShot(const std::string& path, float volume) {
    Mix_Chunk* c = Chunk(path);
    if (!c) return -1;
    // Passing -1 takes the first free unreserved channel, known only on return, so the volume
    // follows; with none free the sound is dropped.
    const int ch = Mix_PlayChannel(-1, c, 0);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
    return ch;
}

int SdlMixer::PlayOnChannel(int channel, const std::string& path, bool loop, float volume) {
    Mix_Chunk* c = Chunk(path);
    if (!c) return -1;
    Mix_Volume(channel, MixVolume(volume));
    return Mix_PlayChannel(channel, c, loop ? -1 : 0);
}

void SdlMixer::StopChannel(int channel) {
    if (open_ && channel >= 0) Mix_HaltChannel(channel);
}
void SdlMixer::PauseChannel(int channel) {
    if (open_ && channel >= 0) Mix_Pause(channel);
}
void SdlMixer::ResumeChannel(int channel) {
    if (open_ && channel >= 0) Mix_Resume(channel);
}
bool SdlMixer::ChannelPlaying(int channel) const {
    return open_ && channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel);
}
void SdlMixer::Silence(bool silenced) {
    // A repeated true must not reach the code below: the music is already paused by then, so
    // silencedMusic_ would turn false and the music would stay paused after Silence(false).
    if (silenced == silenced_) return;
    silenced_ = silenced;
    if (silenced) {
        for (int ch = 0; ch < channels_; ++ch)
            if (ChannelPlaying(ch)) {
                Mix_Pause(ch);
                silencedChannels_.push_back(ch);
            }
        silencedMusic_ = MusicPlaying();
        if (silencedMusic_) Mix_PauseMusic();
        return;
    }
    for (int ch : silencedChannels_) Mix_Resume(ch);
    silencedChannels_.clear();
    if (silencedMusic_) Mix_ResumeMusic();
    silencedMusic_ = false;
}

bool SdlMixer::ChannelPaused(int channel) const { return open_ && channel >= 0 && Mix_Paused(channel); }
void SdlMixer::SetChannelVolume(int channel, float volume) {
    if (open_ && channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

int SdlMixer::ReserveChannel() {
    for (size_t i = 0; i < taken_.size(); ++i)
        if (!taken_[i]) {
            taken_[i] = true;
            return static_cast<int>(i);
        }
    return -1;
}

void SdlMixer::ReleaseChannel(int channel) {
    if (channel < 0 || channel >= static_cast<int>(taken_.size())) return;
    // Halted before it is marked free, so the next owner does not inherit a sound still playing.
    StopChannel(channel);
    taken_[static_cast<size_t>(channel)] = false;
}

float SdlMixer::ClipLength(const std::string& path) {
    Mix_Chunk* c = Chunk(path);
    if (!c) return 0.0f;
    // Chunks are held in the device's format: 16-bit mono at 44100 Hz is 2 bytes a frame, so 88200
    // bytes last 1 second.
    const int bytesPerFrame = (SDL_AUDIO_BITSIZE(format_) / 8) * outChannels_;
    return bytesPerFrame ? static_cast<float>(c->alen) / static_cast<float>(bytesPerFrame * frequency_) : 0.0f;
}

}  // namespace eng
