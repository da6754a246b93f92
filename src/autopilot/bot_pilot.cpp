#include "autopilot/bot_pilot.h"

#include <algorithm>
#include <cmath>

#include "autopilot/dodge_rule.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/object_base.h"
#include "core/player.h"
#include "core/ring_geometry.h"
#include "core/spawn_manager.h"

namespace tarvex {

namespace {
constexpr int keysForAWin = 3;  // the runner wins on its third key

float AngleOf(glm::vec3 p) { return glm::degrees(std::atan2(p.y, p.x)); }
float Radius(glm::vec3 p) { return std::sqrt(p.x * p.x + p.y * p.y); }
float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}
}  // namespace

void BotPilot::Update() {
    if (!player_) player_ = eng::GameObject::FindObjectOfType<Player>();
    if (!spawner_) spawner_ = eng::GameObject::FindObjectOfType<SpawnManager>();
    if (!player_ || !spawner_ || !player_->gameManager || !player_->playerModelTransform) return;
    GameManager* gm = player_->gameManager.Get();
    if (gm->levelManager) {
        const LevelData& level = gm->levelManager->levelData;
        if (reservedFor_ != &level || reservedObjects_ != level.listObjectData.size()) ReserveFor(level);
    }

    // Every frame, so that the lane the runner is in or flipping to stays known.
    const float jump = player_->lastTimeJump;
    const bool flipped = seen_ && jump != seenJump_;
    const double now = eng::Time::TimeAsDouble();
    const float dt = eng::Time::DeltaTime();
    const Observation& seen = Observe(now, dt, flipped);
    const bool keysChanged = player_->totalColectedKey != seenKeys_;
    seenKeys_ = player_->totalColectedKey;

    if (!gm->isPlayingGame || gm->isGameOver) {
        Forget();  // a revive goes on from a new state
        return;
    }
    const int frame = eng::Time::FrameCount();
    // A key queued in one frame is read by the next; its flip shows by the frame after.
    const bool tapUnread = frame - tapFrame_ <= 1 && !flipped;
    if (player_->isShowingGuideTap) {
        // The first level's guide holds the game until a tap, which flips the lane.
        if (!tapUnread) Tap();
        Forget();
        return;
    }
    if (dt <= 0.0f || tapUnread) return;

    // The next frame is taken to last as long as most recent ones: one late frame is no rule.
    recentDeltas_[frame % recentDeltas_.size()] = dt;
    std::array<float, 5> sorted = recentDeltas_;
    std::sort(sorted.begin(), sorted.end());
    const float nextDelta = sorted[sorted.size() / 2] > 0.0f ? sorted[sorted.size() / 2] : dt;

    const char* why = !planned_ && now >= retryAt_ ? "search" : nullptr;
    if (planned_) {
        const float expected = planAngle_ + static_cast<float>(ring::runnerTurnDegrees * (now - planTime_) /
                                                               static_cast<double>(ring::Authored().timePerRound));
        const bool drifted = std::fabs(WrapDegrees(seen.start.runnerAngle - expected)) > driftDegrees;
        // A frame came later than the next tap: the frame that should have read it is gone.
        const bool late = next_ < plan_.size() && plan_[next_] <= now;
        const bool refused = awaitingFlip_ && !flipped;
        why = flipped       ? "flip"
              : keysChanged ? "key"
              : drifted     ? "drift"
              : late        ? "late"
              : refused     ? "refused"
                            : nullptr;
    }
    awaitingFlip_ = false;
    if (why) Plan(seen, now, nextDelta, why);

    if (planned_) {
        if (next_ < plan_.size() && plan_[next_] <= now + nextDelta + 0.25 * nextDelta) {
            Tap();
            awaitingFlip_ = true;
            ++next_;
        }
    } else if (now - jump > ring::timePerJump + 0.05f && Dodge()) {
        Tap();
    }
}

