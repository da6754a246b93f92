/*
 * Decides from the current positions alone whether the runner should flip lanes now. One pass over
 * the spawner's active objects reduces those within the look-ahead to three flags, which the last
 * line combines. The player's gameManager and playerModelTransform must be set, as
 * BotPilot::Update checks before it gets here.
 */
#include "autopilot/dodge_rule.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/object_base.h"
#include "core/player.h"
#include "core/spawn_manager.h"

namespace tarvex {

namespace {
float AngleOf(glm::vec3 p) { return glm::degrees(std::atan2(p.y, p.x)); }
float Radius(glm::vec3 p) { return std::sqrt(p.x * p.x + p.y * p.y); }
// Degrees from the runner forward to the object; the runner turns clockwise.
float Ahead(float runner, float object) {
    // A runner at -170 and an object at 175 give -345, so 15 degrees ahead; an object 5 degrees
    // behind gives 355 and falls outside a short look-ahead.
    float d = std::fmod(runner - object, 360.0f);
    if (d < 0) d += 360.0f;
    return d;
}
}  // namespace

bool WantsDodge(const Player& player, const SpawnManager& spawner, float lookAheadDegrees, float laneTolerance) {
    const GameManager* gm = player.gameManager.Get();
    const glm::vec3 me = player.playerModelTransform->position();
    const float myAngle = AngleOf(me);
    const float myR = Radius(me);
    // The other lane is the mirror of ours about the ring radius.
    const float otherR = 2.0f * gm->radiusBorder - myR;
    bool blockedHere = false, blockedThere = false, keyThere = false;
    for (auto& obj : spawner.listObjectBase) {
        if (!obj || !obj->gameObject()->activeInHierarchy() || !obj->goObstacle) continue;
        const glm::vec3 p = obj->goObstacle->transform()->position();
        if (Ahead(myAngle, AngleOf(p)) > lookAheadDegrees) continue;
        const float r = Radius(p);
        const bool key = obj->goObstacle->CompareTag("Key");
        if (std::abs(r - myR) < laneTolerance && !key) blockedHere = true;
        if (std::abs(r - otherR) < laneTolerance) {
            if (key)
                keyThere = true;
            else
                blockedThere = true;
        }
    }
    // With obstacles in both lanes the runner stays, as a flip gains nothing.
    return (blockedHere && !blockedThere) || (keyThere && !blockedHere && !blockedThere);
}

}  // namespace tarvex
