#include "autopilot/simulated_player.h"

#include "autopilot/dodge_rule.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/player.h"
#include "core/spawn_manager.h"

namespace tarvex {

namespace {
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
    if (!reserved_ && gm->levelManager) {
        // While the scene loads, so that the run's first frame finds the room it needs.
        reserved_ = true;
        LevelSolver().Reserve(gm->levelManager->levelData, scratch_, solved_);
        schedule_.reserve(solved_.tapTimes.capacity());
    }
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
        SolveResult& solved = solved_;
        LevelSolver().Solve(gm->levelManager->levelData, RunStart{}, scratch_, solved);
        if (!solved.winnable) {
            runBroken_ = true;
            return false;
        }
        for (float at : solved.tapTimes) {
            if (missRate > 0.0f && eng::Random::Range(0.0f, 1.0f) < missRate) continue;
            const float late = lateSeconds > 0.0f ? lateSeconds * eng::Random::Range(0.75f, 1.25f) : 0.0f;
            schedule_.push_back(at + late);
        }
    }
    // A key queued now is read by the next frame.
    const double upcoming = eng::Time::TimeAsDouble() + eng::Time::DeltaTime() - runStart_;
    if (nextTap_ < schedule_.size() && upcoming + 1e-6 >= schedule_[nextTap_]) {
        QueueTap();
        ++nextTap_;
    }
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
    if (pendingTap_ >= 0.0f) {
        if (now >= pendingTap_) Tap(now);
        return;
    }
    if (now - lastTap_ < 0.2f || now < missedUntil_) return;

    if (!WantsDodge(*player_, *spawner_, lookAheadDegrees, laneTolerance)) return;
    // The chances are drawn only when asked for, so a perfect player leaves the generator alone.
    if (missRate > 0.0f && eng::Random::Range(0.0f, 1.0f) < missRate) {
        missedUntil_ = now + missHoldSeconds;
        return;
    }
    if (lateSeconds > 0.0f)
        pendingTap_ = now + lateSeconds * eng::Random::Range(0.75f, 1.25f);
    else
        Tap(now);
}

}  // namespace tarvex
