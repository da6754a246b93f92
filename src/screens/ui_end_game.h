// End-of-level screen: the win group pays 100 coins at once and counts them up behind a
// spinning shine; the lose group names the level. Each button passes through an
// interstitial request and then reloads the game scene.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class UIManager;
class AnimatedButton;

class UIEndGame : public eng::Component {
  public:
    static constexpr int amountCoinReward = 100;  // coins per won level

    eng::Ref<UIManager> uiManager;
    eng::Ref<AnimatedButton> btnHome;
    eng::Ref<eng::GameObject> goWin;
    eng::Ref<AnimatedButton> btnNextGame;
    eng::Ref<eng::Text> txtCoinReward;
    eng::Ref<eng::RectTransform> rectRadialShine;
    eng::Ref<eng::GameObject> goLose;
    eng::Ref<AnimatedButton> btnTryAgain;
    eng::Ref<eng::Text> txtLevel;

    static void Describe(eng::TypeBuilder<UIEndGame>& t);
    void Awake() override;
    void SetupUI(bool isWin);

  private:
    enum class Choice { Next, TryAgain, Home };
    void OnButton(Choice c);
    void StartCountUp();
};

}  // namespace tarvex
