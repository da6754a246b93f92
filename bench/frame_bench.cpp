// One frame of a scene with 1,000 updating components, on the headless virtual clock.
#include <benchmark/benchmark.h>

#include "platform/engine_host.h"
#include "platform/headless/harness.h"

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

}  // namespace
