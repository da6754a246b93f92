// Lobby screen: the level number and the play button.
#pragma once

#include <string>

#include "platform/engine.h"

namespace tarvex {

class UIManager;
class AnimatedButton;

class UILobby : public eng::Component {
  public:
    eng::Ref<UIManager> uiManager;
    eng::Ref<eng::RectTransform> groupHolder;  // slides up when the store opens
    eng::Ref<eng::CanvasGroup> canvasGroup;
    eng::Ref<eng::Text> txtCurrentLevel;
    eng::Ref<eng::Button> btnPlay;
    eng::Ref<eng::Button> btnNextLevel;  // no handler is bound to it
    eng::Ref<eng::Transform> tapToPlayTransform;
    eng::Ref<AnimatedButton> btnStore;
    eng::Ref<AnimatedButton> btnRanking;
    eng::Ref<AnimatedButton> btnRateUs;

    static void Describe(eng::TypeBuilder<UILobby>& t);

    void Awake() override;
    void Start() override;
    void UpdateCurrentLevel(const std::string& currentLevel);

  private:
    void OnPlay();
};

}  // namespace tarvex
