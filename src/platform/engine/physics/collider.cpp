#include "platform/engine/physics/collider.h"

#include "platform/engine/engine_context.h"
#include "platform/engine/physics/physics_system.h"
#include "platform/engine/transform.h"

namespace eng {

Collider::~Collider() {
    if (registered_ && Engine::Exists())
        if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->Remove(this);
}

Collider::Pose Collider::WorldPose() const {
    Pose p;
    for (const Transform* t = transform(); t; t = t->parent()) {
        // p is in t's local space: move it into t's parent's space.
        p.position = t->localPosition() + t->localRotation() * (t->localScale() * p.position);
        p.rotation = t->localRotation() * p.rotation;
        p.scale = t->localScale() * p.scale;
    }
    return p;
}

void Collider::OnEnable() {
    if (PhysicsSystem* ps = PhysicsSystem::Current()) {
        ps->Add(this);
        registered_ = true;
    }
}

void Collider::OnDisable() {
    if (!registered_) return;
    if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->Remove(this);
    registered_ = false;
}

}  // namespace eng
