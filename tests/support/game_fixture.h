// Test support: the real game content on the headless harness.
#pragma once

#include "app/component_table.h"
#include "core/game_manager.h"
#include "support/engine_fixture.h"
#include "support/fake_analytics.h"

namespace testing_support {

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services = std::make_unique<ServiceScope>();
        tarvex::GameManager::isReplay = false;
        eng::HarnessOptions o;
        o.registerComponents = RegisterGameComponents;
        o.services = services->Services();
        harness = std::make_unique<eng::Harness>(o);
    }
    void TearDown() override {
        harness.reset();
        services.reset();
        tarvex::GameManager::isReplay = false;
    }
    FakeAnalytics& analytics() { return *services->fake; }
    eng::Engine& engine() { return harness->engine(); }
    void Step(int n = 1) { harness->Step(n); }
    void RunSeconds(double s) { harness->RunSeconds(s); }
    // Start-up scene, then frames until the game scene is active.
    void BootToGame() {
        harness->LoadScene(0);
        ASSERT_TRUE(harness->RunUntil([&] { return eng::SceneManager::GetActiveSceneIndex() == 1; }, 10.0));
    }
    template <class T>
    T* Find() {
        return eng::GameObject::FindObjectOfType<T>(true);
    }

    std::unique_ptr<ServiceScope> services;  // made before the engine, gone after it
    std::unique_ptr<eng::Harness> harness;
};

}  // namespace testing_support
