// Skin manager: the player's skin, and the call the runner makes to dress its character.
// No scene or template creates one, so Instance stays absent and the runner keeps the skin
// its template is authored with; ApplyCharacterSkin leaves the character as it is.
#pragma once

#include <string>

#include "platform/engine.h"

namespace tarvex {

struct Skin {
    std::string id;
};

class SkinManager : public eng::Component {
  public:
    static inline eng::Ref<SkinManager> Instance;
    Skin playerSkin;
    void ApplyCharacterSkin(eng::Transform* /*trfCharacter*/, const Skin& /*skin*/) {}
};

}  // namespace tarvex
