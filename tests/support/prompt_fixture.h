// Test support for the prompts, reminders and leaderboard: the real content on the headless
// harness, the stand-in analytics service (brought up, so events are sent), the local
// notification, store-review and leaderboard services in a data folder of the test's own,
// a pinned wall clock read in UTC, and the debug log's lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/component_table.h"
#include "platform/leaderboard.h"
#include "platform/local/local_leaderboard.h"
#include "platform/local/local_notifications.h"
#include "platform/local/local_store_review.h"
#include "platform/notifications.h"
#include "platform/store_review.h"
#include "services/firebase_manager.h"
#include "support/engine_fixture.h"
#include "support/fake_analytics.h"
#include "util/do_on_main_thread.h"

namespace prompts_testing {

constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kChristmasEve1030 = 1798108200;  // 2026-12-24 10:30 UTC, Unix seconds

class PromptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);  // local hours and date-times of these tests are UTC
        tzset();
        services = std::make_unique<testing_support::ServiceScope>();
        MakeLocalServices();
        eng::HarnessOptions o;
        o.registerComponents = RegisterGameComponents;
        o.services = services->Services();
        o.services.SetNotifications(notifications);
        o.services.SetStoreReview(review);
        o.services.SetLeaderboard(leaderboard);
        harness = std::make_unique<eng::Harness>(o);
        engine().clock().Pin(kChristmasEve1030);
        engine().log().Subscribe([this](eng::LogLevel, const std::string& text) { lines.push_back(text); });
        eng::GameObject::Create("MainThreadDispatcher")->AddComponent<tarvex::DoOnMainThread>();
    }
    void TearDown() override {
        harness.reset();
        services.reset();
    }
    // The services of a fresh installation, handed to the engine the fixture makes.
    void MakeLocalServices(bool leaderboardFails = false) {
        notifications = std::make_shared<eng::local::LocalNotifications>(data.str());
        review = std::make_shared<eng::local::LocalStoreReview>(data.str());
        eng::local::LocalLeaderboardOptions l;
        l.dataDir = data.str();
        l.failSetUp = leaderboardFails;
        leaderboard = std::make_shared<eng::local::LocalLeaderboard>(l);
    }

    // The notification service of a later launch on the same data folder, not the engine's yet
    // (the test hands it over with engine().services().SetNotifications).
    std::shared_ptr<eng::local::LocalNotifications> LaterLaunchNotifications() {
        return std::make_shared<eng::local::LocalNotifications>(data.str());
    }

    // Runs the analytics dependency check to its end, so that events are sent.
    void ServiceReady() {
        tarvex::FirebaseManager::GetInstance().CheckAndFixDependenciesAsync(nullptr, nullptr);
        harness->Step();
        ASSERT_TRUE(tarvex::FirebaseManager::GetInstance().IsInitSuccessful());
    }
    // A copy of content/templates/NAME.json at the root of the scene.
    eng::GameObject* Create(const std::string& name) { return eng::Instantiate(eng::Template::Load(name)); }

    void Step(int n = 1) { harness->Step(n); }
    void RunSeconds(double s) { harness->RunSeconds(s); }
    static double Now() { return eng::Time::TimeAsDouble(); }
    eng::Engine& engine() { return harness->engine(); }
    testing_support::FakeAnalytics& analytics() { return *services->fake; }

    static bool Shown(const std::string& path) {
        eng::GameObject* go = eng::GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
    // The player's click at the object's centre (press, release on the next frame), then
    // enough frames for an animated button's handlers (0.1 s after the tap).
    void Click(const std::string& path) {
        std::string why;
        ASSERT_TRUE(eng::UISystem::Find()->Click(path, why)) << path << ": " << why;
        Step(2);
        RunSeconds(0.15);
    }
    int CountLines(const std::string& prefix) const {
        int n = 0;
        for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
    std::vector<std::string> EventNames() const { return services->fake->Names(); }
    const std::vector<std::string>& urls() { return harness->backend().openedUrls(); }

    testing_support::TempDir data;
    std::unique_ptr<testing_support::ServiceScope> services;
    std::shared_ptr<eng::local::LocalNotifications> notifications;
    std::shared_ptr<eng::local::LocalStoreReview> review;
    std::shared_ptr<eng::local::LocalLeaderboard> leaderboard;
    std::unique_ptr<eng::Harness> harness;
    std::vector<std::string> lines;
};

}  // namespace prompts_testing
