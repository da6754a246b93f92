// Skin store screen. The catalogue list comes with the skins; for now the screen slides in
// and out empty with its close button.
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
};

}  // namespace tarvex
