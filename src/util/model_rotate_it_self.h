// ModelRotateItSelf: turns its object about its own local axes every frame, by
// direction x speed x frame time in Euler degrees (scaled game time: it stands still while
// the time scale is 0). With the defaults, 60 degrees a second about the local up axis.
//
// Depends on eng (transform, time).
#pragma once

#include "platform/engine.h"

namespace tarvex {

class ModelRotateItSelf : public eng::Component {
  public:
    float speed = 60.0f;                    // degrees per second
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // weight of each local axis

    static void Describe(eng::TypeBuilder<ModelRotateItSelf>& t);

    void Update() override;
};

}  // namespace tarvex
