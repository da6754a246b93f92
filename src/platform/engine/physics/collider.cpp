#include "platform/engine/physics/collider.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/engine_context.h"
#include "platform/engine/physics/physics_system.h"
#include "platform/engine/transform.h"

namespace eng {

Collider::Collider() { ++live_; }

Collider::~Collider() {
    membership_.Leave(this);
    --live_;
}

void Collider::OnBuilt() {
    if (PhysicsSystem* p = PhysicsSystem::Current()) p->ReserveFor(live_);
}

Collider::Pose Collider::WorldPose() const {
    Pose p;
    const Transform* next = transform();  // the first node still to compose
    uint64_t newest = 0;                  // newest local stamp among the nodes composed so far
    if (partTop_) {
        // The kept part still holds when the walk up meets its top node with no newer stamp
        // below it: none of those nodes changed or moved to another parent since.
        uint64_t v = 0;
        for (const Transform* t = next; t; t = t->parent()) {
            v = std::max(v, t->localVersion());
            if (t != partTop_) continue;
            if (v == partVersion_) {
                p = part_;
                next = t->parent();
                newest = v;
            }
            break;
        }
    }
    for (const Transform* t = next; t; t = t->parent()) {
        // p is in t's local space: move it into t's parent's space.
        p.position = t->localPosition() + t->localRotation() * (t->localScale() * p.position);
        p.rotation = t->localRotation() * p.rotation;
        p.scale = t->localScale() * p.scale;
        newest = std::max(newest, t->localVersion());
        // Keep the part below the newest parent: that one is the likeliest to change again.
        const Transform* up = t->parent();
        if (up && up->localVersion() > newest) {
            part_ = p;
            partTop_ = t;
            partVersion_ = newest;
        }
    }
    return p;
}

const ColliderShape& Collider::Shape() const {
    const uint64_t version = transform()->worldVersion();
    const ShapeFields fields = LocalShapeFields();
    // Fields compare by bits, so a change of sign of a zero still makes a new shape.
    if (version != shapeVersion_ || std::memcmp(fields.data(), shapeFields_.data(), sizeof fields) != 0) {
        shape_ = WorldShape();
        shapeFields_ = fields;
        shapeVersion_ = version;
    }
    return shape_;
}

void Collider::OnEnable() { membership_.Join(this); }

void Collider::OnDisable() { membership_.Leave(this); }

}  // namespace eng
