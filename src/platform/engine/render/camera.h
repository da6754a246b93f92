// Camera: orthographic view along the node's forward (+z) axis. orthographicSize is half
// the view height in world units; the width follows the backend's screen aspect. With
// fitAspect set, a screen narrower than that aspect shows a taller view instead of a
// narrower one, so that a tall phone sees as much across as a 9:16 one. lensShift moves
// the view off the camera's axis (in half-heights of the view), so that what the camera
// is centred on shows above or below the middle of the screen. Screen points are pixels
// from the bottom left, z = distance in front of the camera.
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
    // A vertical gradient drawn instead of the plain background: the colour at the top and at
    // the bottom of the screen, each mixed over backgroundColor by its alpha (0 = plain).
    Color backgroundTop() const { return backgroundTop_; }
    Color backgroundBottom() const { return backgroundBottom_; }
    void SetBackgroundGradient(const Color& top, const Color& bottom) {
        backgroundTop_ = top;
        backgroundBottom_ = bottom;
    }
    glm::vec2 lensShift() const { return lensShift_; }
    void SetLensShift(const glm::vec2& shift) { lensShift_ = shift; }
    float fitAspect() const { return fitAspect_; }
    void SetFitAspect(float a) { fitAspect_ = a; }
    // Half the view's width and height in world units, as drawn on the current screen.
    glm::vec2 viewHalfExtents() const;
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
            .Field("backgroundTop", &Camera::backgroundTop_)
            .Field("backgroundBottom", &Camera::backgroundBottom_)
            .Field("nearClipPlane", &Camera::nearClipPlane_)
            .Field("farClipPlane", &Camera::farClipPlane_)
            .Field("fitAspect", &Camera::fitAspect_)
            .Field("lensShift", &Camera::lensShift_);
    }

  private:
    glm::vec2 ScreenSize() const;
    float orthographicSize_ = 5.0f;  // world units, half the view height
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 1.0f};
    Color backgroundTop_{0.0f, 0.0f, 0.0f, 0.0f};
    Color backgroundBottom_{0.0f, 0.0f, 0.0f, 0.0f};
    float nearClipPlane_ = 0.3f;    // world units
    float farClipPlane_ = 1000.0f;  // world units
    float fitAspect_ = 0.0f;        // width over height the view keeps at least; 0 = none
    glm::vec2 lensShift_{0.0f};     // view centre offset, in half-heights of the view
    SystemMembership<RenderSystem> membership_;
};

}  // namespace eng
