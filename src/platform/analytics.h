// Analytics and remote-configuration service: the game's face of it.
//
//   eng::Analytics().SetMainThreadExecutor(postToMainThread);   // once, by the game
//   eng::Analytics().CheckAndFixDependenciesAsync([](eng::DependencyStatus s) { ... });
//   eng::Analytics().FetchAsync(3600, [](eng::TaskState s) { ... });
//   eng::Analytics().LogEvent("level_show", {{"level", std::string("3")}, {"days", int64_t{0}}});
//
// Remote configuration: the game registers its defaults, asks for a fetch (the service may
// answer from a document it fetched within the cache expiration, or refuse a fetch as
// throttled), activates what was fetched and reads typed values by key. A remote value of
// another kind than the key's default is never handed out: the default stays.
// Analytics: events with typed parameters (text, 64-bit integer, 64-bit float) and user
// properties; the calls return at once and report nothing back.
//
// Threads: every call is made on the main thread. Each *Async operation returns at once; its
// completion is handed to the continuation executor the game set (its main-thread queue), so
// it runs on the main thread, never inside the call. Until an executor is set, completions
// wait in the service.
//
// The service is the engine's (its service set, platform/engine/service_set.h, filled by the
// host); the embedded default is platform/local's LocalAnalytics. With none installed, the
// dependency check reports UnavailableMissing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);
// The status of that exact name, or none.
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name);

// How an asynchronous operation ended.
enum class TaskState { Completed, Canceled, Faulted };

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    int64_t throttledEndTime = 0;  // Unix seconds until which fetches are refused
    int64_t fetchTime = 0;         // Unix seconds of the last successful fetch; 0 = none
};

// A configuration value: a signed 64-bit integer, a boolean, a 64-bit float or a text.
using ConfigBox = std::variant<int64_t, bool, double, std::string>;

enum class ValueSource { Static, Default, Remote };

// The value of a key: the active remote value, else the registered default, else the
// static value (empty text, 0, false).
class ConfigValue {
  public:
    ConfigValue() = default;
    ConfigValue(ConfigBox value, ValueSource source) : value_(std::move(value)), source_(source) {}

    // The value read as each kind. An integer reads as itself, a float with no fraction as
    // that integer, a boolean as 1 or 0, a text of decimal digits as its number; anything
    // else as 0.
    int64_t LongValue() const;
    // A boolean as itself, a number as (number != 0), the texts "true"/"1" as true.
    bool BooleanValue() const;
    // A text as itself; a number in decimal; a boolean as "true" or "false".
    std::string StringValue() const;
    const ConfigBox& box() const { return value_; }
    ValueSource source() const { return source_; }

  private:
    ConfigBox value_{std::string()};
    ValueSource source_ = ValueSource::Static;
};

// One typed event parameter.
struct EventParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

class AnalyticsService {
  public:
    using Continuation = std::function<void()>;
    using Executor = std::function<void(Continuation)>;

    virtual ~AnalyticsService() = default;

    // Where completions run; the executor may be called from any thread.
    void SetMainThreadExecutor(Executor executor);

    // Remote configuration.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // Brings the service up after a successful dependency check.
    virtual void ActivateService() = 0;
    virtual void SetDefaultsAsync(const std::map<std::string, ConfigBox>& defaults, std::function<void()> done) = 0;
    // `cacheExpirationSeconds`: a document fetched at most this long ago may answer.
    virtual void FetchAsync(int64_t cacheExpirationSeconds, std::function<void(TaskState)> done) = 0;
    virtual ConfigInfo Info() const = 0;
    // Makes the fetched document the active one; true when anything changed.
    virtual void ActivateAsync(std::function<void(bool)> done) = 0;
    virtual ConfigValue GetValue(const std::string& key) const = 0;

    // Analytics.
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;

  protected:
    // Hands `continuation` to the executor (any thread); kept until one is set.
    void Continue(Continuation continuation);

  private:
    std::mutex executorMutex_;
    Executor executor_;
    std::vector<Continuation> waiting_;  // completions from before an executor was set
};

// The current engine's service.
AnalyticsService& Analytics();

}  // namespace eng
