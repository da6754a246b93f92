// Skin store screen: slides in over the lobby and out again with its close button. It lists
// no skins: the runner has the one skin its template is authored with.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class UIManager;
class AnimatedButton;

class UIStoreDialog : public eng::Component {
  public:
    eng::Ref<UIManager> uiManager;
    eng::Ref<eng::RectTransform> groupHolder;
    eng::Ref<AnimatedButton> btnClose;

    static void Describe(eng::TypeBuilder<UIStoreDialog>& t);
    void Awake() override;
    // Each time the store is shown: the analytics event "shop_open".
    void OnEnable() override;
};

}  // namespace tarvex
