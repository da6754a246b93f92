// Skin pictures: how the store shows the runner, read from the game scene (scenes/game.json):
// the body's placement with the model turned to the runner's store pose, the camera's axes
// and the scene's light. The picture of a skin is its mesh seen exactly so.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/engine.h"

namespace tarvex::skinpreview {

struct StoreView {
    glm::mat4 meshToWorld{1.0f};        // the runner's body in the store pose
    glm::vec3 right{1.0f, 0.0f, 0.0f};  // the camera's axes in world space
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 lightDirection{0.0f, 0.0f, 1.0f};  // the way the light travels
    eng::Color light = eng::Color::White();      // colour times intensity
    eng::Color ambient{0.4f, 0.4f, 0.45f, 1.0f};

    // Throws eng::ContentError naming the scene file and the object it misses.
    static StoreView FromScene(const std::string& scenePath);
};

}  // namespace tarvex::skinpreview
