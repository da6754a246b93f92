#include "screens/ui_revive.h"

namespace tarvex {

void UIRevive::Awake() {
    eng::Ref<UIRevive> self(this);
    if (btnRevive) btnRevive->onClick.AddListener([] {
        eng::Debug::Log("vanlog: revive needs a rewarded advertisement; no ad service in this build");
    });
    if (btnNoThanks) btnNoThanks->onClick.AddListener([self] {
        if (self && self->onNoRevive_) {
            auto cb = self->onNoRevive_;
            self->onNoRevive_ = nullptr;
            cb();
        }
    });
}

void UIRevive::SetupUI(std::function<void()> success, std::function<void()> noRevive) {
    onSuccess_ = std::move(success);
    onNoRevive_ = std::move(noRevive);
}

}  // namespace tarvex
