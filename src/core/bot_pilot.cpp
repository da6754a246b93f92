/*
 * Steers the runner by sight: it measures the runner's angle and radius on the ring, sorts the
 * objects just ahead into the runner's lane and the other one, and decides whether to change
 * lanes. The decision leaves as a queued space press and release. Nothing is pressed until the
 * player, its game manager and the spawn manager are found and a run is on.
 */
#include "core/bot_pilot.h"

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
    // A runner at 10 and an object at 350 give -340, then 20 degrees ahead. An object just passed
    // comes out near 360, beyond the look-ahead.
    float d = std::fmod(runner - object, 360.0f);
    if (d < 0) d += 360.0f;
    return d;
}
}  // namespace

void BotPilot::Update() {
    if (!player_) player_ = eng::GameObject::FindObjectOfType<Player>();
    if (!spawner_) spawner_ = eng::GameObject::FindObjectOfType<SpawnManager>();
    if (!player_ || !spawner_ || !player_->gameManager || !player_->playerModelTransform) return;
    GameManager* gm = player_->gameManager.Get();
    const float now = eng::Time::UnscaledTime();
    // GameManager::GameOver leaves isPlayingGame true, so isGameOver has to be tested as well.
    if (!gm->isPlayingGame || gm->isGameOver || now - lastTap_ < 0.2f) return;

    const glm::vec3 me = player_->playerModelTransform->position();
    const float myAngle = AngleOf(me);
    const float myR = Radius(me);
    // The other lane is the mirror of ours about the ring radius.
    const float otherR = 2.0f * gm->radiusBorder - myR;
    bool blockedHere = false, blockedThere = false, keyThere = false;
    for (auto& obj : spawner_->listObjectBase) {
        if (!obj || !obj->gameObject()->activeInHierarchy() || !obj->goObstacle) continue;
        const glm::vec3 p = obj->goObstacle->transform()->position();
        const float d = Ahead(myAngle, AngleOf(p));
        if (d > lookAheadDegrees) continue;
        const float r = Radius(p);
        const bool key = obj->goObstacle->CompareTag("Key");
        if (std::abs(r - myR) < laneTolerance && !key) blockedHere = true;
        // With a ring radius of 2 and the runner at 1.9, the other lane is at 2.1; the 0.2 between
        // them exceeds the default tolerance of 0.18, so an obstacle in one lane is not counted in
        // both.
        if (std::abs(r - otherR) < laneTolerance) {
            if (key)
                keyThere = true;
            else
                blockedThere = true;
        }
    }
    // With both lanes blocked a flip gains nothing, so the runner stays; a key never draws it into
    // a blocked lane.
    const bool flip = (blockedHere && !blockedThere) || (keyThere && !blockedHere && !blockedThere);
    if (flip || (player_->isShowingGuideTap)) {
        eng::GetInput().QueueKey("space", true);
        eng::GetInput().QueueKey("space", false);
        lastTap_ = now;
    }
}

}  // namespace tarvex
