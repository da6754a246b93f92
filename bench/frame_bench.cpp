// One frame of a scene with 1,000 updating components, on the headless virtual clock; and
// the heap allocations of the game's frames over whole played levels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "alloc_counter.h"
#include "app/component_table.h"
#include "app/game_options.h"
#include "core/game_manager.h"
#include "platform/engine_host.h"
#include "platform/headless/harness.h"
#include "platform/local/ad_network.h"
#include "platform/local/local_store_review.h"
#include "scratch_dir.h"

namespace {

class Spinner : public eng::Component {
  public:
    float angle = 0.0f;  // degrees
    void Update() override { angle += 90.0f * eng::Time::DeltaTime(); }
};

void BM_FrameWith1000Components(benchmark::State& state) {
    eng::HarnessOptions o;
    o.contentDir = "/nonexistent";
    eng::Harness h(o);
    for (int i = 0; i < 1000; ++i) eng::GameObject::Create("s")->AddComponent<Spinner>();
    h.Step(2);
    for (auto _ : state) h.Step(1);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000Components);

// Level after level from LEVEL 5, on the virtual clock with a fixed seed: with argument 0 the
// perfect autopilot (it plans again after every flip and key, and wins every level), with 1
// the simulated player that misses one tap in eight and takes every revive offer. Flips, key
// pick-ups, game overs, revives, wins, the end screen, the rating prompt and the level loads
// between them.
// Counts the global operator new calls of every frame; the frames in which a scene loads, and
// the one after it (its objects start), may allocate, every other frame should not.
//   allocs_per_frame   allocations per frame outside the loads
//   frames_allocating  frames outside the loads that allocated at all
//   worst_frame        the most allocations of one such frame
//   loads, results, revives  how many level loads, game overs (won or lost) and revives the
//                            run went through
//   allocs_per_reload  allocations in the frames of one reload of the game scene (after the
//                      start-up scene and the game scene's first load), on average
//   ms_per_reload      wall time of those frames, on average
// With TARVEX_ALLOC_TRACE=FILE the allocating frames' call stacks are written there
// (bench/alloc_stacks.py names them).
void BM_AllocationsOverPlayedLevels(benchmark::State& state) {
    constexpr int kFrames = 90 * 60;  // 90 s of the virtual clock
    for (auto _ : state) {
        tarvex::GameManager::isReplay = false;
        eng::HarnessOptions o;
        o.registerComponents = RegisterGameComponents;
        o.seed = 7;
        eng::Harness h(o);
        // The game's own ad network and rating prompt, as the game binary installs them: the
        // revive is a rewarded video, and the end screen asks for a rating.
        eng::local::SimulatedAdOptions adOptions;
        adOptions.seed = o.seed;
        auto ads = std::make_shared<eng::local::SimulatedAdNetwork>(adOptions);
        h.engine().services().SetAds(ads);
        const bench_support::ScratchDir dataDir;
        auto review = std::make_shared<eng::local::LocalStoreReview>(dataDir.str());
        h.engine().services().SetStoreReview(review);
        GameOptions g;
        g.playNow = true;
        g.level = 5;
        g.bot = true;
        g.botSkilled = state.range(0) == 1;
        g.botMiss = g.botSkilled ? 0.125f : 0.0f;
        g.botRevive = 1.0f;
        g.botPlayOn = true;
        ApplyGameOptions(h.engine(), g);
        int loads = 0, lastLoadFrame = -10;
        int frame = 0;
        h.engine().scenes().AddSceneLoadedListener([&](int) {
            ++loads;
            lastLoadFrame = frame;
        });
        h.LoadScene(0);
        int results = 0, revives = 0;
        bool wasOver = false;
        const tarvex::GameManager* lastGame = nullptr;
        uint64_t allocs = 0, measured = 0, allocating = 0, worst = 0, reloadAllocs = 0;
        double reloadMs = 0.0;
        const bool tracing = std::getenv("TARVEX_ALLOC_TRACE") != nullptr;
        for (frame = 0; frame < kFrames; ++frame) {
            const bool loadingBefore = h.engine().scenes().loading();
            const uint64_t before = bench::HeapAllocations();
            const auto startTime = std::chrono::steady_clock::now();
            if (tracing) {
                char mark[32];
                std::snprintf(mark, sizeof mark, "frame %d", frame);
                bench::TraceMark(mark);
                bench::AllocationTrace trace;
                h.Step();
            } else {
                h.Step();
            }
            const uint64_t n = bench::HeapAllocations() - before;
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
            // The frames of a load (from the frame that asks for it to the one in which it
            // activates), and the next one, in which the new scene's objects start.
            if (loadingBefore || h.engine().scenes().loading() || frame - lastLoadFrame <= 1) {
                if (loads > 2 || (loads == 2 && h.engine().scenes().loading())) {
                    reloadAllocs += n;
                    reloadMs += ms;
                }
                continue;
            }
            ++measured;
            allocs += n;
            if (n > 0) ++allocating;
            worst = std::max(worst, n);
            if (tracing && n > 0)
                std::fprintf(stderr, "frame %d: %llu allocations\n", frame, static_cast<unsigned long long>(n));
            auto* gm = eng::GameObject::FindObjectOfType<tarvex::GameManager>();
            const bool over = gm && gm->isGameOver;
            if (over && !wasOver) ++results;
            if (wasOver && gm && gm == lastGame && !over) ++revives;  // the same run goes on
            wasOver = over;
            lastGame = gm;
        }
        state.counters["allocs_per_frame"] =
            measured ? static_cast<double>(allocs) / static_cast<double>(measured) : -1.0;
        state.counters["frames_allocating"] = static_cast<double>(allocating);
        state.counters["worst_frame"] = static_cast<double>(worst);
        state.counters["loads"] = loads;
        state.counters["allocs_per_reload"] =
            loads > 2 ? static_cast<double>(reloadAllocs) / static_cast<double>(loads - 2) : -1.0;
        state.counters["ms_per_reload"] = loads > 2 ? reloadMs / (loads - 2) : -1.0;
        state.counters["results"] = results;
        state.counters["revives"] = revives;
        tarvex::GameManager::isReplay = false;
    }
}
BENCHMARK(BM_AllocationsOverPlayedLevels)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
