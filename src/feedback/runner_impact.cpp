#include "feedback/runner_impact.h"

#include <algorithm>
#include <cmath>

#include "core/camera_manager.h"
#include "feedback/effect_manager.h"
#include "feedback/runner_look.h"

namespace tarvex {

void RunnerImpact::Describe(eng::TypeBuilder<RunnerImpact>& t) {
    t.Field("figure", &RunnerImpact::figure)
        .Field("cameraManager", &RunnerImpact::cameraManager)
        .Field("effectManager", &RunnerImpact::effectManager)
        .Field("look", &RunnerImpact::look)
        .Field("debrisEffect", &RunnerImpact::debrisEffect)
        .Field("flashSeconds", &RunnerImpact::flashSeconds)
        .Field("knockDistance", &RunnerImpact::knockDistance)
        .Field("knockHop", &RunnerImpact::knockHop)
        .Field("knockSeconds", &RunnerImpact::knockSeconds);
}

float RunnerImpact::KnockAt(float t, float seconds) {
    if (seconds <= 0.0f || t >= seconds) return 1.0f;
    const float u = std::max(t, 0.0f) / seconds;
    return 1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u);  // out-cubic: a snap, then settling
}

float RunnerImpact::HopAt(float t, float seconds) {
    if (seconds <= 0.0f || t <= 0.0f || t >= seconds) return 0.0f;
    return std::sin(3.1415927f * t / seconds);
}

float RunnerImpact::FlashAt(float t, float seconds) {
    if (seconds <= 0.0f || t >= seconds) return 0.0f;
    const float u = std::max(t, 0.0f) / seconds;
    return 1.0f - u * u;
}

void RunnerImpact::Hit(glm::vec3 contact) {
    if (!figure) return;
    if (IsActive()) Recover();
    eng::Transform* node = figure->transform();
    eng::Transform* parent = node->parent();
    base_ = set_ = node->localPosition();
    applied_ = glm::vec3(0.0f);
    // Directions in the figure's parent space: away from what it struck, along the runner's
    // path (the parent's z is the direction of travel), and the hop off the rail.
    glm::vec3 local = parent ? parent->InverseTransformPoint(contact) : contact - node->position();
    away_ = glm::vec3(0.0f, 0.0f, local.z > 0.0f ? -1.0f : 1.0f);
    up_ = glm::vec3(0.0f, -1.0f, 0.0f);
    if (parent) {
        // World lengths: the parent's scale divides them out.
        const float scale = glm::length(parent->TransformPoint({0, 0, 1}) - parent->TransformPoint({0, 0, 0}));
        if (scale > 1e-6f) {
            away_ /= scale;
            up_ /= scale;
        }
        // The hop leaves the rail, towards the figure's head.
        const glm::vec3 head = parent->InverseTransformPoint(node->TransformPoint({0.0f, 1.0f, 0.0f}));
        const glm::vec3 feet = parent->InverseTransformPoint(node->TransformPoint({0.0f, 0.0f, 0.0f}));
        if (glm::length(head - feet) > 1e-6f) up_ = glm::normalize(head - feet) * glm::length(up_);
    }
    hitAt_ = eng::Time::RealtimeAsDouble();
    own_ = figure->sharedMaterials();
    flash_.clear();
    for (const eng::MaterialPtr& m : own_) flash_.push_back(std::make_shared<eng::Material>(m ? *m : eng::Material{}));
    figure->SetSharedMaterials(flash_);
    SetFlash(1.0f);
    if (cameraManager) cameraManager->Shake();
    if (effectManager) effectManager->PlayFXWorldSpace(debrisEffect, contact);
}

glm::vec3 RunnerImpact::Base(glm::vec3 now) {
    // The animator writes some of the node's axes every frame and leaves the others: an axis
    // still at what this component set keeps its rest, one written since is the new rest.
    for (int a = 0; a < 3; ++a)
        if (now[a] != set_[a]) base_[a] = now[a];
    return base_;
}

void RunnerImpact::SetFlash(float amount) {
    for (size_t i = 0; i < flash_.size() && i < own_.size(); ++i)
        flash_[i]->color = eng::Lerp(own_[i] ? own_[i]->color : eng::Color::White(), eng::Color::White(), amount);
    if (look) look->SetFlash(amount);
}

void RunnerImpact::Recover() {
    if (figure) {
        eng::Transform* node = figure->transform();
        node->SetLocalPosition(Base(node->localPosition()));
        if (!flash_.empty() && figure->sharedMaterials() == flash_) figure->SetSharedMaterials(own_);
    }
    if (look) look->SetFlash(0.0f);
    applied_ = glm::vec3(0.0f);
    flash_.clear();
    own_.clear();
    hitAt_ = -1.0;
}

void RunnerImpact::LateUpdate() {
    if (!IsActive() || !figure) return;
    const auto t = static_cast<float>(eng::Time::RealtimeAsDouble() - hitAt_);
    eng::Transform* node = figure->transform();
    const glm::vec3 base = Base(node->localPosition());
    applied_ = away_ * (knockDistance * KnockAt(t, knockSeconds)) + up_ * (knockHop * HopAt(t, knockSeconds));
    set_ = base + applied_;
    node->SetLocalPosition(set_);
    if (!flash_.empty()) {
        if (figure->sharedMaterials() != flash_) {
            flash_.clear();  // a skin was put on meanwhile: it keeps its own colours
        } else {
            SetFlash(FlashAt(t, flashSeconds));
            if (t >= flashSeconds) {
                figure->SetSharedMaterials(own_);
                flash_.clear();
                if (look) look->SetFlash(0.0f);
            }
        }
    }
}

}  // namespace tarvex
