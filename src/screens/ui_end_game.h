// End-of-level screen: the win group pays the reward, the lose group shows the level; its
// buttons start the next attempt or go home.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class GameManager;

class UIEndGame : public eng::Component {
public:
    static constexpr int amountCoinReward = 100;
    eng::Ref<GameManager> gameManager;
    eng::Ref<eng::GameObject> goWin;
    eng::Ref<eng::GameObject> goLose;
    eng::Ref<eng::Text> txtLevel;
    eng::Ref<eng::Button> btnNextLevel;
    eng::Ref<eng::Button> btnTryAgain;
    eng::Ref<eng::Button> btnHome;

    static void Describe(eng::TypeBuilder<UIEndGame>& t);
    void Awake() override;
    void SetupUI(bool isWin);

private:
    void Restart(bool replay);
};

}  // namespace tarvex
