// Revive offer: continue the run once by watching a rewarded advertisement, or decline.
// The advertisement service is not wired in yet: the revive button says so in the log.
#pragma once

#include <functional>

#include "platform/engine.h"

namespace tarvex {

class UIRevive : public eng::Component {
public:
    eng::Ref<eng::Button> btnRevive;
    eng::Ref<eng::Button> btnNoThanks;

    static void Describe(eng::TypeBuilder<UIRevive>& t) {
        t.Field("btnRevive", &UIRevive::btnRevive).Field("btnNoThanks", &UIRevive::btnNoThanks);
    }
    void Awake() override;
    void SetupUI(std::function<void()> callbackReviveSuccess, std::function<void()> callbackNoRevive);

private:
    std::function<void()> onSuccess_;
    std::function<void()> onNoRevive_;
};

}  // namespace tarvex
