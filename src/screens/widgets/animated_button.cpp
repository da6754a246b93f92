/*
 * Turns pointer events into a scale animation and a delayed click. Press and release drive
 * PressDown() and Popup(), which animate the same node, so each kills what runs there before
 * starting; the click path is separate and does not wait for the animation.
 */
#include "screens/widgets/animated_button.h"

#include "feedback/audio_controller.h"
#include "platform/tween.h"
#include "util/tool_utils.h"

namespace tarvex {

void AnimatedButton::Describe(eng::TypeBuilder<AnimatedButton>& t) {
    t.Field("interactable", &AnimatedButton::interactable)
        .Field("isPopupAtStart", &AnimatedButton::isPopupAtStart)
        .Field("hasSound", &AnimatedButton::hasSound)
        .Field("maxSize", &AnimatedButton::maxSize)
        .Field("minSize", &AnimatedButton::minSize)
        .Field("duration", &AnimatedButton::duration);
}

void AnimatedButton::Start() {
    if (isPopupAtStart) Popup();
}

// A button hidden in mid-press would otherwise come back at the scale it had when its tweens
// ended.
void AnimatedButton::OnDisable() {
    eng::Tweens::Kill(transform());
    transform()->SetLocalScale(glm::vec3(1.0f));
}

void AnimatedButton::OnPointerDown(const eng::PointerEventData&) { PressDown(); }
void AnimatedButton::OnPointerUp(const eng::PointerEventData&) { Popup(); }

void AnimatedButton::OnPointerClick(const eng::PointerEventData& e) {
    // interactable gates the click alone: a disabled button still scales under the finger but
    // neither sounds nor runs its listeners.
    if (!e.IsPrimary() || !interactable) return;
    if (gameObject()->activeInHierarchy()) {
        eng::Ref<AnimatedButton> self(this);
        ToolUtils::DelayFunction(
            this,
            [self] {
                if (self) self->m_OnClick.Invoke();
            },
            clickDelay);
    }
    if (hasSound) audio::PlayOneHit(SoundFX::Click);
}

void AnimatedButton::PressDown() {
    eng::Tweens::Kill(transform());
    eng::DOScale(transform(), minSize, duration).SetEase(eng::Ease::Linear);
}

// With the defaults the scale goes to 1.1, 0.9 and 1.0 in 0.1 s each, 0.3 s in all, so the
// listeners run while the pop is still moving.
void AnimatedButton::Popup() {
    eng::Tweens::Kill(transform());
    // Targeted at the node so that Kill(transform()) ends the whole pop, not only loose tweens.
    eng::Sequence seq = eng::DOSequence();
    seq.SetTarget(transform());
    seq.Append(eng::DOScale(transform(), maxSize, duration).SetEase(eng::Ease::Linear));
    seq.Append(eng::DOScale(transform(), minSize, duration).SetEase(eng::Ease::Linear));
    seq.Append(eng::DOScale(transform(), 1.0f, duration).SetEase(eng::Ease::Linear));
}

}  // namespace tarvex
