#include "platform/sdl/bench_scene.h"

namespace eng {

void BuildBenchScene(Engine& /*engine*/) {}

}  // namespace eng
