// A simulated player, for the analytics population: it plays the level solver's winning
// taps as a player who knows the level would, but each tap comes `lateSeconds` late (give or
// take a quarter) and is left out with the chance `missRate`, so a level with many taps or
// tight gaps is lost more often. After a revive the schedule no longer fits the runner and it
// steers by sight: a tap when an obstacle is just ahead in its lane and the other lane is
// clear, or a key is just ahead in the other lane, with the same lateness and misses. The
// chances are drawn from the engine's random generator, so a seed replays the same player.
// The perfect autopilot is BotPilot; ScreenPilot answers the screens between attempts.
#pragma once

#include <vector>

#include "autopilot/level_solver.h"
#include "platform/engine.h"

namespace tarvex {

class Player;
class SpawnManager;

class SimulatedPlayer : public eng::Component {
  public:
    float lateSeconds = 0.0f;        // seconds of real time from seeing the need to tap to the tap
    float missRate = 0.0f;           // chance, 0 to 1, that a needed tap is not made
    float missHoldSeconds = 0.4f;    // seconds of real time a missed tap stays missed (the look-ahead's span)
    float lookAheadDegrees = 14.0f;  // degrees along the track it looks ahead when steering by sight
    float laneTolerance = 0.18f;     // radial distance (world units) at which an object counts as in a lane

    void Update() override;

  private:
    // The solver's taps with lateness and misses; false when the schedule no longer applies.
    bool FollowSchedule();
    void Steer(float now);
    void Tap(float now);

    eng::Ref<Player> player_;
    eng::Ref<SpawnManager> spawner_;
    float lastTap_ = -1.0f;        // seconds of real time at the last tap
    float pendingTap_ = -1.0f;     // seconds of real time of a late tap still to come; < 0: none
    float missedUntil_ = -1.0f;    // seconds of real time until which a missed need is not seen again
    bool runSeen_ = false;         // this attempt's run has started
    bool runBroken_ = false;       // the run stopped once (a revive): the schedule is off
    double runStart_ = 0.0;        // seconds of game time of the frame the run started in
    std::vector<float> schedule_;  // seconds after the run start of each tap to make
    size_t nextTap_ = 0;
    bool reserved_ = false;  // the solver's buffers have room for this scene's level
    SolverScratch scratch_;  // the solver's buffers: the search at the run's start allocates nothing
    SolveResult solved_;     // its answer
};

}  // namespace tarvex
