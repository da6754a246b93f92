#include "platform/engine/render/light.h"

#include "platform/engine/engine_context.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/transform.h"

namespace eng {

Light::~Light() {
    if (registered_ && Engine::Exists())
        if (RenderSystem* rs = RenderSystem::Current()) rs->Remove(this);
}

glm::vec3 Light::direction() const { return transform()->forward(); }

void Light::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Current()) {
        rs->Add(this);
        registered_ = true;
    }
}

void Light::OnDisable() {
    if (!registered_) return;
    if (RenderSystem* rs = RenderSystem::Current()) rs->Remove(this);
    registered_ = false;
}

}  // namespace eng
