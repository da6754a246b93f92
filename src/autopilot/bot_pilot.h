// Autopilot for demos, soak runs and tests. It follows the level solver: from what the game
// shows (where the runner is, its lane and flip, the keys left, how long the ring objects
// have moved, whether it is immortal after a revive) it asks for the earliest winning tap
// schedule and presses the space key (the same path as a player's tap) on the frames the
// schedule names. It plans again after every flip and every key, after a revive, when a
// frame came too late for the next tap, and whenever the runner is not where the plan
// expects it. Only when the solver finds no win from where the runner is does it dodge: a
// tap when an obstacle is just ahead in its lane and the other lane is clear.
#pragma once

#include <array>
#include <vector>

#include "autopilot/level_solver.h"
#include "platform/engine.h"

namespace tarvex {

class Player;
class SpawnManager;

class BotPilot : public eng::Component {
  public:
    float driftDegrees = 0.3f;       // the runner this far from where the plan expects it: plan again
    float retryAfter = 0.25f;        // seconds of game time between searches while no win is found
    float lateSlack = 0.1f;          // seconds a tap may be read late and still win, where the level leaves room
    int earlierFrames = 8;           // frames the next tap may move earlier to leave that room
    float lookAheadDegrees = 14.0f;  // dodging: degrees along the track the bot looks ahead
    float laneTolerance = 0.18f;     // dodging: radial distance (world units) at which an object counts as in a lane

    void Update() override;

  private:
    // What the game shows this frame, as a solver start at this frame's game time.
    struct Observation {
        RunStart start;
        LevelData left;  // the objects still on the ring
    };
    const Observation& Observe(double now, float dt, bool flipped);
    void Plan(const Observation& seen, double now, float nextDelta, const char* why);
    // Room for every plan of the level being played, made once as it loads.
    void ReserveFor(const LevelData& level);
    bool Dodge() const;
    void Tap();
    void Forget();

    eng::Ref<Player> player_;
    eng::Ref<SpawnManager> spawner_;
    bool planned_ = false;
    const LevelData* reservedFor_ = nullptr;  // the level record the buffers below have room for ...
    size_t reservedObjects_ = 0;              // ... when it had this many objects
    SolverScratch scratch_;                   // the solver's buffers, kept from plan to plan
    SolveResult solved_;                      // the last search's answer
    std::vector<float> trial_;                // taps of a replay that checks a plan
    Observation observed_;                    // this frame's, refilled by Observe
    std::vector<double> plan_;                // game times (seconds) of the planned taps
    size_t next_ = 0;                         // the next tap of plan_ to play
    double planTime_ = 0.0;                   // seconds of game time at the plan's first sample
    float planAngle_ = 0.0f;                  // degrees: the runner's angle the plan started from
    double retryAt_ = 0.0;                    // seconds of game time: no search before it after one found no win
    bool seen_ = false;                       // seenJump_ and lane_ hold what an earlier frame showed
    float seenJump_ = 0.0f;                   // the runner's last accepted flip (seconds of game time) seen so far
    int seenKeys_ = 0;                        // keys collected, as last seen
    int lane_ = 0;                            // the lane the runner is in or flipping to (1 = inner, 0 = outer)
    int tapFrame_ = -10;                      // frame count at which the last tap was queued
    bool awaitingFlip_ = false;               // a planned tap was queued and its flip is not seen yet
    std::array<float, 5> recentDeltas_{};     // seconds of game time of the last frames
};

}  // namespace tarvex
