// End-of-level screen: the win group pays 100 coins at once and counts them up behind a
// spinning shine, and the balance beside it counts up with the reward; the lose group names
// the level and shows the keys the run collected. Each button passes through an
// interstitial request and then reloads the game scene. With the count-up a burst of coins
// flies from the reward's coin into the balance pill (the effects pool's coin-fly), landing
// as the count reaches +100; it is looks only, and times nothing.
#pragma once

#include <string>
#include <vector>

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
    // Optional look: the balance shown on the win group, and one icon per key on the lose group.
    eng::Ref<eng::Text> txtTotalCoin;
    std::vector<eng::Ref<eng::Image>> listKeyImage;  // in claim order
    std::string keyLockSprite;
    std::string keyClaimedSprite;
    eng::Ref<eng::Transform> trfCoinReward;  // optional: where the coin-fly starts (its end is the effect's)

    static void Describe(eng::TypeBuilder<UIEndGame>& t);
    void Awake() override;
    void SetupUI(bool isWin);

  private:
    enum class Choice { Next, TryAgain, Home };
    void OnButton(Choice c);
    void StartCountUp();
    void ShowKeysCollected(int keys);
    float dimAlpha_ = 0.5f;  // the authored dim of the screen's backdrop
};

}  // namespace tarvex
