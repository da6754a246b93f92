// Lobby screen: the level number and the play button.
#pragma once

#include <string>

#include "platform/engine.h"

namespace tarvex {

class UIManager;

class UILobby : public eng::Component {
public:
    eng::Ref<UIManager> uiManager;
    eng::Ref<eng::CanvasGroup> canvasGroup;
    eng::Ref<eng::Text> txtCurrentLevel;
    eng::Ref<eng::Button> btnPlay;
    eng::Ref<eng::Transform> tapToPlayTransform;

    static void Describe(eng::TypeBuilder<UILobby>& t);

    void Awake() override;
    void Start() override;
    void UpdateCurrentLevel(const std::string& currentLevel);

private:
    void OnPlay();
};

}  // namespace tarvex
