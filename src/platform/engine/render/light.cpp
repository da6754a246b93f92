/*
 * Enters the light in the render system while it is enabled; its direction follows the node, so
 * turning the node turns the light.
 */
#include "platform/engine/render/light.h"

#include "platform/engine/engine_context.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/transform.h"

namespace eng {

Light::~Light() { membership_.Leave(this); }

glm::vec3 Light::direction() const { return transform()->forward(); }

void Light::OnEnable() { membership_.Join(this); }

void Light::OnDisable() { membership_.Leave(this); }

}  // namespace eng
