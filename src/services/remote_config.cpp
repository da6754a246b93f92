/*
 * Supplies built-in configuration values at once and swaps in remote ones when they arrive. Each
 * step starts the next from its completion callback: Init, OnServiceReady, FetchDataAsync,
 * FetchComplete, then UpdateRemoteConfig. They share configData, which keeps its defaults until a
 * successful fetch has been activated. The callbacks hold an eng::Ref and test it first, so one
 * that arrives after the object has gone does nothing.
 */
#include "services/remote_config.h"

#include <ctime>

#include "ads/ads_manager.h"
#include "economy/player_pref_x.h"
#include "platform/engine.h"
#include "services/firebase_manager.h"
#include "services/game_config.h"
#include "services/tracker/game_event_tracker.h"
#include "services/tracker/general_game_event_tracker.h"

namespace tarvex {

namespace {

// The C library's own date-and-time text (strftime "%c" in the C locale), in local time.
std::string DateTimeText(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64] = {};
    // In the C locale "%c" gives 24 characters for a four-digit year, such as "Thu Jan  1 00:00:00
    // 1970", so 64 bytes leave ample room.
    std::strftime(text, sizeof text, "%c", &local);
    return text;
}

}  // namespace

RemoteConfig& RemoteConfig::GetInstance() {
    if (!instance_) {
        std::shared_ptr<RemoteConfig> made(new RemoteConfig());
        // Stored before Init runs, so a GetInstance call reached from inside Init finds this
        // object instead of creating a second one.
        instance_ = made;
        made->Init();
    }
    return *instance_;
}

void RemoteConfig::Init() {
    isFetched_ = false;
    // The explicit types fix the kind each key holds; UpdateRemoteConfig must read the same key
    // with the matching accessor, LongValue for int64_t.
    configData["inter_period"] = int64_t{35};
    configData["enable_banner"] = true;
    configData["enable_inter"] = true;
    configData["enable_reward"] = true;
    configData["new_version"] = std::string("1.0.0");
    configData["update_mode"] = int64_t{0};
    const eng::Ref<RemoteConfig> self(this);
    FirebaseManager::GetInstance().CheckAndFixDependenciesAsync(
        [self] {
            if (RemoteConfig* rc = self.Get()) rc->OnServiceReady();
        },
        nullptr);
}

void RemoteConfig::OnServiceReady() {
    // Despite its name the key holds a flag, not a time: absent reads as 1, so the first run logs
    // and stores 0, and later runs skip the block.
    if (eng::StoredSettings::GetInt(IS_FIRST_OPEN_TIME, 1) == 1) {
        VantroEventTracker::GeneralGameEventTracker::LogFirstOpenTime();
        eng::StoredSettings::SetInt(IS_FIRST_OPEN_TIME, 0);
    }
    eng::Debug::Log("Prepare default RemoteConfig configData!");
    const eng::Ref<RemoteConfig> self(this);
    FirebaseManager::Service().SetDefaultsAsync(configData, [self] {
        RemoteConfig* rc = self.Get();
        if (!rc) return;
        eng::Debug::Log("RemoteConfig configured and ready!");
        rc->FetchDataAsync();
    });
}

void RemoteConfig::FetchDataAsync() {
    eng::Debug::Log("Fetching data...");
    const eng::Ref<RemoteConfig> self(this);
    FirebaseManager::Service().FetchAsync(cacheExpiration, [self](eng::TaskState state) {
        if (RemoteConfig* rc = self.Get()) rc->FetchComplete(state);
    });
}

void RemoteConfig::FetchComplete(eng::TaskState state) {
    // Set before activation, so a caller that sees IsFetched may still read defaults from
    // configData.
    isFetched_ = true;
    if (state == eng::TaskState::Canceled)
        eng::Debug::Log("Fetch canceled.");
    else if (state == eng::TaskState::Faulted)
        eng::Debug::Log("Fetch encountered an error.");
    else if (state == eng::TaskState::Completed)
        eng::Debug::Log("Fetch completed successfully!");

    eng::AnalyticsService& service = FirebaseManager::Service();
    const eng::ConfigInfo info = service.Info();
    // The task state above only selects a log line; the service's own last fetch status decides
    // whether values are activated.
    switch (info.lastFetchStatus) {
        case eng::LastFetchStatus::Success: {
            const eng::Ref<RemoteConfig> self(this);
            service.ActivateAsync([self](bool) {
                RemoteConfig* rc = self.Get();
                if (!rc) return;
                eng::Debug::Log("Remote data loaded and ready (last fetch time " +
                                DateTimeText(eng::Analytics().Info().fetchTime) + ").");
                // The dictionary is refreshed before the success flag is stored and the event is
                // sent, so both follow the new values.
                rc->UpdateRemoteConfig();
                PlayerPrefX::SetBool(IS_FETCH_CONFIG_SUCCESS, true);
                VantroEventTracker::GameEventTracker::LogRemoteConfigFetched();
            });
            break;
        }
        case eng::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == eng::FetchFailureReason::Throttled)
                eng::Debug::Log("Fetch throttled until " + DateTimeText(info.throttledEndTime));
            else if (info.lastFetchFailureReason == eng::FetchFailureReason::Error)
                eng::Debug::Log("Fetch failed for unknown reason");
            break;
        case eng::LastFetchStatus::Pending:
            eng::Debug::Log("Latest Fetch call still pending.");
            break;
    }
}

void RemoteConfig::UpdateRemoteConfig() {
    eng::AnalyticsService& service = eng::Analytics();
    // All six entries are replaced before either push, so the receivers get one complete set. A
    // new key needs a default in Init and a line here.
    configData["inter_period"] = service.GetValue("inter_period").LongValue();
    configData["enable_banner"] = service.GetValue("enable_banner").BooleanValue();
    configData["enable_inter"] = service.GetValue("enable_inter").BooleanValue();
    configData["enable_reward"] = service.GetValue("enable_reward").BooleanValue();
    configData["new_version"] = service.GetValue("new_version").StringValue();
    configData["update_mode"] = service.GetValue("update_mode").LongValue();
    // The ads manager may not exist yet, in which case its push is skipped.
    if (AdsManager::Instance) AdsManager::Instance->UpdateConfigData(configData);
    GameConfig::GetInstance().UpdateConfigData(configData);
}

}  // namespace tarvex
