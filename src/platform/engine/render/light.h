// Light: a directional light shining along its node's forward axis.
#pragma once

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/system_membership.h"

namespace eng {

class RenderSystem;

class Light : public Component {
  public:
    ~Light() override;

    Color color = Color::White();
    float intensity = 1.0f;                  // times the colour (1 = as is)
    Color ambient{0.4f, 0.4f, 0.45f, 1.0f};  // added to every lit surface

    glm::vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Light>& t) {
        t.Field("color", &Light::color).Field("intensity", &Light::intensity).Field("ambient", &Light::ambient);
    }

  private:
    SystemMembership<RenderSystem> membership_;
};

}  // namespace eng
