// Ring-track objects: every obstacle and key of a level. A spawned object turns its node
// (at the ring's centre) to its angle and puts its body on the inner or outer lane; the
// kinds add their own endless motion.
#pragma once

#include "core/level_data.h"
#include "platform/engine.h"

namespace tarvex {

class GameManager;

class ObjectBase : public eng::Component {
  public:
    eng::Ref<eng::GameObject> goObstacle;  // the body: visible part with its collider
    // Drawn behind the body (a larger copy of its mesh: the outline, or the key's glow); placed
    // at spawn straight behind the body as the camera sees it. Visual only: no collider.
    eng::Ref<eng::Transform> trfRim;
    static constexpr float rimDepth = 0.09f;  // world units behind the body, in front of the track
    // A node under the body turned at spawn to show the camera its front, tilted a little so
    // that two sides show as thin lit edges (a block reads as one bright face, not two halves).
    eng::Ref<eng::Transform> trfFaceOn;
    static constexpr float faceTilt = 18.0f;  // degrees
    float speedFactor = 1.0f;                 // motion durations are divided by it
    eng::Ref<GameManager> gameManager;
    // Set by the spawner, read by the autopilot to plan from what is on the ring.
    ObjectData spawnedAs;    // the level entry it was spawned from
    float spawnTime = 0.0f;  // seconds of game time at the spawn, when its motion began

    // Every kind registers the base fields through this one template.
    template <class T>
    static void Describe(eng::TypeBuilder<T>& t) {
        t.Field("goObstacle", &ObjectBase::goObstacle)
            .Field("trfRim", &ObjectBase::trfRim)
            .Field("trfFaceOn", &ObjectBase::trfFaceOn);
    }

    // World units of radial offset from the ring radius.
    virtual float marginMove() const { return 0.1093f; }
    virtual void Spawn(GameManager* gameManager, float angleSpawn, bool isDown, float speedFactor);
    virtual void SetupPosition(glm::vec3 vecAngleSpawn, bool isDown);
    void DisableObject();

  private:
    void PlaceRim();
};

// Swings along the track between 9 degrees before and after its angle.
class QuadObstacle : public ObjectBase {
  public:
    static constexpr float marginMoveAngle = 9.0f;   // degrees
    static constexpr float durationPerCycle = 6.0f;  // seconds for a full back-and-forth
    void Spawn(GameManager* gameManager, float angleSpawn, bool isDown, float speedFactor) override;
};

// Slides across both lanes and back, resting at each end.
class SphereObstacle : public ObjectBase {
  public:
    static constexpr float jumpWidth = 0.32f;            // world units travelled across the lanes
    static constexpr float timePerJump = 1.1f;           // seconds per crossing
    float marginMove() const override { return 0.16f; }  // world units
    void Spawn(GameManager* gameManager, float angleSpawn, bool isDown, float speedFactor) override;
};

// A key to collect: it swings to and fro about its axis, never far enough to turn edge-on
// to the camera, and bobs; both are visual only (the collider sits on the body).
class Key : public ObjectBase {
  public:
    eng::Ref<eng::Transform> trfModelHolder;     // the key's model node, which swings and bobs
    static constexpr float swingFaceOn = 45.0f;  // degrees of the model's turn at which the key faces the camera
    static constexpr float swingAngle = 50.0f;   // degrees either side of facing the camera
    static constexpr float swingTime = 0.75f;    // seconds per one-way swing
    static constexpr float bobHeight = 0.014f;   // world units up and down along the ring's radius
    static constexpr float bobTime = 0.6f;       // seconds per one-way bob
    static void Describe(eng::TypeBuilder<Key>& t);
    void Spawn(GameManager* gameManager, float angleSpawn, bool isDown, float speedFactor) override;
};

}  // namespace tarvex
