// Tween manager cost per live tween per frame, and heap allocations per frame in steady
// state (counted by the benchmark binary's replacement of the global operator new).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/engine/tween/tween_manager.h"
#include "platform/engine_host.h"
#include "platform/headless/harness.h"
#include "platform/tween.h"

namespace {

constexpr float frame = 1.0f / 60.0f;

eng::HarnessOptions Options() {
    eng::HarnessOptions o;
    o.contentDir = "/nonexistent";
    return o;
}

// Runs frames of the tween phase only and reports time and allocations per tween.
void Measure(benchmark::State& state, int liveTweens) {
    eng::TweenManager& m = eng::TweenManager::Require();
    uint64_t f = 1;
    for (; f <= 10; ++f) m.Advance(frame, frame, f);  // warm up: start values read
    const uint64_t before = bench::HeapAllocations();
    for (auto _ : state) m.Advance(frame, frame, f++);
    const uint64_t allocs = bench::HeapAllocations() - before;
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * liveTweens,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["live"] = m.LiveCount();
}

void BM_TweenMoveYoyo(benchmark::State& state) {
    eng::Harness h(Options());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        eng::Transform* t = eng::GameObject::Create("n")->transform();
        eng::DOLocalMove(t, {1.0f, 2.0f, 0.0f}, 0.5f + 0.001f * static_cast<float>(i % 100))
            .SetLoops(-1, eng::LoopType::Yoyo);
    }
    Measure(state, n);
}
BENCHMARK(BM_TweenMoveYoyo)->Arg(1000)->Arg(10000);

void BM_TweenRotateIncremental(benchmark::State& state) {
    eng::Harness h(Options());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        eng::Transform* t = eng::GameObject::Create("n")->transform();
        eng::DOLocalRotate(t, {0.0f, 0.0f, -360.0f}, 10.0f, eng::RotateMode::FastBeyond360)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, eng::LoopType::Incremental);
    }
    Measure(state, n);
}
BENCHMARK(BM_TweenRotateIncremental)->Arg(1000)->Arg(10000);

void BM_TweenSlideSequence(benchmark::State& state) {
    eng::Harness h(Options());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        eng::Transform* t = eng::GameObject::Create("n")->transform();
        eng::DOSequence()
            .AppendInterval(0.3f)
            .Append(eng::DOLocalMoveX(t, 0.32f, 1.1f).SetEase(eng::Ease::Linear))
            .AppendInterval(0.3f)
            .SetLoops(-1, eng::LoopType::Yoyo);
    }
    Measure(state, n);
}
BENCHMARK(BM_TweenSlideSequence)->Arg(1000)->Arg(10000);

// Steady churn: every frame 20 short tweens (with an OnComplete) end and 20 new ones start,
// over a base of 1,000 live tweens. Pooled records mean no allocation once warmed up.
void BM_TweenChurn(benchmark::State& state) {
    eng::Harness h(Options());
    eng::TweenManager& m = eng::TweenManager::Require();
    std::vector<eng::Transform*> nodes;
    for (int i = 0; i < 1000; ++i) {
        nodes.push_back(eng::GameObject::Create("n")->transform());
        eng::DOLocalMoveX(nodes.back(), 1.0f, 1.0f).SetLoops(-1, eng::LoopType::Yoyo);
    }
    int completed = 0;
    uint64_t frameCount = 1;
    auto churn = [&](int frameIndex) {
        for (int k = 0; k < 20; ++k)
            eng::DOScale(nodes[static_cast<size_t>((frameIndex * 20 + k) % 1000)], 1.1f, 5.0f * frame)
                .OnComplete([&completed] { ++completed; });
        m.Advance(frame, frame, frameCount++);
    };
    int f = 0;
    for (; f < 50; ++f) churn(f);
    const uint64_t before = bench::HeapAllocations();
    for (auto _ : state) churn(f++);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::HeapAllocations() - before) / static_cast<double>(state.iterations());
    state.counters["live"] = m.LiveCount();
    benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_TweenChurn);

}  // namespace
