// Ring geometry and timing shared by the level generator, the level solver and the
// autopilot: where the runner and every ring object are at a given time of the run, and how
// large their colliders are. The values the content authors (the game scene's ring radius,
// lane width, round time, runner collider, start lane and guide probe; the object templates'
// colliders) are read from the content folder, the same values the game plays with; the
// timings the game's code fixes are taken from its classes.
//
// Frame: the ring lies in the z = 0 plane around the origin. An angle is in degrees about
// +z. The runner starts at angle 0 on the outer lane and circles towards negative angles.
// Its model's parent sits on the ring with local y pointing to the centre, so the outer lane
// is local y = -jumpWidth (z rotation 0) and the inner one +jumpWidth (z rotation 180).
#pragma once

#include <cmath>
#include <string>

#include "core/level_data.h"
#include "core/object_base.h"
#include "core/player.h"

namespace tarvex::ring {

// --- authored in content ------------------------------------------------------------------
struct Geometry {
    float radiusBorder = 0.0f;          // GameManager: ring radius at which objects sit, world units
    float jumpWidth = 0.0f;             // GameManager: world units, lanes at radiusBorder -/+ it
    float timePerRound = 0.0f;          // Player: seconds for one full circle of the runner
    bool runnerStartsInner = false;     // the runner model's local y: above 0 is the inner lane
    float runnerColliderRadius = 0.0f;  // sphere radii in world units, centred on the runner model
    float trisColliderRadius = 0.0f;    // ... and on each object template's body
    float quadColliderRadius = 0.0f;
    float sphereColliderRadius = 0.0f;
    float keyColliderRadius = 0.0f;
    // The first-level guide's probe point sits this far (world units) ahead of the model node
    // along the direction of travel, and its forward axis points along the travel direction.
    float guideProbeAhead = 0.0f;

    // Reads the values from a content folder: scenes/game.json and the templates of the four
    // object kinds. A missing file, object or value is a ContentError that names it.
    static Geometry Read(const std::string& contentDir);
};

// The values of the game's content folder (eng::Application::contentPath() at the first
// call), read once and kept for the process.
inline const Geometry& Authored() {
    static const Geometry authored = Geometry::Read(eng::Application::contentPath());
    return authored;
}

// --- fixed by the game's code ---------------------------------------------------------------
inline constexpr float timePerJump = Player::timePerJump;  // seconds per lane flip, and the flip lock
inline constexpr float runnerStartAngle = 0.0f;            // degrees
inline constexpr float runnerTurnDegrees = -360.0f;        // per round: the runner turns clockwise

inline constexpr float marginMove = 0.1093f;                         // world units: offset of static, swing, key
inline constexpr float sphereMarginMove = 0.16f;                     // world units: the slider's start offset
inline constexpr float swingAngle = QuadObstacle::marginMoveAngle;   // degrees either side of angleSpawn
inline constexpr float swingCycle = QuadObstacle::durationPerCycle;  // seconds per back-and-forth at factor 1
inline constexpr float slideTravel = SphereObstacle::jumpWidth;      // world units of one slide across the lanes
inline constexpr float slideTime = SphereObstacle::timePerJump;      // seconds per slide at factor 1
inline constexpr float slidePause = 0.3f;                            // seconds of rest before and after a slide

inline constexpr float guideRayLength = Player::guideRayLength;  // world units the guide ray reaches ahead

inline constexpr float degToRad = 3.14159265358979f / 180.0f;

// A point on the ring plane in polar form.
struct PolarPoint {
    float radius = 0.0f;  // world units from the ring's centre
    float angle = 0.0f;   // degrees
};

inline float ColliderRadius(ObjectType type, const Geometry& g = Authored()) {
    switch (type) {
        case ObjectType::TrisObstacle:
            return g.trisColliderRadius;
        case ObjectType::QuadObstacle:
            return g.quadColliderRadius;
        case ObjectType::SphereObstacle:
            return g.sphereColliderRadius;
        case ObjectType::Key:
            return g.keyColliderRadius;
    }
    return 0.0f;
}

// The runner's angle t seconds after the run started (ring rotation is linear).
inline float RunnerAngleAt(float t, const Geometry& g = Authored()) {
    return runnerStartAngle + runnerTurnDegrees * t / g.timePerRound;
}

inline float LaneRadius(bool inner, const Geometry& g = Authored()) {
    return inner ? g.radiusBorder - g.jumpWidth : g.radiusBorder + g.jumpWidth;
}

// Radius of the runner s seconds into a flip that leaves the `fromInner` lane: the model
// moves with the tweening library's default out-quadratic easing.
inline float FlipRadius(bool fromInner, float s, const Geometry& g = Authored()) {
    float u = s >= timePerJump ? 1.0f : (s <= 0.0f ? 0.0f : s / timePerJump);
    float eased = 1.0f - (1.0f - u) * (1.0f - u);
    float from = LaneRadius(fromInner, g), to = LaneRadius(!fromInner, g);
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
inline float SlideRadiusAt(float speedFactor, float t, const Geometry& g = Authored()) {
    const float pass = 2.0f * slidePause + slideTime;
    float u = std::fmod(t * speedFactor, 2.0f * pass);
    if (u < 0.0f) u += 2.0f * pass;
    bool back = u >= pass;
    if (back) u -= pass;
    float p = u < slidePause ? 0.0f : (u < slidePause + slideTime ? (u - slidePause) / slideTime : 1.0f);
    if (back) p = 1.0f - p;
    return g.radiusBorder - sphereMarginMove + slideTravel * p;
}

// Where an object's body is t seconds after it was spawned.
inline PolarPoint BodyAt(const ObjectData& d, float t, const Geometry& g = Authored()) {
    switch (d.type) {
        case ObjectType::QuadObstacle: {
            float sweep = (swingCycle * 0.5f) / d.speedFactor;  // seconds per one-way sweep
            float a = d.angleSpawn - swingAngle + 2.0f * swingAngle * PingPong(t / sweep);
            return {d.isDown ? g.radiusBorder - marginMove : g.radiusBorder + marginMove, a};
        }
        case ObjectType::SphereObstacle:
            return {SlideRadiusAt(d.speedFactor, t, g), d.angleSpawn};
        default:
            return {d.isDown ? g.radiusBorder - marginMove : g.radiusBorder + marginMove, d.angleSpawn};
    }
}

// Squared distance between two points in polar form.
inline float DistanceSquared(PolarPoint a, PolarPoint b) {
    return a.radius * a.radius + b.radius * b.radius -
           2.0f * a.radius * b.radius * std::cos((a.angle - b.angle) * degToRad);
}

// Seconds from the start of the run until the runner first passes the angle.
inline float FirstPassTime(float angle, const Geometry& g = Authored()) {
    float turn = std::fmod(runnerStartAngle - angle, 360.0f);
    if (turn < 0.0f) turn += 360.0f;
    return g.timePerRound * turn / 360.0f;
}

}  // namespace tarvex::ring
