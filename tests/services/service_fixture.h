// Test support for the services: a headless engine with a main-thread dispatcher, the
// stand-in analytics service, fresh service singletons, a pinned wall clock and the debug
// log's lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/component_table.h"
#include "services/firebase_manager.h"
#include "support/engine_fixture.h"
#include "support/fake_analytics.h"
#include "util/do_on_main_thread.h"

namespace testing_support {

constexpr int64_t kChristmasEve = 1798108200;  // 2026-12-24, Unix seconds

class ServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services = std::make_unique<ServiceScope>();
        eng::HarnessOptions o;
        o.contentDir = content.str();
        o.registerComponents = RegisterGameComponents;
        o.services = services->Services();
        harness = std::make_unique<eng::Harness>(o);
        engine().clock().Pin(kChristmasEve);
        engine().log().Subscribe([this](eng::LogLevel level, const std::string& text) {
            lines.push_back(text);
            if (level == eng::LogLevel::Error) errors.push_back(text);
        });
        dispatcher = eng::GameObject::Create("MainThreadDispatcher")->AddComponent<tarvex::DoOnMainThread>();
    }
    void TearDown() override {
        harness.reset();
        services.reset();
    }

    // Runs the dependency check to its end, so that events are sent.
    void ServiceReady() {
        tarvex::FirebaseManager::GetInstance().CheckAndFixDependenciesAsync(nullptr, nullptr);
        harness->Step();
        ASSERT_TRUE(tarvex::FirebaseManager::GetInstance().IsInitSuccessful());
    }

    eng::Engine& engine() { return harness->engine(); }
    FakeAnalytics& analytics() { return *services->fake; }
    // Lines logged since the mark.
    std::vector<std::string> LinesSince(size_t mark) const { return {lines.begin() + mark, lines.end()}; }

    TempDir content;
    std::unique_ptr<ServiceScope> services;
    std::unique_ptr<eng::Harness> harness;
    tarvex::DoOnMainThread* dispatcher = nullptr;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
};

}  // namespace testing_support
