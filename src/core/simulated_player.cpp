/*
 * Plays the game by itself through queued presses of the space key. While a run is on, each Update
 * first tries FollowSchedule, which solves the level once and taps at the solver's times. When
 * that declines, because the guide tap is showing, the level has no solution or an earlier run has
 * ended, Steer decides from the objects ahead instead. Once a run that was seen stops, runBroken_
 * is set and nothing here clears it, so the old schedule is not replayed.
 */
#include "core/simulated_player.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/level_solver.h"
#include "core/object_base.h"
#include "core/player.h"
#include "core/spawn_manager.h"

namespace tarvex {

namespace {
float AngleOf(glm::vec3 p) { return glm::degrees(std::atan2(p.y, p.x)); }
float Radius(glm::vec3 p) { return std::sqrt(p.x * p.x + p.y * p.y); }
// Degrees from the runner forward to the object; the runner turns clockwise.
float Ahead(float runner, float object) {
    // Wraps the difference into one turn: a runner at 10 and an object at 350 give -340, then 20
    // degrees ahead.
    float d = std::fmod(runner - object, 360.0f);
    if (d < 0) d += 360.0f;
    return d;
}
// Press and release go in together, so no key stays held between taps.
void QueueTap() {
    eng::GetInput().QueueKey("space", true);
    eng::GetInput().QueueKey("space", false);
}
}  // namespace

void SimulatedPlayer::Update() {
    if (!player_) player_ = eng::GameObject::FindObjectOfType<Player>();
    if (!spawner_) spawner_ = eng::GameObject::FindObjectOfType<SpawnManager>();
    if (!player_ || !spawner_ || !player_->gameManager || !player_->playerModelTransform) return;
    GameManager* gm = player_->gameManager.Get();
    if (gm->isPlayingGame && !gm->isGameOver) {
        if (!FollowSchedule()) Steer(eng::Time::UnscaledTime());
    } else if (runSeen_) {
        runBroken_ = true;
    }
}

bool SimulatedPlayer::FollowSchedule() {
    if (player_->isShowingGuideTap || runBroken_) return false;
    GameManager* gm = player_->gameManager.Get();
    if (!runSeen_) {
        runSeen_ = true;
        // The run started in the frame before the first one that sees it playing.
        runStart_ = eng::Time::TimeAsDouble() - eng::Time::DeltaTime();
        if (!gm->levelManager) return false;
        const SolveResult solved = LevelSolver().Solve(gm->levelManager->levelData);
        if (!solved.winnable) {
            runBroken_ = true;
            return false;
        }
        for (float at : solved.tapTimes) {
            // A missed tap is left out and the later ones keep their times.
            if (missRate > 0.0f && eng::Random::Range(0.0f, 1.0f) < missRate) continue;
            const float late = lateSeconds > 0.0f ? lateSeconds * eng::Random::Range(0.75f, 1.25f) : 0.0f;
            schedule_.push_back(at + late);
        }
    }
    // A key queued now is read by the next frame.
    const double upcoming = eng::Time::TimeAsDouble() + eng::Time::DeltaTime() - runStart_;
    // Times count from the run's start: at 0.48 s with frames of 0.02 s, a tap due at 0.50 s is
    // queued now. The small margin absorbs rounding.
    if (nextTap_ < schedule_.size() && upcoming + 1e-6 >= schedule_[nextTap_]) {
        QueueTap();
        ++nextTap_;
    }
    // True even when no tap was due, which keeps Steer from adding its own.
    return true;
}

void SimulatedPlayer::Tap(float now) {
    QueueTap();
    lastTap_ = now;
    pendingTap_ = -1.0f;
}

void SimulatedPlayer::Steer(float now) {
    if (player_->isShowingGuideTap) {
        Tap(now);
        return;
    }
    // A delayed tap is already decided, so nothing new is weighed until it has gone out.
    if (pendingTap_ >= 0.0f) {
        if (now >= pendingTap_) Tap(now);
        return;
    }
    if (now - lastTap_ < 0.2f || now < missedUntil_) return;

    GameManager* gm = player_->gameManager.Get();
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
        if (std::abs(r - otherR) < laneTolerance) {
            if (key)
                keyThere = true;
            else
                blockedThere = true;
        }
    }
    // With both lanes blocked the runner stays; a key draws it over only when neither lane is
    // blocked.
    const bool flip = (blockedHere && !blockedThere) || (keyThere && !blockedHere && !blockedThere);
    if (!flip) return;
    // The chances are drawn only when asked for, so a perfect player leaves the generator alone.
    if (missRate > 0.0f && eng::Random::Range(0.0f, 1.0f) < missRate) {
        // Without this hold the chance would be drawn again next frame, and the miss would soon
        // turn into a tap.
        missedUntil_ = now + missHoldSeconds;
        return;
    }
    if (lateSeconds > 0.0f)
        pendingTap_ = now + lateSeconds * eng::Random::Range(0.75f, 1.25f);
    else
        Tap(now);
}

}  // namespace tarvex
