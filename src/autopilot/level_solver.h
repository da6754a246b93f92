// Level solver: proves a level record winnable by searching the runner's lane flips over
// time on a fine sample grid, with the geometry and timing of ring_geometry.h. The search
// is conservative: an obstacle must stay clear of the runner by a margin at every sample,
// and a key counts only when the runner has been settled deep inside its collider for a
// while, so a path it finds also wins in the game with its coarser physics steps.
//
// A search can also start from a state in the middle of a run (where the runner is, its
// lane and flip, the keys left, how long the objects have moved), so the autopilot can plan
// again from what the game really shows after every move.
//
// Used by tools/level_check, the level generator, the autopilot and the content tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/level_data.h"
#include "core/ring_geometry.h"

namespace tarvex {

struct SolverOptions {
    float step = 1.0f / 120.0f;                            // seconds between samples
    int tapStride = 2;                                     // taps only on every second sample: 60 Hz frames
    float horizon = 3.0f * ring::Authored().timePerRound;  // seconds searched after the run starts
    float obstacleClearance = 0.02f;                       // world units an obstacle must keep beyond touching
    float keyDepth = 0.01f;                                // a key counts this far (world units) inside touching ...
    float keyHold = 0.06f;                                 // ... for this long (seconds), settled in one lane
};

// Where a search or replay starts. The defaults are the start of a run.
struct RunStart {
    float runnerAngle = ring::runnerStartAngle;       // degrees: the runner at the first sample
    float objectTime = 0.0f;                          // seconds the ring objects have moved at the first sample
    bool inner = ring::Authored().runnerStartsInner;  // the lane the runner is in, or flipping to
    float sinceFlip = 1.0f;                           // seconds since the last flip started (past the lock: settled)
    int keysToWin = 3;                                // keys still to collect; the level holds only the ones left
    float firstTap = 0.0f;                            // seconds after the first sample before a tap can be read
    // A revived runner is immortal: the obstacles it touches at the first sample do not count
    // until it is clear of them (the game reports a contact only when it begins).
    bool immortal = false;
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
    float winTime = 0.0f;         // earliest last key, seconds after the first sample
    std::vector<float> tapTimes;  // one tap schedule that wins (seconds after the first sample)
    int bestKeys = 0;             // most keys a surviving path collects within the horizon
    std::string reason;           // why the level is not winnable
};

// The buffers a search or a replay works in. A caller that plans again and again (the
// autopilot) keeps one, and a SolveResult, so that planning allocates nothing once they have
// room for the level (LevelSolver::Reserve makes that room up front).
struct SolverScratch {
    std::vector<int> keys, obstacles;                    // indices into the level's objects
    std::vector<int> ignoredUntil;                       // per object: the first sample at which it counts
    std::vector<char> held;                              // [key][lane][sample]: settled inside the key's collider
    std::vector<int16_t> parent;                         // [sample][state]: the state before (set when reached)
    std::vector<int> frontier, next;                     // states reached at this sample and the next
    std::vector<char> seen;                              // per state: already in `next`
    std::vector<uint32_t> decoded;                       // per state: lane | phase << 1 | keys << 16
    std::vector<std::pair<int, ring::PolarPoint>> near;  // obstacles near the runner at one sample
    std::vector<float> nearCos;                          // ... and the cosine of each one's angle from the runner
    std::vector<float> taps;                             // a replay's taps, sorted
};

class LevelSolver {
  public:
    explicit LevelSolver(SolverOptions options = {}) : options_(options) {}

    // Searches every flip schedule (taps on the frame grid, 0.15 s flip lock) for the earliest win.
    SolveResult Solve(const LevelData& level) const { return Solve(level, RunStart{}); }
    // The same from a state in the middle of a run; `level` holds the objects still on the ring.
    SolveResult Solve(const LevelData& level, const RunStart& start) const;
    // The same into `out`, working in `scratch`: both keep their storage from call to call.
    void Solve(const LevelData& level, const RunStart& start, SolverScratch& scratch, SolveResult& out) const;
    // Plays the level with the given taps (seconds after the first sample; a tap inside the
    // flip lock is ignored, as in the game).
    RunOutcome Replay(const LevelData& level, const std::vector<float>& tapTimes, const RunStart& start = {}) const;
    RunOutcome Replay(const LevelData& level, const std::vector<float>& tapTimes, const RunStart& start,
                      SolverScratch& scratch) const;
    // Gives `scratch` and `out` room for every search and replay of `level`, or of any part of
    // it, from any start: after this they allocate nothing.
    void Reserve(const LevelData& level, SolverScratch& scratch, SolveResult& out) const;
    // Plays the level as the first-level guide teaches: a flip exactly when the guide ray
    // (of the given length) meets an obstacle ahead, no other taps.
    RunOutcome PlayGuided(const LevelData& level, float rayLength = ring::guideRayLength) const;

    const SolverOptions& options() const { return options_; }

  private:
    SolverOptions options_;
};

}  // namespace tarvex
