#include "platform/sdl/scene_collector.h"

namespace eng {

void SceneCollector::Collect(Engine& /*engine*/, glm::ivec2 /*screen*/, DrawList& out) {
    out.Clear();
}

}  // namespace eng
