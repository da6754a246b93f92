// Level generator: lays out the ring objects of each level from a fixed seed, with the
// difficulty rising over the 110 records, and keeps only layouts the level solver proves
// winnable within the first round.
#pragma once

#include <cstdint>
#include <random>

#include "autopilot/level_solver.h"
#include "core/level_data.h"

namespace tarvex::levelgen {

inline constexpr uint32_t defaultSeed = 20240611u;

// A small deterministic random source (the standard distributions differ between
// libraries; the engine of mt19937 does not).
class Rng {
  public:
    explicit Rng(uint32_t seed) : engine_(seed) {}
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (engine_() / 4294967296.0); }
    int Int(int lo, int hiInclusive) {
        return lo + static_cast<int>(engine_() % static_cast<uint32_t>(hiInclusive - lo + 1));
    }
    bool Chance(double p) { return Uniform(0.0, 1.0) < p; }

  private:
    std::mt19937 engine_;
};

struct GeneratedLevel {
    LevelData data;
    SolveResult proof;
    int attempts = 0;  // layouts drawn until one passed
};

class LevelGenerator {
  public:
    explicit LevelGenerator(uint32_t seed = defaultSeed) : seed_(seed) {}

    // The record of 0-based level `index`; throws std::runtime_error when no layout passes.
    GeneratedLevel Generate(int index) const;
    // The hand-laid first level: three static obstacles that the guide stops the runner in
    // front of, each followed by a key on the lane the flip leads to.
    static LevelData FirstLevel();
    // Accent colour of level `index`.
    eng::Color Accent(int index) const;

  private:
    LevelData Layout(int index, Rng& rng) const;
    uint32_t seed_ = defaultSeed;
    LevelSolver solver_;
};

// Layout rules every generated record keeps: objects in the same lane do not overlap, and
// objects stay clear of the runner's start.
bool SpacingOk(const LevelData& level);

}  // namespace tarvex::levelgen
