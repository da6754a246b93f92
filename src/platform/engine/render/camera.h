// Camera: orthographic view along the node's forward (+z) axis. orthographicSize is half
// the view height in world units; the width follows the backend's screen aspect. Screen
// points are pixels from the bottom left, z = distance in front of the camera.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/system_membership.h"

namespace eng {

class RenderSystem;

class Camera : public Component {
  public:
    ~Camera() override;

    // The enabled camera tagged "MainCamera" on an active object (else the first enabled camera).
    static Camera* main();

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }
    float nearClipPlane() const { return nearClipPlane_; }
    float farClipPlane() const { return farClipPlane_; }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // World to view (OpenGL convention: the camera looks down its -z) and view to clip space.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    float aspect() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Camera>& t) {
        t.Field("orthographicSize", &Camera::orthographicSize_)
            .Field("backgroundColor", &Camera::backgroundColor_)
            .Field("nearClipPlane", &Camera::nearClipPlane_)
            .Field("farClipPlane", &Camera::farClipPlane_);
    }

  private:
    glm::vec2 ScreenSize() const;
    float orthographicSize_ = 5.0f;  // world units, half the view height
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 1.0f};
    float nearClipPlane_ = 0.3f;    // world units
    float farClipPlane_ = 1000.0f;  // world units
    SystemMembership<RenderSystem> membership_;
};

}  // namespace eng
