// How the costs of large content grow: a level of N ring objects (checking the record,
// spawning, one frame of play, unloading the scene) and a script of N taps at one instant.
// The per-object counter stays flat across N where the cost is linear. Records stop at 256
// objects; spawning goes beyond, as code may spawn more. A frame's physics grows with the
// overlapping pairs, and on one ring of fixed size those grow as N squared.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/component_table.h"
#include "core/game_manager.h"
#include "core/level_data.h"
#include "core/spawn_manager.h"
#include "platform/headless/harness.h"

namespace {

// N objects of every kind spread around the ring on both sides, as the generator lays
// out a level.
tarvex::LevelData LevelOf(int n) {
    tarvex::LevelData l;
    l.accentColor = eng::Color{0.2f, 0.3f, 0.4f, 1.0f};
    for (int i = 0; i < n; ++i)
        l.listObjectData.emplace_back(static_cast<tarvex::ObjectType>(i % tarvex::objectTypeCount),
                                      360.0f * static_cast<float>(i) / static_cast<float>(n), i % 2 == 0, 1.0f);
    return l;
}

void PerObject(benchmark::State& state) {
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The game on the headless clock, booted to the game scene (lobby up, nothing spawned).
class Game {
  public:
    Game() {
        tarvex::GameManager::isReplay = false;
        eng::HarnessOptions o;
        o.registerComponents = RegisterGameComponents;
        harness = std::make_unique<eng::Harness>(o);
        harness->LoadScene(0);
        harness->RunUntil([] { return eng::SceneManager::GetActiveSceneIndex() == 1; }, 10.0);
    }
    tarvex::SpawnManager* Spawner() { return eng::GameObject::FindObjectOfType<tarvex::SpawnManager>(); }
    void Spawn(const tarvex::LevelData& level) {
        tarvex::SpawnManager* s = Spawner();
        for (const tarvex::ObjectData& d : level.listObjectData) s->SpawnObstacle(d);
    }
    std::unique_ptr<eng::Harness> harness;
};

void BM_CheckLevelRecord(benchmark::State& state) {
    const nlohmann::json record =
        nlohmann::json::parse(tarvex::LevelLibrary::RecordText(LevelOf(static_cast<int>(state.range(0)))));
    for (auto _ : state) benchmark::DoNotOptimize(tarvex::LevelLibrary::ParseRecord(eng::ViewOf(record), "bench.json"));
    PerObject(state);
}
BENCHMARK(BM_CheckLevelRecord)
    ->RangeMultiplier(4)
    ->Range(16, tarvex::maxLevelObjectCount)
    ->Unit(benchmark::kMicrosecond);

void BM_SpawnLevel(benchmark::State& state) {
    Game g;
    const tarvex::LevelData level = LevelOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        g.Spawn(level);
        state.PauseTiming();
        g.harness->LoadScene(1);  // a fresh scene for the next round
        state.ResumeTiming();
    }
    PerObject(state);
}
BENCHMARK(BM_SpawnLevel)->RangeMultiplier(4)->Range(256, 4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameWithLevel(benchmark::State& state) {
    Game g;
    g.Spawn(LevelOf(static_cast<int>(state.range(0))));
    g.harness->Step(2);  // starts run, contacts settle
    for (auto _ : state) g.harness->Step();
    PerObject(state);
}
BENCHMARK(BM_FrameWithLevel)->RangeMultiplier(4)->Range(256, 4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnloadLevel(benchmark::State& state) {
    Game g;
    const tarvex::LevelData level = LevelOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        g.Spawn(level);
        g.harness->Step();
        state.ResumeTiming();
        g.harness->LoadScene(1);
    }
    PerObject(state);
}
BENCHMARK(BM_UnloadLevel)->RangeMultiplier(4)->Range(256, 4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// N taps due at the same instant: the frame that runs them and the next one, which
// delivers their releases.
void BM_ScriptTapsAtOneInstant(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Script script;
    for (int i = 0; i < n; ++i) {
        eng::ScriptStep step;
        step.at = 0.5;
        step.verb = "tap";
        step.line = i + 1;
        script.steps.push_back(step);
    }
    eng::HarnessOptions o;
    o.contentDir = "/nonexistent";
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<eng::Harness>(o);
        h->backend().SetScript(script);
        h->RunSeconds(0.49);
        state.ResumeTiming();
        h->Step(2);
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
    PerObject(state);
}
BENCHMARK(BM_ScriptTapsAtOneInstant)->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMillisecond);

}  // namespace
