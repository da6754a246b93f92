// UI rectangles in deep trees: a chain of nested UI objects under a canvas, every node asked
// for its rectangle and its screen rectangle once a frame (as hit tests, masks and widgets
// do). The cost per node shows whether a query walks the chain to the root each time.
#include <benchmark/benchmark.h>

#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine_host.h"
#include "platform/headless/harness.h"

namespace {

void BM_UIRectQueriesAtDepth(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    eng::HarnessOptions o;
    o.contentDir = "/nonexistent";
    eng::Harness h(o);
    eng::GameObject* canvas = eng::GameObject::Create("Canvas");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>();
    std::vector<eng::RectTransform*> nodes;
    eng::Transform* parent = canvas->transform();
    for (int i = 0; i < depth; ++i) {
        eng::GameObject* go = eng::CreateUIObject("n", parent);
        eng::RectTransform* rt = eng::GetRectTransform(go);
        rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rt->SetSizeDelta({-4.0f, -4.0f});
        nodes.push_back(rt);
        parent = go->transform();
    }
    h.Step(2);
    float sum = 0.0f;
    for (auto _ : state) {
        for (eng::RectTransform* rt : nodes) {
            sum += rt->rect().width;
            sum += rt->screenRect().height;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_node"] = benchmark::Counter(static_cast<double>(state.iterations()) * depth * 1e-9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UIRectQueriesAtDepth)->Arg(1)->Arg(4)->Arg(16)->Arg(64);

// One headless frame of the same chain: the layout passes and the UI's drawing.
void BM_UIFrameAtDepth(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    eng::HarnessOptions o;
    o.contentDir = "/nonexistent";
    eng::Harness h(o);
    eng::GameObject* canvas = eng::GameObject::Create("Canvas");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>();
    eng::Transform* parent = canvas->transform();
    for (int i = 0; i < depth; ++i) parent = eng::CreateUIObject("n", parent)->transform();
    h.Step(2);
    for (auto _ : state) h.Step(1);
    state.counters["ns_per_node"] = benchmark::Counter(static_cast<double>(state.iterations()) * depth * 1e-9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UIFrameAtDepth)->Arg(1)->Arg(4)->Arg(16)->Arg(64);

}  // namespace
