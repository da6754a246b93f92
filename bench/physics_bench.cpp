// One physics step (contact detection) over 40 colliders spread around a ring like a level's
// obstacles and keys, plus the first-level guide's short ray cast.
#include <benchmark/benchmark.h>

#include <cmath>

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

}  // namespace

// One physics step over n colliders on a ring that grows with n (the spacing of 40 on the
// level's ring of radius 2), turning a little every step: the cost per collider shows whether
// the pair search stays linear.
void BM_PhysicsStepRing(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const float radius = 2.0f * static_cast<float>(n) / 40.0f;
    eng::Harness h;
    eng::GameObject* spawner = eng::GameObject::Create("spawner");
    for (int i = 0; i < n; ++i) {
        eng::GameObject* node = eng::GameObject::Create("object");
        node->transform()->SetParent(spawner->transform(), false);
        node->transform()->SetEulerAngles({0.0f, 0.0f, static_cast<float>(i) * 360.0f / static_cast<float>(n)});
        eng::GameObject* body = eng::GameObject::Create("body");
        body->transform()->SetParent(node->transform(), false);
        body->transform()->SetLocalPosition({radius + (i % 2 ? 0.1093f : -0.1093f), 0.0f, 0.0f});
        AddObstacleCollider(body, i);
    }
    eng::GameObject* runner = eng::GameObject::Create("runner");
    runner->transform()->SetPosition({0.0f, radius, 0.0f});
    runner->AddComponent<eng::SphereCollider>()->radius = 0.1f;
    eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.72f * 40.0f / static_cast<float>(n);
        spawner->transform()->SetEulerAngles({0.0f, 0.0f, angle});
        physics->Step();
    }
    state.counters["ns_per_collider"] = benchmark::Counter(static_cast<double>(state.iterations()) * n * 1e-9,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStepRing)->Arg(40)->Arg(160)->Arg(640)->Arg(2560)->Unit(benchmark::kMicrosecond);
