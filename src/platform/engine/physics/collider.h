// Collider: base of the trigger shapes that follow their node's world pose and lossy scale.
// Active-and-enabled colliders take part in contact detection after every physics step
// and in ray casts; the object's tag and layer are the collider's.
#pragma once

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/physics/bounds.h"
#include "platform/engine/physics/collider_shape.h"
#include "platform/engine/system_membership.h"

namespace eng {

class PhysicsSystem;

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger = false;

    // World axis-aligned bounding box of the shape as it is now.
    Bounds bounds() const { return Shape().aabb; }
    // The shape in world space as it is now, composed afresh.
    virtual ColliderShape WorldShape() const = 0;
    // The same shape, kept from the previous call while neither the node's world pose nor the
    // collider's own shape fields changed (a physics step and the ray casts after it share it).
    const ColliderShape& Shape() const;

    void OnEnable() override;
    void OnDisable() override;
    // The scene that made it is built: the physics system makes room for every collider there
    // is, switched on or not.
    void OnBuilt() override;

  protected:
    Collider();
    // World pose of the node: position, rotation and lossy scale, composed up the parents
    // (cheaper than full matrices; skew from rotated non-uniform parents is dropped). The part
    // composed below the most recently changed parent is kept for the next call.
    struct Pose {
        glm::vec3 position{0.0f};  // world units
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};  // times the local sizes
    };
    Pose WorldPose() const;

    // The collider's own fields its world shape depends on (centre, size or radius), for the
    // change check of Shape(); unused slots stay zero.
    using ShapeFields = std::array<float, 6>;
    virtual ShapeFields LocalShapeFields() const = 0;

  private:
    friend class PhysicsSystem;

    // What the physics system saw of the collider at the last step it took part in, to tell
    // whether its place among the other colliders of its group is the same as then.
    struct StepRecord {
        uint64_t step = 0;                 // number of that step; 0: none since the collider joined
        const Transform* frame = nullptr;  // the lowest node above or at the collider that had moved; null: none
        float frameScale = 1.0f;           // world scale of the frame (uniform), times the local sizes
        ShapeFields fields{};
        bool isTrigger = false;
        uint8_t layer = 0;       // the object's layer then
        bool settled = false;    // placed as at the step before, relative to the same frame
        uint32_t group = 0;      // index of the frame among that step's frames
        uint32_t keptPairs = 0;  // contacts with others of its group that the system keeps untested
    };

    static inline size_t live_ = 0;  // colliders in existence, in every engine (main thread only)
    SystemMembership<PhysicsSystem> membership_;
    StepRecord step_;
    mutable uint64_t shapeVersion_ = 0;  // node world version the kept shape was made at; 0: none
    mutable ShapeFields shapeFields_{};
    mutable ColliderShape shape_;
    // Pose composed from the node up to and including partTop_, and the newest local stamp
    // among those nodes at the time; null partTop_: nothing kept.
    mutable const Transform* partTop_ = nullptr;
    mutable uint64_t partVersion_ = 0;
    mutable Pose part_;
};

}  // namespace eng
