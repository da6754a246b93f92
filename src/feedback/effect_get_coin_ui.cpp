#include "feedback/effect_get_coin_ui.h"

namespace tarvex {

void EffectGetCoinUI::Describe(eng::TypeBuilder<EffectGetCoinUI>& t) {
    t.Field("trfCoinContainer", &EffectGetCoinUI::trfCoinContainer)
        .Field("startObj", &EffectGetCoinUI::startObj)
        .Field("endObj", &EffectGetCoinUI::endObj)
        .Field("timeAniExpand", &EffectGetCoinUI::timeAniExpand)
        .Field("timeAniBack", &EffectGetCoinUI::timeAniBack);
}

void EffectGetCoinUI::PlayEffect(std::function<void()> OnComplete) {
    StopEffect();
    playing_ = StartCoroutine(IEPlay(std::move(OnComplete)));
}

void EffectGetCoinUI::StopEffect() {
    StopCoroutine(playing_);
    if (trfCoinContainer) trfCoinContainer->gameObject()->SetActive(false);
}

eng::Routine EffectGetCoinUI::IEPlay(std::function<void()> OnComplete) {
    if (trfCoinContainer) trfCoinContainer->gameObject()->SetActive(true);
    co_await eng::WaitForSeconds(timeAniExpand + timeAniBack);
    if (trfCoinContainer) trfCoinContainer->gameObject()->SetActive(false);
    if (OnComplete) OnComplete();
}

}  // namespace tarvex