const BotPilot::Observation& BotPilot::Observe(double now, float dt, bool flipped) {
    // Refilled in place every frame: the list keeps its room, so watching allocates nothing.
    Observation& o = observed_;
    o.start = RunStart{};
    o.left.listObjectData.clear();
    GameManager* gm = player_->gameManager.Get();
    const glm::vec3 model = player_->playerModelTransform->position();
    const float jump = player_->lastTimeJump;
    // Transforms show the tweens as of the previous frame: dt of game time ago.
    const float shownSinceFlip = static_cast<float>(now - dt - jump);
    const int shownLane = Radius(model) < gm->radiusBorder ? 1 : 0;
    if (shownSinceFlip >= ring::timePerJump) {
        lane_ = shownLane;
    } else if (!seen_) {
        // Met in the middle of a flip: the eased flip is past halfway after about 0.044 s.
        const bool pastHalf = ring::FlipRadius(true, shownSinceFlip) > ring::Authored().radiusBorder;
        lane_ = pastHalf ? shownLane : 1 - shownLane;
    } else if (flipped) {
        lane_ = 1 - lane_;
    }
    seen_ = true;
    seenJump_ = jump;

    RunStart& s = o.start;
    s.runnerAngle = AngleOf(model) + ring::runnerTurnDegrees * dt / ring::Authored().timePerRound;
    s.inner = lane_ == 1;
    s.sinceFlip = std::max(0.0f, static_cast<float>(now - jump));
    s.keysToWin = keysForAWin - player_->totalColectedKey;
    s.immortal = player_->isImmortal;
    bool timed = false;
    for (auto& obj : spawner_->listObjectBase) {
        if (!obj || !obj->gameObject()->activeInHierarchy()) continue;
        o.left.listObjectData.push_back(obj->spawnedAs);
        if (!timed) s.objectTime = static_cast<float>(now - obj->spawnTime);
        timed = true;
    }
    return o;
}

void BotPilot::Plan(const Observation& seen, double now, float nextDelta, const char* why) {
    SolverOptions options;
    // Taps on the frame grid: a key queued now is read by the next frame.
    options.tapStride = std::max(1, static_cast<int>(std::lround(nextDelta / options.step)));
    RunStart start = seen.start;
    start.firstTap = nextDelta;
    // With the solver's margin first; then, where that finds no win, a plan that only keeps
    // clear of touching: the game checks contacts less often than the solver's samples.
    SolveResult& r = solved_;
    float clearance = 0.0f;
    for (float c : {options.obstacleClearance, 0.0f}) {
        clearance = c;
        options.obstacleClearance = c;
        LevelSolver(options).Solve(seen.left, start, scratch_, r);
        if (r.winnable) break;
    }
    const bool close = clearance <= 0.0f;
    if (r.winnable && !r.tapTimes.empty()) {
        // The search may flip at the last moment it can; a frame that comes late then reads
        // the tap too late. Flip a little earlier when that leaves room for a late read.
        const LevelSolver check(options);
        auto wins = [&](float first, float delay) {
            trial_.assign(r.tapTimes.begin(), r.tapTimes.end());
            trial_[0] = first + delay;
            return check.Replay(seen.left, trial_, start, scratch_).kind == RunOutcome::Kind::Win;
        };
        const float planned = r.tapTimes[0];
        if (!wins(planned, lateSlack)) {
            for (int j = 1; j <= earlierFrames; ++j) {
                const float t = planned - static_cast<float>(j) * nextDelta;
                if (t < start.firstTap - 1e-4f) break;
                if (wins(t, 0.0f) && wins(t, lateSlack)) {
                    r.tapTimes[0] = t;
                    break;
                }
            }
        }
    }
    planned_ = r.winnable;
    plan_.clear();
    next_ = 0;
    planTime_ = now;
    planAngle_ = start.runnerAngle;
    for (float t : r.tapTimes) plan_.push_back(now + static_cast<double>(t));
    if (!r.winnable) retryAt_ = now + static_cast<double>(retryAfter);
    if (eng::TraceEnabled()) {
        if (r.winnable)
            eng::Trace("bot", {{"why", why},
                               {"taps", r.tapTimes.size()},
                               {"next_tap", r.tapTimes.empty() ? -1.0f : r.tapTimes[0]},
                               {"win_in", r.winTime},
                               {"close", close}});
        else
            eng::Trace("bot", {{"why", why}, {"no_win", r.reason}});
    }
}

void BotPilot::ReserveFor(const LevelData& level) {
    reservedFor_ = &level;
    reservedObjects_ = level.listObjectData.size();
    // The level's whole record: the objects on the ring at any time are some of them.
    LevelSolver().Reserve(level, scratch_, solved_);
    trial_.reserve(solved_.tapTimes.capacity());
    plan_.reserve(solved_.tapTimes.capacity());
    observed_.left.listObjectData.reserve(level.listObjectData.size());
}

bool BotPilot::Dodge() const { return WantsDodge(*player_, *spawner_, lookAheadDegrees, laneTolerance); }

void BotPilot::Tap() {
    eng::GetInput().QueueKey("space", true);
    eng::GetInput().QueueKey("space", false);
    tapFrame_ = eng::Time::FrameCount();
}

void BotPilot::Forget() {
    planned_ = false;
    plan_.clear();
    next_ = 0;
    retryAt_ = 0.0;
    awaitingFlip_ = false;
}

}  // namespace tarvex
