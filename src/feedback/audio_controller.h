// Audio and vibration: one music source and one source for overlapping sound effects, the
// three stored settings (effects, music, vibration), honoured on every request.
// A persistent singleton: the first instance survives scene loads, later ones remove themselves.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace tarvex {

// Sound effects; the value is the index into AudioController::oneHit.
enum class SoundFX {
    PopupOpen = 0,
    PopupClose = 1,
    Click = 2,
    CountCoin = 3,
    HitObstacle = 4,
    GetKey = 5,
    LoseEndGame = 6,
    PopConfesti = 7,
    Touch = 8,
    WinInGame = 9,
    WinEndGame = 10,
    BoyDie = 11,
    BoyYeah = 12,
    ItemPurchase = 13,
};
inline constexpr int kSoundFXCount = 14;
const char* SoundFXName(SoundFX fx);

class AudioController : public eng::Component {
  public:
    // The surviving controller, or none (reads as none once its object has been destroyed,
    // also when the engine that held it has ended).
    static inline eng::Ref<AudioController> Instance;
    static constexpr const char* SETTING_SFX_KEY = "SETTING_SFX_KEY";
    static constexpr const char* SETTING_MUSIC_KEY = "SETTING_MUSIC_KEY";
    static constexpr const char* SETTING_VIBRATE = "SETTING_VIBRATE";

    eng::Ref<eng::AudioSource> bgSource;
    eng::Ref<eng::AudioSource> oneHitSource;
    std::vector<eng::AudioClipPtr> bgClip;  // music tracks by number
    std::vector<eng::AudioClipPtr> oneHit;  // sound effects in SoundFX order
    bool isSettingSfxOn = true;
    bool isSettingMusicOn = true;
    bool isSettingVibrateOn = true;

    static void Describe(eng::TypeBuilder<AudioController>& t);

    void Awake() override;
    void OnDestroy() override;

    static bool IsSettingSfxOn();
    static bool IsSettingMusicOn();
    static bool IsSettingVibrateOn();
    static void SetSettingSfxOn(bool on);
    static void SetSettingMusicOn(bool on);
    static void SetSettingVibrateOn(bool on);

    void PlayOneHit(SoundFX soundFX);
    void PlayMusicBackground(int musicID);
    void StopBgMusic();
    void Pause();
    void UnPause();
    void Vibrate();
    void Reset();
};

// The controller's requests for callers that may run without one (a scene opened on its
// own, a test): each goes to the surviving controller and does nothing when there is none.
namespace audio {
void PlayOneHit(SoundFX soundFX);
void PlayMusicBackground(int musicID);
void StopBgMusic();
void Vibrate();
}  // namespace audio

}  // namespace tarvex
