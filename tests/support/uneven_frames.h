// Test support: frames of uneven length for the headless engine, as a window on a busy
// machine takes them, fed one frame at a time in place of the harness's steady 1/60 s: the
// lengths of a pattern over and over, or lengths spread at random from a seed.
//
//   UnevenFrames frames = UnevenFrames::Repeating({1.0 / 60, 1.0 / 60, 0.3});
//   frames.RunUntil(engine(), [&] { return frozen(); }, 10.0);
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "platform/engine_host.h"

namespace testing_support {

class UnevenFrames {
  public:
    // The pattern's lengths (seconds of real time) in turn, from the first again after the last.
    static UnevenFrames Repeating(std::vector<double> seconds) {
        UnevenFrames f;
        f.pattern_ = std::move(seconds);
        return f;
    }
    // Lengths drawn evenly from [shortest, longest], the same ones for the same seed.
    static UnevenFrames Spread(uint32_t seed, double shortest, double longest) {
        UnevenFrames f;
        f.random_.seed(seed);
        f.shortest_ = shortest;
        f.longest_ = longest;
        return f;
    }

    double Next() {
        if (!pattern_.empty()) return pattern_[next_++ % pattern_.size()];
        return std::uniform_real_distribution<double>(shortest_, longest_)(random_);
    }

    // Runs frames of the next lengths until pred() holds (true), or until `seconds` of real
    // time have passed or the engine was asked to quit (false). pred() is asked before each frame.
    bool RunUntil(eng::Engine& engine, const std::function<bool()>& pred, double seconds) {
        const double end = engine.time().realtime + seconds;
        while (!pred()) {
            if (engine.time().realtime >= end - 1e-9 || engine.quitRequested()) return false;
            const double d = Next();
            longestRun_ = std::max(longestRun_, d);
            engine.Frame(d);
        }
        return true;
    }

    double longestRun() const { return longestRun_; }  // the longest frame run so far, seconds

  private:
    std::vector<double> pattern_;
    size_t next_ = 0;
    std::mt19937 random_;
    double shortest_ = 0.0, longest_ = 0.0;
    double longestRun_ = 0.0;
};

}  // namespace testing_support
