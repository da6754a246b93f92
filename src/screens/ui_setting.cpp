/*
 * Flips the stored vibration, sound and music settings and keeps the button overlays in step. The
 * audio controller holds the state; this panel reads it back after each flip and itself remembers
 * just whether it is folded out. Awake() finds the overlays, then routes each button to its
 * handler.
 */
#include "screens/ui_setting.h"

#include "feedback/audio_controller.h"
#include "screens/widgets/animated_button.h"

namespace tarvex {

namespace {

// The first child of a button's node, or none.
eng::GameObject* FirstChildOf(const eng::Ref<AnimatedButton>& button) {
    // A missing button or one without children yields null, which SetShown() skips, so a button
    // can go without an overlay.
    if (!button || button->transform()->childCount() == 0) return nullptr;
    return button->transform()->GetChild(0)->gameObject();
}

void SetShown(const eng::Ref<eng::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

void UISetting::Describe(eng::TypeBuilder<UISetting>& t) {
    t.Field("btnSetting", &UISetting::btnSetting)
        .Field("btnVibrate", &UISetting::btnVibrate)
        .Field("btnSound", &UISetting::btnSound)
        .Field("btnMusic", &UISetting::btnMusic);
}

void UISetting::Awake() {
    anim = GetComponent<eng::Animator>();
    goVibrateDisative = FirstChildOf(btnVibrate);
    goSoundDisative = FirstChildOf(btnSound);
    goMusicDisative = FirstChildOf(btnMusic);
    eng::Ref<UISetting> self(this);
    // The handler travels as a member pointer, so one lambda serves all four buttons; self is
    // tested at each press because the listener can outlive the panel.
    auto bind = [self](const eng::Ref<AnimatedButton>& button, void (UISetting::*handler)()) {
        if (!button) return;
        button->onClick().AddListener([self, handler] {
            if (self) (self.Get()->*handler)();
        });
    };
    bind(btnSetting, &UISetting::OnSetting);
    bind(btnVibrate, &UISetting::OnVibrate);
    bind(btnSound, &UISetting::OnSound);
    bind(btnMusic, &UISetting::OnMusic);
}

void UISetting::UpdateButtonUI() {
    SetShown(goVibrateDisative, !AudioController::IsSettingVibrateOn());
    SetShown(goMusicDisative, !AudioController::IsSettingMusicOn());
    SetShown(goSoundDisative, !AudioController::IsSettingSfxOn());
}

// Refreshing here gives the overlays their first real state, since Awake() leaves them as
// authored.
void UISetting::OnSetting() {
    isSettingOpened = !isSettingOpened;
    if (anim) anim->SetBool(IS_OPEN, isSettingOpened);
    UpdateButtonUI();
}

void UISetting::OnVibrate() {
    AudioController::SetSettingVibrateOn(!AudioController::IsSettingVibrateOn());
    // A sample buzz: Vibrate() only buzzes when vibration is now on.
    audio::Vibrate();
    UpdateButtonUI();
}

void UISetting::OnSound() {
    AudioController::SetSettingSfxOn(!AudioController::IsSettingSfxOn());
    UpdateButtonUI();
    // Heard only when sound effects are now on.
    audio::PlayOneHit(SoundFX::Click);
}

// The flip comes first, since the branch reads the new value: turning music on starts it at once,
// turning it off stops it.
void UISetting::OnMusic() {
    AudioController::SetSettingMusicOn(!AudioController::IsSettingMusicOn());
    if (AudioController::IsSettingMusicOn())
        audio::PlayMusicBackground(0);
    else
        audio::StopBgMusic();
    UpdateButtonUI();
}

}  // namespace tarvex
