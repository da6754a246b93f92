// Test support: a stand-in analytics and remote-configuration service that answers at once
// (through the continuation executor, as a real one does) and records what it was sent; a
// fetch can be held until the test lets it finish. Also the reset of the game's service
// singletons, so that each test starts as a new process would.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics.h"
#include "platform/engine/service_set.h"
#include "services/firebase_manager.h"
#include "services/game_config.h"
#include "services/remote_config.h"
#include "util/date_time_play_game.h"

namespace testing_support {

inline void ResetServiceSingletons() {
    tarvex::RemoteConfig::ResetForTests();
    tarvex::FirebaseManager::ResetForTests();
    tarvex::GameConfig::ResetForTests();
    tarvex::DateTimePlayGame::ResetForTests();
}

class FakeAnalytics : public eng::AnalyticsService {
  public:
    struct Event {
        std::string name;
        bool withParameters = false;  // sent with a (possibly empty) parameter array
        std::vector<eng::EventParameter> parameters;
    };

    // What the service answers.
    eng::DependencyStatus status = eng::DependencyStatus::Available;
    bool holdFetch = false;  // a fetch waits for CompleteFetch
    eng::TaskState fetchState = eng::TaskState::Completed;
    eng::ConfigInfo fetchInfo{eng::LastFetchStatus::Success, eng::FetchFailureReason::Invalid, 0, 1798108200};
    std::map<std::string, eng::ConfigBox> remote;  // values served by a successful fetch

    // What it was sent.
    std::vector<Event> events;
    std::vector<std::pair<std::string, std::string>> userProperties;
    std::map<std::string, eng::ConfigBox> defaults;
    int fetches = 0;
    int activations = 0;

    void CheckAndFixDependenciesAsync(std::function<void(eng::DependencyStatus)> done) override {
        const eng::DependencyStatus s = status;
        Continue([done, s] { done(s); });
    }
    void ActivateService() override {}
    void SetDefaultsAsync(const std::map<std::string, eng::ConfigBox>& d, std::function<void()> done) override {
        defaults = d;
        Continue(done);
    }
    void FetchAsync(int64_t, std::function<void(eng::TaskState)> done) override {
        ++fetches;
        info_.lastFetchStatus = eng::LastFetchStatus::Pending;
        heldFetch_ = std::move(done);
        if (!holdFetch) CompleteFetch();
    }
    // Lets a held fetch finish (nothing when none is waiting).
    void CompleteFetch() {
        if (!heldFetch_) return;
        auto done = std::move(heldFetch_);
        heldFetch_ = nullptr;
        const eng::TaskState s = fetchState;
        Continue([this, done, s] {
            info_ = fetchInfo;
            done(s);
        });
    }
    bool fetchWaiting() const { return static_cast<bool>(heldFetch_); }
    eng::ConfigInfo Info() const override { return info_; }
    void ActivateAsync(std::function<void(bool)> done) override {
        ++activations;
        active_ = remote;
        Continue([done] { done(true); });
    }
    eng::ConfigValue GetValue(const std::string& key) const override {
        if (auto it = active_.find(key); it != active_.end()) return {it->second, eng::ValueSource::Remote};
        if (auto it = defaults.find(key); it != defaults.end()) return {it->second, eng::ValueSource::Default};
        return {};
    }
    void LogEvent(const std::string& name) override { events.push_back({name, false, {}}); }
    void LogEvent(const std::string& name, const std::vector<eng::EventParameter>& parameters) override {
        events.push_back({name, true, parameters});
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        userProperties.emplace_back(name, value);
    }

    // Names of the events received, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Event& e : events) out.push_back(e.name);
        return out;
    }
    // The last event of that name, or null.
    const Event* Last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

  private:
    eng::ConfigInfo info_;
    std::function<void(eng::TaskState)> heldFetch_;
    std::map<std::string, eng::ConfigBox> active_;
};

// A fresh FakeAnalytics and fresh service singletons for one test; the test hands the fake to
// the engine it makes (Services()).
class ServiceScope {
  public:
    ServiceScope() : fake(std::make_shared<FakeAnalytics>()) { ResetServiceSingletons(); }
    ~ServiceScope() { ResetServiceSingletons(); }
    // A service set holding the fake, for the engine's options.
    eng::ServiceSet Services() const {
        eng::ServiceSet set;
        set.SetAnalytics(fake);
        return set;
    }
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;

    std::shared_ptr<FakeAnalytics> fake;
};

}  // namespace testing_support
