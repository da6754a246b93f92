// The cost of one plan of the autopilot: a search of the level solver from a state in the
// middle of a run (the runner just flipped, as after every tap) and the replays that check
// the plan, on the first shipped levels, working in a kept scratch as BotPilot does.
#include <benchmark/benchmark.h>
#include <build_config.h>

#include <vector>

#include "autopilot/level_solver.h"
#include "core/level_data.h"
#include "core/ring_geometry.h"

namespace {

using namespace tarvex;

constexpr int kLevels = 20;  // the first levels of the shipped records

struct Case {
    const LevelData* level;
    RunStart start;
};

// A start at the run's beginning and one just after each tap of its winning schedule.
const std::vector<Case>& Cases() {
    static const LevelLibrary library = LevelLibrary::LoadFolder(std::string(TARVEX_CONTENT_DIR) + "/levels");
    static const std::vector<Case> cases = [] {
        std::vector<Case> out;
        const LevelSolver solver;
        for (int i = 0; i < kLevels && i < static_cast<int>(library.records().size()); ++i) {
            const LevelData& level = library.records()[static_cast<size_t>(i)];
            out.push_back({&level, RunStart{}});
            bool inner = ring::Authored().runnerStartsInner;
            for (float t : solver.Solve(level).tapTimes) {
                inner = !inner;
                RunStart s;
                s.runnerAngle = ring::RunnerAngleAt(t);
                s.objectTime = t;
                s.inner = inner;
                s.sinceFlip = 1.0f / 60.0f;
                s.firstTap = 1.0f / 60.0f;
                out.push_back({&level, s});
            }
        }
        return out;
    }();
    return cases;
}

void BM_PlanSearch(benchmark::State& state) {
    const std::vector<Case>& cases = Cases();
    const LevelSolver solver;
    SolverScratch scratch;
    SolveResult out;
    for (const Case& c : cases) solver.Reserve(*c.level, scratch, out);
    size_t i = 0;
    for (auto _ : state) {
        const Case& c = cases[i++ % cases.size()];
        solver.Solve(*c.level, c.start, scratch, out);
        benchmark::DoNotOptimize(out.winTime);
    }
    state.counters["starts"] = static_cast<double>(cases.size());
}
BENCHMARK(BM_PlanSearch)->Unit(benchmark::kMicrosecond);

void BM_PlanReplay(benchmark::State& state) {
    const std::vector<Case>& cases = Cases();
    const LevelSolver solver;
    SolverScratch scratch;
    SolveResult out;
    std::vector<std::vector<float>> taps;
    for (const Case& c : cases) {
        solver.Reserve(*c.level, scratch, out);
        taps.push_back(solver.Solve(*c.level, c.start).tapTimes);
    }
    size_t i = 0;
    for (auto _ : state) {
        const size_t n = i++ % cases.size();
        benchmark::DoNotOptimize(solver.Replay(*cases[n].level, taps[n], cases[n].start, scratch).time);
    }
}
BENCHMARK(BM_PlanReplay)->Unit(benchmark::kMicrosecond);

}  // namespace
