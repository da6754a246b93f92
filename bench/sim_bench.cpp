// Headless simulation of the whole game: 60 s of play on level 50 with the autopilot, the
// level restarted after every result, reported as how many times faster than real time it
// runs; and heap allocations per frame while a run is on.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/component_table.h"
#include "app/game_options.h"
#include "core/game_manager.h"
#include "economy/key_game.h"
#include "platform/headless/harness.h"
#include "screens/ui_end_game.h"
#include "screens/ui_manager.h"

namespace {

constexpr int kLevel = 50;         // as shown to the player
constexpr double kSeconds = 60.0;  // simulated per iteration
constexpr int kFramesPerSecond = 60;

// The game booted with --play-now --bot --level 50, on the virtual clock.
class Session {
  public:
    Session() {
        tarvex::GameManager::isReplay = false;
        eng::HarnessOptions o;
        o.registerComponents = RegisterGameComponents;
        harness_ = std::make_unique<eng::Harness>(o);
        GameOptions g;
        g.playNow = true;
        g.bot = true;
        g.level = kLevel;
        ApplyGameOptions(harness_->engine(), g);
        harness_->LoadScene(0);
    }
    ~Session() { tarvex::GameManager::isReplay = false; }

    // One frame; once the end screen is up the level is played again, as its buttons do.
    void Frame() {
        harness_->Step();
        tarvex::GameManager* gm = Game();
        if (!gm || !gm->isGameOver || !gm->uiManager || !gm->uiManager->uiEndGame) return;
        if (!gm->uiManager->uiEndGame->gameObject()->activeInHierarchy()) return;
        eng::StoredSettings::SetInt(tarvex::KeyGame::CURRENT_LEVEL_KEY, kLevel - 1);
        tarvex::GameManager::isReplay = true;
        gm->ReloadScene();
        game_.Reset();
        ++restarts;
    }
    bool Running() {
        tarvex::GameManager* gm = Game();
        return gm && gm->isPlayingGame && !gm->isGameOver;
    }
    tarvex::GameManager* Game() {
        if (!game_ && eng::SceneManager::GetActiveSceneIndex() == 1)
            game_ = eng::GameObject::FindObjectOfType<tarvex::GameManager>();
        return game_.Get();
    }

    int restarts = 0;

  private:
    std::unique_ptr<eng::Harness> harness_;
    eng::Ref<tarvex::GameManager> game_;
};

// Wall time of 60 simulated seconds (start-up scene, loading, lobby-free play, results and
// restarts), excluding the engine's construction.
void BM_SimulateSixtySecondsOfLevel50(benchmark::State& state) {
    const int frames = static_cast<int>(kSeconds * kFramesPerSecond);
    int restarts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>();
        state.ResumeTiming();
        for (int f = 0; f < frames; ++f) session->Frame();
        state.PauseTiming();
        restarts += session->restarts;
        session.reset();
        state.ResumeTiming();
    }
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["results_per_run"] = static_cast<double>(restarts) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SimulateSixtySecondsOfLevel50)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames of steady play: the run is on, the autopilot taps, obstacles move. Counts the
// global operator new calls per frame.
void BM_SteadyPlayFrameLevel50(benchmark::State& state) {
    Session session;
    for (int f = 0; f < 20 * kFramesPerSecond && !session.Running(); ++f) session.Frame();
    for (int f = 0; f < kFramesPerSecond / 2; ++f) session.Frame();  // first contacts, caches warm
    if (!session.Running()) {
        state.SkipWithError("the run did not start");
        return;
    }
    uint64_t allocs = 0, measured = 0, outside = 0;
    for (auto _ : state) {
        const bool running = session.Running();
        const uint64_t before = bench::HeapAllocations();
        session.Frame();
        if (running) {
            allocs += bench::HeapAllocations() - before;
            ++measured;
        } else {
            ++outside;
        }
    }
    state.counters["allocs_per_frame"] = measured ? static_cast<double>(allocs) / static_cast<double>(measured) : -1.0;
    state.counters["frames_not_in_play"] = static_cast<double>(outside);
}
// 5 s of play: inside the first run of the level (won at about 7.5 s of play by the autopilot).
BENCHMARK(BM_SteadyPlayFrameLevel50)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
