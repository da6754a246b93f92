// Level solver: proves a level record winnable by searching the runner's lane flips over
// time on a fine sample grid, with the geometry and timing of ring_geometry.h. The search
// is conservative: an obstacle must stay clear of the runner by a margin at every sample,
// and a key counts only when the runner has been settled deep inside its collider for a
// while, so a path it finds also wins in the game with its coarser physics steps.
//
// Used by tools/level_check, the level generator and the content tests.
#pragma once

#include <string>
#include <vector>

#include "core/level_data.h"
#include "core/ring_geometry.h"

namespace tarvex {

struct SolverOptions {
    float step = 1.0f / 120.0f;                 // seconds between samples
    int tapStride = 2;                          // taps only on every second sample: 60 Hz frames
    float horizon = 3.0f * ring::timePerRound;  // seconds searched after the run starts
    float obstacleClearance = 0.02f;            // world units an obstacle must keep beyond touching
    float keyDepth = 0.01f;                     // a key counts this far (world units) inside touching ...
    float keyHold = 0.06f;                      // ... for this long (seconds), settled in one lane
    bool startInner = ring::runnerStartsInner;
};

// How a simulated run ended.
struct RunOutcome {
    enum class Kind { Win, Loss, Timeout };
    Kind kind = Kind::Timeout;
    float time = 0.0f;   // seconds after the run started
    int keys = 0;        // keys collected
    int hitObject = -1;  // index in listObjectData of the obstacle touched on a loss
    int flips = 0;       // accepted lane flips
};

struct SolveResult {
    bool winnable = false;
    float winTime = 0.0f;         // earliest third key, seconds after the run started
    std::vector<float> tapTimes;  // one tap schedule that wins (seconds after the run start)
    int bestKeys = 0;             // most keys a surviving path collects within the horizon
    std::string reason;           // why the level is not winnable
};

class LevelSolver {
  public:
    explicit LevelSolver(SolverOptions options = {}) : options_(options) {}

    // Searches every flip schedule (taps on the frame grid, 0.15 s flip lock) for the earliest win.
    SolveResult Solve(const LevelData& level) const;
    // Plays the level with the given taps (seconds after the run start; a tap inside the
    // flip lock is ignored, as in the game).
    RunOutcome Replay(const LevelData& level, const std::vector<float>& tapTimes) const;
    // Plays the level as the first-level guide teaches: a flip exactly when the guide ray
    // (of the given length) meets an obstacle ahead, no other taps.
    RunOutcome PlayGuided(const LevelData& level, float rayLength = ring::guideRayLength) const;

    const SolverOptions& options() const { return options_; }

  private:
    SolverOptions options_;
};

}  // namespace tarvex
