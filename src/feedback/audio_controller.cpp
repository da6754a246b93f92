/*
 * Plays music and sound effects and vibrates, each only while its setting is on. The first
 * controller to wake becomes Instance and loads the three flags from the stored settings; from
 * then on the flags answer queries, and the static setters update flag and store together. With no
 * controller, the static getters and setters work on the store alone, and the functions in
 * namespace audio do nothing.
 */
#include "feedback/audio_controller.h"

#include "economy/player_pref_x.h"

namespace tarvex {

const char* SoundFXName(SoundFX fx) {
    // The names stand in the order of the SoundFX values, which index them.
    static const char* names[kSoundFXCount] = {"PopupOpen",  "PopupClose",  "Click",       "CountCoin",   "HitObstacle",
                                               "GetKey",     "LoseEndGame", "PopConfesti", "Touch",       "WinInGame",
                                               "WinEndGame", "BoyDie",      "BoyYeah",     "ItemPurchase"};
    const int i = static_cast<int>(fx);
    // A value cast from an integer outside the enum gives "?" instead of reading past the table.
    return i >= 0 && i < kSoundFXCount ? names[i] : "?";
}

void AudioController::Describe(eng::TypeBuilder<AudioController>& t) {
    t.Field("bgSource", &AudioController::bgSource)
        .Field("oneHitSource", &AudioController::oneHitSource)
        .Field("bgClip", &AudioController::bgClip)
        .Field("oneHit", &AudioController::oneHit);
}

void AudioController::Awake() {
    if (!Instance) {
        Instance = this;
        isSettingSfxOn = PlayerPrefX::GetBool(SETTING_SFX_KEY, true);
        isSettingMusicOn = PlayerPrefX::GetBool(SETTING_MUSIC_KEY, true);
        isSettingVibrateOn = PlayerPrefX::GetBool(SETTING_VIBRATE, true);
    } else if (Instance.Get() != this) {
        eng::Destroy(gameObject());
        // The surviving controller falls silent when a later one appears, and music stays off
        // until it is requested again.
        Instance->Reset();
    }
    eng::DontDestroyOnLoad(gameObject());
}

void AudioController::OnDestroy() {
    // A later controller being destroyed must not clear the reference to the survivor.
    if (Instance == this) Instance = nullptr;
}

bool AudioController::IsSettingSfxOn() {
    return Instance ? Instance->isSettingSfxOn : PlayerPrefX::GetBool(SETTING_SFX_KEY, true);
}
bool AudioController::IsSettingMusicOn() {
    return Instance ? Instance->isSettingMusicOn : PlayerPrefX::GetBool(SETTING_MUSIC_KEY, true);
}
bool AudioController::IsSettingVibrateOn() {
    return Instance ? Instance->isSettingVibrateOn : PlayerPrefX::GetBool(SETTING_VIBRATE, true);
}
void AudioController::SetSettingSfxOn(bool on) {
    if (Instance) Instance->isSettingSfxOn = on;
    PlayerPrefX::SetBool(SETTING_SFX_KEY, on);
}
void AudioController::SetSettingMusicOn(bool on) {
    // The flag is looked at when music is next requested; a track already playing needs
    // StopBgMusic.
    if (Instance) Instance->isSettingMusicOn = on;
    PlayerPrefX::SetBool(SETTING_MUSIC_KEY, on);
}
void AudioController::SetSettingVibrateOn(bool on) {
    if (Instance) Instance->isSettingVibrateOn = on;
    PlayerPrefX::SetBool(SETTING_VIBRATE, on);
}

void AudioController::PlayOneHit(SoundFX fx) {
    if (!isSettingSfxOn || !oneHitSource) return;
    const size_t i = static_cast<size_t>(fx);
    // A negative value becomes a huge size_t and fails this one bound check. Effects without a
    // clip are skipped.
    if (i < oneHit.size() && oneHit[i]) oneHitSource->PlayOneShot(oneHit[i]);
}

void AudioController::PlayMusicBackground(int musicID) {
    if (!isSettingMusicOn || !bgSource) return;
    // An unknown track number leaves the current music playing.
    if (musicID < 0 || static_cast<size_t>(musicID) >= bgClip.size()) return;
    bgSource->clip = bgClip[static_cast<size_t>(musicID)];
    bgSource->Play();
}

void AudioController::StopBgMusic() {
    if (bgSource) bgSource->Stop();
}
void AudioController::Pause() {
    // Stopping and pausing ignore the settings, so they also work after music was switched off.
    if (bgSource) bgSource->Pause();
}
void AudioController::UnPause() {
    if (bgSource) bgSource->UnPause();
}
void AudioController::Vibrate() {
    if (isSettingVibrateOn) eng::Haptics::Vibrate();
}
void AudioController::Reset() {
    if (bgSource) bgSource->Stop();
    if (oneHitSource) oneHitSource->Stop();
    // Rewinding comes after the stop, so playback next begins at the start of the track.
    if (bgSource) bgSource->SetTime(0.0f);
}

namespace audio {
void PlayOneHit(SoundFX soundFX) {
    if (AudioController::Instance) AudioController::Instance->PlayOneHit(soundFX);
}
void PlayMusicBackground(int musicID) {
    if (AudioController::Instance) AudioController::Instance->PlayMusicBackground(musicID);
}
void StopBgMusic() {
    if (AudioController::Instance) AudioController::Instance->StopBgMusic();
}
void Vibrate() {
    if (AudioController::Instance) AudioController::Instance->Vibrate();
}
}  // namespace audio

}  // namespace tarvex
