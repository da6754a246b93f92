// Settings panel of the lobby: a settings button that folds the panel out and in through its
// animator (boolean "isOpen"), and three toggles (vibration, sound effects, music), each of
// which flips one stored setting of the audio controller and shows an overlay on its button
// while the setting is off.
//
// Depends on eng (animator, UI objects), AnimatedButton (every handler runs 0.1 s after the
// tap) and AudioController (the settings, music, effects, vibration).
#pragma once

#include "platform/engine.h"

namespace tarvex {

class AnimatedButton;

class UISetting : public eng::Component {
  public:
    static constexpr const char* IS_OPEN = "isOpen";  // the animator's boolean parameter

    eng::Ref<eng::Animator> anim;  // the panel's animator, on this object
    eng::Ref<AnimatedButton> btnSetting;
    eng::Ref<AnimatedButton> btnVibrate;
    eng::Ref<eng::GameObject> goVibrateDisative;  // shown while vibration is off
    eng::Ref<AnimatedButton> btnSound;
    eng::Ref<eng::GameObject> goSoundDisative;  // shown while sound effects are off
    eng::Ref<AnimatedButton> btnMusic;
    eng::Ref<eng::GameObject> goMusicDisative;  // shown while music is off
    bool isSettingOpened = false;               // folded out

    static void Describe(eng::TypeBuilder<UISetting>& t);

    // Takes the animator from this object and each overlay as the first child of its button's
    // node, then binds the four handlers.
    void Awake() override;
    // Shows each overlay exactly while its setting is off. Runs on every press of the four
    // buttons, never before the first one: the authored look is folded in.
    void UpdateButtonUI();

  private:
    void OnSetting();
    void OnVibrate();
    void OnSound();
    void OnMusic();
};

}  // namespace tarvex
