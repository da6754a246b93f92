/*
 * Maps between world space, view space and screen pixels for an orthographic camera. ScreenSize
 * feeds aspect, which feeds viewHalfExtents, and the point conversions and the projection matrix
 * all build on those half extents, so they agree on fitAspect and lens shift. The node's scale is
 * left out throughout. Enabling the camera enters it in the render system, where main looks for
 * it.
 */
#include "platform/engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine_context.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render/render_system.h"

namespace eng {

// Leave can run twice for one camera, in OnDisable and again here.
Camera::~Camera() { membership_.Leave(this); }

Camera* Camera::main() {
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : rs->cameras()) {
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::OnEnable() { membership_.Join(this); }

void Camera::OnDisable() { membership_.Leave(this); }

glm::vec2 Camera::ScreenSize() const {
    // Without an engine a portrait 1080 by 1920 screen is assumed; the floor of 1 below keeps the
    // divisions by width and height defined.
    const glm::ivec2 s = Engine::Exists() ? GetInput().screenSize() : glm::ivec2(1080, 1920);
    return {static_cast<float>(std::max(s.x, 1)), static_cast<float>(std::max(s.y, 1))};
}

float Camera::aspect() const {
    const glm::vec2 s = ScreenSize();
    return s.x / s.y;
}

glm::vec2 Camera::viewHalfExtents() const {
    const float a = aspect();
    // With size 5, fitAspect 0.5625 and a 1080 by 2400 screen (aspect 0.45), halfH grows to 6.25
    // and the half width stays 2.8125.
    const float halfH = fitAspect_ > 0.0f && a < fitAspect_ ? orthographicSize_ * fitAspect_ / a : orthographicSize_;
    return {halfH * a, halfH};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform* t = transform();
    const glm::vec3 v = glm::inverse(t->rotation()) * (world - t->position());
    // Both shift axes are in half-heights: a shift of 0.5 in y puts a point on the camera's axis a
    // quarter of the way up the screen.
    const glm::vec2 s = ScreenSize(), half = viewHalfExtents(), shift = lensShift_ * half.y;
    return {((v.x - shift.x) / half.x * 0.5f + 0.5f) * s.x, ((v.y - shift.y) / half.y * 0.5f + 0.5f) * s.y, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Transform* t = transform();
    const glm::vec2 s = ScreenSize(), half = viewHalfExtents(), shift = lensShift_ * half.y;
    // Undoes WorldToScreenPoint step by step, so a change to one needs the same change in the
    // other.
    const glm::vec3 v{(screen.x / s.x - 0.5f) * 2.0f * half.x + shift.x,
                      (screen.y / s.y - 0.5f) * 2.0f * half.y + shift.y, screen.z};
    return t->position() + t->rotation() * v;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    glm::mat4 camToWorld = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    // Our camera looks along +z; OpenGL's view space looks along -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    const glm::vec2 half = viewHalfExtents(), shift = lensShift_ * half.y;
    return glm::ortho(shift.x - half.x, shift.x + half.x, shift.y - half.y, shift.y + half.y, nearClipPlane_,
                      farClipPlane_);
}

}  // namespace eng
