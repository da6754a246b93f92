/*
 * Plays coin-fly effects in endless rounds for viewing. Start launches a coroutine that calls
 * PlayRound at a steady interval; each round sets the spread mode on the pooled UI effects and the
 * world effect, then plays one of each. Only the UI flight's completion raises the counter.
 */
#include "feedback/coin_fly_preview.h"

#include <string>

#include "feedback/effect_get_coin.h"
#include "feedback/effect_get_coin_ui.h"
#include "feedback/effect_manager.h"
#include "platform/tween.h"

namespace tarvex {

void CoinFlyPreview::Describe(eng::TypeBuilder<CoinFlyPreview>& t) {
    t.Field("effectManager", &CoinFlyPreview::effectManager)
        .Field("trfStartUI", &CoinFlyPreview::trfStartUI)
        .Field("effectWorld", &CoinFlyPreview::effectWorld)
        .Field("txtCoin", &CoinFlyPreview::txtCoin)
        .Field("txtModeUI", &CoinFlyPreview::txtModeUI)
        .Field("txtModeWorld", &CoinFlyPreview::txtModeWorld)
        .Field("timeFirstRound", &CoinFlyPreview::timeFirstRound)
        .Field("period", &CoinFlyPreview::period, [](float v, const eng::LinkContext& c) {
            // The negated test also refuses NaN. The period is the only pause in the endless loop
            // of IERounds.
            if (!(v > 0.0f)) c.Fail("seconds, more than 0");
        });
}

void CoinFlyPreview::Start() {
    if (txtCoin) txtCoin->SetText(std::to_string(totalCoin));
    StartCoroutine(IERounds());
}

// With the defaults, rounds begin about 0.5, 3.5 and 6.5 seconds after the start.
eng::Routine CoinFlyPreview::IERounds() {
    co_await eng::WaitForSeconds(timeFirstRound);
    while (true) {
        PlayRound();
        co_await eng::WaitForSeconds(period);
    }
}

void CoinFlyPreview::PlayRound() {
    // Taken before the count goes up, so the first round is static and is logged as round 1.
    const bool isStatic = round % 2 == 0;
    ++round;
    const char* modeName = isStatic ? "STATIC_EXPAND_POSITION" : "DYNAMIC_EXPAND_POSITION";
    eng::Debug::Log("CoinFlyPreview: round " + std::to_string(round) + ", " + modeName);
    // The completion action may run after this component is destroyed; the reference then reads as
    // none and the action does nothing.
    eng::Ref<CoinFlyPreview> self(this);
    if (effectManager) {
        // Every pooled effect plays in this round's mode; the pool picks the next one.
        for (const eng::Ref<EffectGetCoinUI>& fx : effectManager->listEffectGetCoin)
            if (fx)
                fx->typeEffectGetCoin = isStatic ? EffectGetCoinUI::Type_Effect_Get_Coin::STATIC_EXPAND_POSITION
                                                 : EffectGetCoinUI::Type_Effect_Get_Coin::DYNAMIC_EXPAND_POSITION;
        effectManager->PlayEffectGetCoin(trfStartUI.Get(), [self] {
            if (!self) return;
            self->totalCoin += self->coinsPerRound;
            if (self->txtCoin) {
                self->txtCoin->SetText(std::to_string(self->totalCoin));
                // A punch still running is ended first, so that two never act on the counter's
                // scale at once.
                eng::Tweens::Kill(self->txtCoin->transform(), true);
                eng::DOPunchScale(self->txtCoin->transform(), glm::vec3(0.3f), 0.3f, 2, 1.0f);
            }
        });
    }
    if (effectWorld) {
        effectWorld->typeEffectGetCoin = isStatic ? EffectGetCoin::Type_Effect_Get_Coin::STATIC_EXPAND_POSITION
                                                  : EffectGetCoin::Type_Effect_Get_Coin::DYNAMIC_EXPAND_POSITION;
        // No completion action, as the UI flight alone counts the coins; otherwise a round would
        // add twice.
        effectWorld->PlayEffect(nullptr);
    }
    if (txtModeUI) txtModeUI->SetText(std::string("EffectGetCoinUI\n") + modeName);
    if (txtModeWorld) txtModeWorld->SetText(std::string("EffectGetCoin\n") + modeName);
}

}  // namespace tarvex
