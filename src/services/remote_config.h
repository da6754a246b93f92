// RemoteConfig: the game's configuration dictionary (configData: ad pacing and switches, the
// update prompt's version and mode) with its six defaults, and the sequence that brings the
// remote values in: dependency check, defaults registered with the service, one fetch with
// a cache expiration of an hour, activation, the dictionary overwritten key by key and
// pushed to AdsManager and GameConfig. A failed or throttled fetch leaves the defaults for
// the rest of the run. IsFetched turns true when the fetch has finished, in any outcome.
// One per process, created on first use; all of it runs on the main thread.
//
// Depends on platform/analytics.h, FirebaseManager, GameConfig, AdsManager, PlayerPrefX.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/analytics.h"
#include "platform/engine.h"

namespace tarvex {

// Configuration values by key; each key always holds the kind of its default.
using ConfigData = std::map<std::string, eng::ConfigBox>;

// Life-tracked: the service callbacks it hands out do nothing once it has gone.
class RemoteConfig : public eng::LifeTracked {
  public:
    static constexpr const char* IS_FETCH_CONFIG_SUCCESS = "RC_IS_FETCH_CONFIG_SUCCESS";
    static constexpr const char* IS_FIRST_OPEN_TIME = "RC_IS_FIRST_OPEN_TIME";
    static constexpr int64_t cacheExpiration = 3600;  // seconds a fetched document may answer

    // Creates the instance on first use, which starts the whole sequence.
    static RemoteConfig& GetInstance();

    bool IsFetched() const { return isFetched_; }
    ConfigData configData;

    // Starts a fetch; FetchComplete continues it on the main thread.
    void FetchDataAsync();

    // Tests only: forgets the instance, as a new process would start without one.
    static void ResetForTests() { instance_.reset(); }

  private:
    RemoteConfig() = default;
    void Init();
    void OnServiceReady();
    void FetchComplete(eng::TaskState state);
    void UpdateRemoteConfig();

    static inline std::shared_ptr<RemoteConfig> instance_;
    bool isFetched_ = false;
};

}  // namespace tarvex
