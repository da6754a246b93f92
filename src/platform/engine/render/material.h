// Material: a named colour shared by renderers through std::shared_ptr. A renderer's
// material() makes a private copy first, so changing one object never changes the others.
// Materials named by content live in a small library so that equal names share one.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/color.h"

namespace eng {

struct Material {
    std::string name;
    Color color = Color::White();
    float gloss = 0.0f;  // 0 matte to 1 polished: how strongly the light glints off it
};

using MaterialPtr = std::shared_ptr<Material>;

class MaterialLibrary {
  public:
    // The shared material of that name and colour; a new one when the name is not known yet
    // (or is known with another colour: that one then stays private to its definition).
    static MaterialPtr Define(const std::string& name, const Color& color, float gloss = 0.0f);
    // The shared material of that name, or null.
    static MaterialPtr Find(const std::string& name);
};

}  // namespace eng
