// Skin: the runner's look, one mesh and the materials of its two slots. It shares the
// engine's mesh and material assets (shared handles), never owns or copies them.
#pragma once

#include <utility>

#include "platform/engine.h"

namespace tarvex {

struct Skin {
    eng::MeshPtr mesh;
    eng::MaterialPtr mat1;  // material of slot 0 (body and head)
    eng::MaterialPtr mat2;  // material of slot 1 (limbs and most accessories)

    Skin() = default;
    Skin(eng::MeshPtr meshValue, eng::MaterialPtr mat1Value, eng::MaterialPtr mat2Value)
        : mesh(std::move(meshValue)), mat1(std::move(mat1Value)), mat2(std::move(mat2Value)) {}
};

}  // namespace tarvex
