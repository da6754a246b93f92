// Transform: the node of a scene object. Local position / rotation / scale relative to the
// parent node, world getters and setters, Euler angles in degrees applied Z, then X, then Y.
// The world pose is cached per node and checked against version stamps of the node and its
// parents, so repeated world reads of a node that did not move cost a short parent walk.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace eng {

class Transform final : public Component {
  public:
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Room for this many children, so that parenting them later allocates nothing.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    Transform* root();

    // Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* p, bool worldPositionStays = true);

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        Touch();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Touch();
    }

    glm::vec3 localEulerAngles() const;  // degrees, each in [0, 360)
    void SetLocalEulerAngles(const glm::vec3& deg);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& deg);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 lossyScale() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    void Rotate(const glm::vec3& eulerDeg);  // in local space, like the engine convention
    void Translate(const glm::vec3& d) {
        localPosition_ += d;
        Touch();
    }

    // A stamp of the local pose: it changes whenever a setter runs on this node or the node
    // gets a new parent. All stamps come from one rising counter, so a change anywhere makes
    // a stamp newer than every earlier one.
    uint64_t localVersion() const { return version_; }
    // A stamp of the world pose: the newest local stamp of the node and its parents. Equal
    // stamps mean the world pose has not changed in between.
    uint64_t worldVersion() const {
        uint64_t v = version_;
        for (const Transform* t = parent_; t; t = t->parent_)
            if (t->version_ > v) v = t->version_;
        return v;
    }

    // Rises whenever any node anywhere changes (a setter runs, a parent changes), and, for
    // hierarchyClock(), whenever any node gets a new parent: equal readings mean nothing (or
    // no parent) changed in between.
    static uint64_t versionClock() { return versionClock_; }
    static uint64_t hierarchyClock() { return hierarchyClock_; }

    // Child by path "a/b/c" below this node; null when absent.
    Transform* Find(std::string_view path) const;

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  private:
    friend class GameObject;
    friend class World;

    // World pose as of the stamp it was composed at (0: never composed).
    struct WorldCache {
        uint64_t stamp = 0;
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        bool hasInverse = false;
        glm::mat4 inverse{1.0f};
    };

    static uint64_t NextVersion() { return ++versionClock_; }
    // Marks the local pose or the parent as changed.
    void Touch() { version_ = NextVersion(); }
    const WorldCache& WorldState() const;

    inline static uint64_t versionClock_ = 0;
    inline static uint64_t hierarchyClock_ = 0;
    glm::vec3 localPosition_{0.0f};  // parent's units
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};  // times the parent's scale
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = NextVersion();
    mutable WorldCache world_;
};

// Euler degrees (Z, then X, then Y) <-> quaternion.
glm::quat EulerToQuat(const glm::vec3& deg);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace eng
