// Ring geometry and timing shared by the game scene, the object templates, the level
// generator and the level solver: where the runner and every ring object are at a given
// time of the run, and how large their colliders are. The game reads radius, lane width
// and round time from its scene; the scene and templates are authored with these numbers.
//
// Frame: the ring lies in the z = 0 plane around the origin. An angle is in degrees about
// +z. The runner starts at angle 0 on the outer lane and circles towards negative angles.
// Its model's parent sits on the ring with local y pointing to the centre, so the outer lane
// is local y = -jumpWidth (z rotation 0) and the inner one +jumpWidth (z rotation 180).
// Depends on level_data.h only.
#pragma once

#include <cmath>

#include "core/level_data.h"

namespace tarvex::ring {

// --- scene values (GameManager, Player) --------------------------------------------------
inline constexpr float radiusBorder = 2.0f;          // ring radius at which objects sit, world units
inline constexpr float jumpWidth = 0.1f;             // world units: lanes at radiusBorder -/+ it
inline constexpr float timePerRound = 10.0f;         // seconds for one full circle of the runner
inline constexpr float timePerJump = 0.15f;          // seconds per lane flip, and the flip lock
inline constexpr float runnerStartAngle = 0.0f;      // degrees
inline constexpr float runnerTurnDegrees = -360.0f;  // per round: the runner turns clockwise
inline constexpr bool runnerStartsInner = false;     // model at local y = -jumpWidth, z rot 0

// --- object placement and motion ---------------------------------------------------------
inline constexpr float marginMove = 0.1093f;      // world units: offset of static, swing, key
inline constexpr float sphereMarginMove = 0.16f;  // world units: the slider's start offset
inline constexpr float swingAngle = 9.0f;         // degrees either side of angleSpawn
inline constexpr float swingCycle = 6.0f;         // seconds per back-and-forth at factor 1
inline constexpr float slideTravel = 0.32f;       // world units of one slide across the lanes
inline constexpr float slideTime = 1.1f;          // seconds per slide at factor 1
inline constexpr float slidePause = 0.3f;         // seconds of rest before and after a slide

// --- colliders: sphere radii in world units, centred on the body / runner model node ------
inline constexpr float runnerColliderRadius = 0.05f;
inline constexpr float trisColliderRadius = 0.07f;
inline constexpr float quadColliderRadius = 0.07f;
inline constexpr float sphereColliderRadius = 0.07f;
inline constexpr float keyColliderRadius = 0.08f;

// --- first-level guide ---------------------------------------------------------------------
// The probe point sits this far (world units) ahead of the model node along the direction of
// travel, and its forward axis points along the travel direction.
inline constexpr float guideProbeAhead = 0.05f;
inline constexpr float guideRayLength = 0.1f;  // world units the guide ray reaches ahead
inline constexpr int guideLayer = 6;

inline constexpr float degToRad = 3.14159265358979f / 180.0f;

// A point on the ring plane in polar form.
struct PolarPoint {
    float radius = 0.0f;  // world units from the ring's centre
    float angle = 0.0f;   // degrees
};

inline float ColliderRadius(ObjectType type) {
    switch (type) {
        case ObjectType::TrisObstacle:
            return trisColliderRadius;
        case ObjectType::QuadObstacle:
            return quadColliderRadius;
        case ObjectType::SphereObstacle:
            return sphereColliderRadius;
        case ObjectType::Key:
            return keyColliderRadius;
    }
    return 0.0f;
}

// The runner's angle t seconds after the run started (ring rotation is linear).
inline float RunnerAngleAt(float t) { return runnerStartAngle + runnerTurnDegrees * t / timePerRound; }

inline float LaneRadius(bool inner) { return inner ? radiusBorder - jumpWidth : radiusBorder + jumpWidth; }

// Radius of the runner s seconds into a flip that leaves the `fromInner` lane: the model
// moves with the tweening library's default out-quadratic easing.
inline float FlipRadius(bool fromInner, float s) {
    float u = s >= timePerJump ? 1.0f : (s <= 0.0f ? 0.0f : s / timePerJump);
    float eased = 1.0f - (1.0f - u) * (1.0f - u);
    float from = LaneRadius(fromInner), to = LaneRadius(!fromInner);
    return from + (to - from) * eased;
}

// Triangle wave 0 -> 1 -> 0 with period 2: a back-and-forth tween's progress.
inline float PingPong(float x) {
    float f = std::fmod(x, 2.0f);
    if (f < 0.0f) f += 2.0f;
    return f <= 1.0f ? f : 2.0f - f;
}

// Radial position of the sliding obstacle t seconds after spawning: rest, slide out, rest,
// then the same backwards, endlessly.
inline float SlideRadiusAt(float speedFactor, float t) {
    const float pass = 2.0f * slidePause + slideTime;
    float u = std::fmod(t * speedFactor, 2.0f * pass);
    if (u < 0.0f) u += 2.0f * pass;
    bool back = u >= pass;
    if (back) u -= pass;
    float p = u < slidePause ? 0.0f : (u < slidePause + slideTime ? (u - slidePause) / slideTime : 1.0f);
    if (back) p = 1.0f - p;
    return radiusBorder - sphereMarginMove + slideTravel * p;
}

// Where an object's body is t seconds after it was spawned.
inline PolarPoint BodyAt(const ObjectData& d, float t) {
    switch (d.type) {
        case ObjectType::QuadObstacle: {
            float sweep = (swingCycle * 0.5f) / d.speedFactor;  // seconds per one-way sweep
            float a = d.angleSpawn - swingAngle + 2.0f * swingAngle * PingPong(t / sweep);
            return {d.isDown ? radiusBorder - marginMove : radiusBorder + marginMove, a};
        }
        case ObjectType::SphereObstacle:
            return {SlideRadiusAt(d.speedFactor, t), d.angleSpawn};
        default:
            return {d.isDown ? radiusBorder - marginMove : radiusBorder + marginMove, d.angleSpawn};
    }
}

// Squared distance between two points in polar form.
inline float DistanceSquared(PolarPoint a, PolarPoint b) {
    return a.radius * a.radius + b.radius * b.radius -
           2.0f * a.radius * b.radius * std::cos((a.angle - b.angle) * degToRad);
}

// Seconds from the start of the run until the runner first passes the angle.
inline float FirstPassTime(float angle) {
    float turn = std::fmod(runnerStartAngle - angle, 360.0f);
    if (turn < 0.0f) turn += 360.0f;
    return timePerRound * turn / 360.0f;
}

}  // namespace tarvex::ring
