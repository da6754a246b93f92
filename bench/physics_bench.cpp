// One physics step (contact detection) over 40 colliders spread around a ring like a level's
// obstacles and keys, plus the first-level guide's short ray cast; and the step's cost as the
// collider count grows, on a ring that grows with it and on one of the level's fixed size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "alloc_counter.h"
#include "platform/engine/physics/physics_system.h"
#include "platform/engine_host.h"
#include "platform/headless/harness.h"

namespace {

// Every third object a ball, the others boxes, all triggers on the obstacles' layer.
void AddObstacleCollider(eng::GameObject* body, int i) {
    body->SetLayer(6);
    if (i % 3 == 0) {
        auto* s = body->AddComponent<eng::SphereCollider>();
        s->radius = 0.08f;
        s->isTrigger = true;
    } else {
        auto* b = body->AddComponent<eng::BoxCollider>();
        b->size = {0.15f, 0.15f, 0.15f};
        b->isTrigger = true;
    }
}

void BM_PhysicsStepWith40CollidersAndOneRaycast(benchmark::State& state) {
    eng::Harness h;
    eng::GameObject* spawner = eng::GameObject::Create("spawner");
    for (int i = 0; i < 40; ++i) {
        eng::GameObject* node = eng::GameObject::Create("object");
        node->transform()->SetParent(spawner->transform(), false);
        node->transform()->SetEulerAngles({0.0f, 0.0f, static_cast<float>(i) * 9.0f});
        eng::GameObject* body = eng::GameObject::Create("body");
        body->transform()->SetParent(node->transform(), false);
        body->transform()->SetLocalPosition({i % 2 ? 2.1093f : 1.8907f, 0.0f, 0.0f});
        body->transform()->SetLocalEulerAngles({0.0f, i % 2 ? -90.0f : 90.0f, 45.0f});
        AddObstacleCollider(body, i);
    }
    eng::GameObject* runner = eng::GameObject::Create("runner");
    runner->transform()->SetPosition({0.0f, 2.0f, 0.0f});
    runner->AddComponent<eng::SphereCollider>()->radius = 0.1f;
    eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.72f;
        spawner->transform()->SetEulerAngles({0.0f, 0.0f, angle});
        physics->Step();
        eng::RaycastHit hit;
        benchmark::DoNotOptimize(eng::Physics::Raycast({0.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, 0.1f, 1 << 6));
    }
}
BENCHMARK(BM_PhysicsStepWith40CollidersAndOneRaycast);

// n obstacles in two lanes around a ring of the given radius that turns a little every step,
// and a runner circling the other way, on a layer of its own; as in the game, the obstacles'
// layer meets only the runner's. With `swing`, every obstacle also sways a little on its own
// every step (no two move as one piece). The steps after the first few are timed. Reports the
// cost per collider, the pairs tested per step and the heap allocations of a step, which must
// be none.
void RunRing(benchmark::State& state, int n, float radius, bool swing = false, bool everyLayerMeets = false) {
    eng::Harness h;
    eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();
    physics->SetLayersMeet(6, 6, everyLayerMeets);
    std::vector<eng::Transform*> bodies;
    eng::GameObject* spawner = eng::GameObject::Create("spawner");
    for (int i = 0; i < n; ++i) {
        eng::GameObject* node = eng::GameObject::Create("object");
        node->transform()->SetParent(spawner->transform(), false);
        node->transform()->SetEulerAngles({0.0f, 0.0f, static_cast<float>(i) * 360.0f / static_cast<float>(n)});
        eng::GameObject* body = eng::GameObject::Create("body");
        body->transform()->SetParent(node->transform(), false);
        body->transform()->SetLocalPosition({radius + (i % 2 ? 0.1093f : -0.1093f), 0.0f, 0.0f});
        AddObstacleCollider(body, i);
        bodies.push_back(body->transform());
    }
    eng::GameObject* pivot = eng::GameObject::Create("pivot");
    eng::GameObject* runner = eng::GameObject::Create("runner");
    runner->transform()->SetParent(pivot->transform(), false);
    runner->transform()->SetLocalPosition({0.0f, radius, 0.0f});
    runner->SetLayer(8);
    auto* runnerCollider = runner->AddComponent<eng::SphereCollider>();
    runnerCollider->radius = 0.1f;
    runnerCollider->isTrigger = true;
    const float turn = 0.72f * 2.0f / radius;  // degrees a step, the same speed along the ring for every radius
    float angle = 0.0f;
    auto turnOn = [&] {
        angle += turn;
        spawner->transform()->SetEulerAngles({0.0f, 0.0f, angle});
        pivot->transform()->SetEulerAngles({0.0f, 0.0f, -2.0f * angle});
        if (!swing) return;
        for (size_t k = 0; k < bodies.size(); ++k)
            bodies[k]->SetLocalEulerAngles({0.0f, 0.0f, std::sin(angle + static_cast<float>(k)) * 5.0f});
    };
    for (int warm = 0; warm < 3; ++warm) {
        turnOn();
        physics->Step();
    }
    uint64_t allocs = 0;
    const uint64_t testsBefore = physics->pairTests();
    for (auto _ : state) {
        turnOn();
        const uint64_t before = bench::ThreadHeapAllocations();
        physics->Step();
        allocs += bench::ThreadHeapAllocations() - before;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["ns_per_collider"] =
        benchmark::Counter(steps * n * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / steps;
    state.counters["pair_tests_per_step"] = static_cast<double>(physics->pairTests() - testsBefore) / steps;
    if (allocs > 0) state.SkipWithError("a physics step over a steady set of colliders allocated");
}

// The ring grows with n, keeping the spacing of 40 on the level's ring of radius 2: the pairs
// that touch grow linearly, so does the cost if the pair search is linear.
void BM_PhysicsStepGrowingRing(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RunRing(state, n, 2.0f * static_cast<float>(n) / 40.0f);
}
BENCHMARK(BM_PhysicsStepGrowingRing)->Arg(40)->Arg(160)->Arg(640)->Arg(2560)->Unit(benchmark::kMicrosecond);

// The level's ring of radius 2 holding n obstacles: the obstacles that touch each other grow
// as n squared, but they all turn with the ring, so none of those contacts can start or end.
void BM_PhysicsStepFixedRing(benchmark::State& state) { RunRing(state, static_cast<int>(state.range(0)), 2.0f); }
BENCHMARK(BM_PhysicsStepFixedRing)
    ->Arg(40)
    ->Arg(64)
    ->Arg(160)
    ->Arg(512)
    ->Arg(640)
    ->Arg(2560)
    ->Arg(4096)
    ->Unit(benchmark::kMicrosecond);

// The same ring with every obstacle swaying on its own: no contact among them is kept, so
// only the layers keep the step linear.
void BM_PhysicsStepFixedRingSwaying(benchmark::State& state) {
    RunRing(state, static_cast<int>(state.range(0)), 2.0f, true);
}
BENCHMARK(BM_PhysicsStepFixedRingSwaying)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond);

// The swaying ring with the obstacles' layer meeting itself: what the layers save.
void BM_PhysicsStepFixedRingSwayingEveryLayerMeeting(benchmark::State& state) {
    RunRing(state, static_cast<int>(state.range(0)), 2.0f, true, true);
}
BENCHMARK(BM_PhysicsStepFixedRingSwayingEveryLayerMeeting)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace
