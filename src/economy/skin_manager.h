// Skin manager. The catalogue and the store come later; until then no instance exists and
// the runner keeps the skin its template was authored with.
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
