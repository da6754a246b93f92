#include "platform/engine/physics/collider.h"

#include "platform/engine/engine_context.h"
#include "platform/engine/physics/physics_system.h"

namespace eng {

Collider::~Collider() {
    if (registered_ && Engine::Exists())
        if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->Remove(this);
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
