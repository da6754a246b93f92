// FirebaseManager: brings the analytics and remote-configuration service up (its dependency
// check, once) and is the one gate through which analytics events leave the game
// (LogEvent). One per process, created on first use; the service's completions run on the
// main thread through DoOnMainThread.
//
// Depends on platform/analytics.h, util/do_on_main_thread.h.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics.h"
#include "platform/engine.h"
#include "services/event_param.h"

namespace tarvex {

// Life-tracked: the service callbacks it hands out do nothing once it has gone.
class FirebaseManager : public eng::LifeTracked {
  public:
    using Action = std::function<void()>;

    static FirebaseManager& GetInstance();
    // The instance, or null before the first GetInstance.
    static FirebaseManager* Instance() { return instance_.get(); }

    // True once the dependency check reported the service available.
    bool IsInitSuccessful() const { return isInitSuccessful_; }

    // Starts the service's dependency check; one of the two actions (either may be empty)
    // runs later on the main thread. On success the service's default instance is brought
    // up and OnSuccess runs before IsInitSuccessful turns true.
    void CheckAndFixDependenciesAsync(Action OnSuccess, Action OnFail);

    // Sends the event when the service is ready; drops it (silently, for good) otherwise.
    // `eventParams` is the flat key/value list of EventParam. The typed parameters, the name and
    // the debug line are built in storage the instance keeps, so an event needs no heap work once
    // its texts have been seen.
    static void LogEvent(std::string_view nameEvent) { LogEvent(nameEvent, std::span<const EventParam>()); }
    static void LogEvent(std::string_view nameEvent, std::span<const EventParam> eventParams);
    static void LogEvent(std::string_view nameEvent, std::initializer_list<EventParam> eventParams) {
        LogEvent(nameEvent, std::span<const EventParam>(eventParams.begin(), eventParams.size()));
    }

    // The installed service, its completions set to run on the main thread (the registered
    // DoOnMainThread; throws when there is none).
    static eng::AnalyticsService& Service();

    // Tests only: forgets the instance, as a new process would start without one.
    static void ResetForTests() { instance_.reset(); }

  private:
    FirebaseManager() = default;

    static inline std::shared_ptr<FirebaseManager> instance_;
    bool isInitSuccessful_ = false;
    // Reused by LogEvent (their capacity stays): the event's name, its typed parameters and its
    // debug line.
    std::string name_;
    std::vector<eng::EventParameter> parameters_;
    std::string line_;
};

}  // namespace tarvex
