// CoinFlyPreview: the developer preview of the coin-fly effects (tarvex --preview coin-fly).
// No screen of the game plays a coin-fly effect yet, so this shows both variants on their own:
// every `period` seconds the effects pool plays its next UI effect from a spinning coin to the
// coin counter, and the world-space effect flies coin models to a pile; the spread mode
// alternates between the rounds, and each landing adds to the counter.
//
// Depends on EffectManager, EffectGetCoinUI, EffectGetCoin and the tweening library.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class EffectManager;
class EffectGetCoin;

class CoinFlyPreview : public eng::Component {
  public:
    eng::Ref<EffectManager> effectManager;  // its pool plays the UI effect
    eng::Ref<eng::Transform> trfStartUI;    // where the UI coins start (a world object)
    eng::Ref<EffectGetCoin> effectWorld;
    eng::Ref<eng::Text> txtCoin;       // the counter the UI coins fly to
    eng::Ref<eng::Text> txtModeUI;     // names the UI effect's spread mode of this round
    eng::Ref<eng::Text> txtModeWorld;  // names the world effect's spread mode of this round
    float timeFirstRound = 0.5f;       // seconds after start
    float period = 3.0f;               // seconds from one round to the next
    int coinsPerRound = 10;            // added to the counter when a UI flight completes
    int round = 0;                     // rounds played so far
    int totalCoin = 0;                 // the counter's value

    static void Describe(eng::TypeBuilder<CoinFlyPreview>& t);

    void Start() override;

  private:
    eng::Routine IERounds();
    void PlayRound();
};

}  // namespace tarvex
