/*
 * Stores a node's pose in local terms and derives the world pose from the parents on demand. World
 * setters convert their input into the parent's space, store the local value and raise the node's
 * stamp with Touch(). WorldState() compares the newest stamp on the way to the root with the one
 * its cache was composed at, and composes again only when they differ. Code that writes a local
 * field without Touch() would therefore leave stale world reads for the node and its children.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace eng {

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign: -450 leaves -90, which becomes 270.
    if (r < 0.0f) r += 360.0f;
    // Values a hair under 360 read as 0: a full turn that rounding left just short is no turn.
    if (r >= 359.9999f) r = 0.0f;
    return r;
}
}  // namespace

glm::quat EulerToQuat(const glm::vec3& deg) {
    const glm::vec3 r = glm::radians(deg);
    // Z first, then X, then Y: q = qY * qX * qZ.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The node is already out of the list, so size() is the end position: of three siblings, index
    // 5 becomes 2.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    // The world pose is read before Reparent, while the old parents still define it.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    World::Current().Reparent(this, p);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale is a plain product per axis, so the parent's share is divided out: world 3
        // under a parent of 2 gives local 1.5. A parent axis of 0 cannot be divided by, and the
        // world value is taken as it is.
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        localScale_ =
            glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
        Touch();
    }
}

const Transform::WorldCache& Transform::WorldState() const {
    const uint64_t stamp = worldVersion();
    if (world_.stamp == stamp) return world_;
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        // Composed from the parent's own (cached) world pose, in the same order of operations
        // as a full walk up the parents would use, so the result is the same to the bit.
        const WorldCache& p = parent_->WorldState();
        world_.matrix = p.matrix * m;
        world_.rotation = p.rotation * localRotation_;
        world_.scale = p.scale * localScale_;
    } else {
        world_.matrix = m;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    // The old inverse belongs to the old matrix; worldToLocalMatrix() computes a new one when
    // first asked.
    world_.hasInverse = false;
    world_.stamp = stamp;
    return world_;
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& deg) {
    localRotation_ = EulerToQuat(deg);
    Touch();
}
glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& deg) { SetRotation(EulerToQuat(deg)); }

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    // Goes through the parent's matrix alone, so this node's own world matrix need not be
    // composed.
    return glm::vec3(parent_->WorldState().matrix * glm::vec4(localPosition_, 1.0f));
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

glm::quat Transform::rotation() const { return parent_ ? WorldState().rotation : localRotation_; }

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left; normalizing
    // keeps rounding errors from building up.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Touch();
}

glm::vec3 Transform::lossyScale() const { return parent_ ? WorldState().scale : localScale_; }

glm::mat4 Transform::localToWorldMatrix() const { return WorldState().matrix; }

glm::mat4 Transform::worldToLocalMatrix() const {
    const WorldCache& w = WorldState();
    if (!w.hasInverse) {
        world_.inverse = glm::inverse(w.matrix);
        world_.hasInverse = true;
    }
    return world_.inverse;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

void Transform::Rotate(const glm::vec3& eulerDeg) {
    // Multiplied on the right, so the turn is about the node's own axes.
    localRotation_ = glm::normalize(localRotation_ * EulerToQuat(eulerDeg));
    Touch();
}

// Walks down one name at a time; an empty path gives this node. The first match in sibling order
// is taken without going back: with two live children named "a", "a/b" is looked up only under the
// first.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part && !c->gameObject()->IsDestroyPending()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

}  // namespace eng
