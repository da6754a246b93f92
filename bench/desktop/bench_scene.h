// Bench scene: a fixed, content-free scene for measuring the desktop frame: 50 lit meshes,
// 200 particles and a screen full of UI (images and text), all moving every frame.
#pragma once

#include "platform/engine_host.h"

namespace eng {

void BuildBenchScene(Engine& engine);

}  // namespace eng
