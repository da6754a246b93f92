// In-game HUD: level number, one icon per key, and the first-level guide overlays.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace tarvex {

class UIManager;

class UIGamePlay : public eng::Component {
  public:
    eng::Ref<UIManager> uiManager;
    eng::Ref<eng::Text> txtLevel;
    std::vector<eng::Ref<eng::Image>> listKeyImage;  // in claim order
    std::string keyLockSprite;
    std::string keyClaimedSprite;
    eng::Ref<eng::GameObject> goGuide;
    eng::Ref<eng::GameObject> goGuidePressScreen;

    static void Describe(eng::TypeBuilder<UIGamePlay>& t);

    void SetUpUI();
    void SetClaimKeyUI(int key);
};

}  // namespace tarvex
