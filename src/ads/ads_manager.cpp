#include "ads/ads_manager.h"

#include "services/tracker/general_game_event_tracker.h"

namespace tarvex {

void AdsManager::AdsConfig::UpdateAdConfigData(const ConfigData& adConfigData) {
    interPeriod_ = std::get<int64_t>(adConfigData.at("inter_period"));
    enableBanner_ = std::get<bool>(adConfigData.at("enable_banner"));
    enableInter_ = std::get<bool>(adConfigData.at("enable_inter"));
    enableReward_ = std::get<bool>(adConfigData.at("enable_reward"));
    eng::Debug::Log("vanlog: ads config: inter_period " + std::to_string(interPeriod_) + ", enable_banner " +
                    (enableBanner_ ? "true" : "false") + ", enable_inter " + (enableInter_ ? "true" : "false") +
                    ", enable_reward " + (enableReward_ ? "true" : "false"));
}

void AdsManager::Awake() {
    if (!Instance) {
        adsConfig_ = std::make_unique<AdsConfig>();
        adsConfig_->UpdateAdConfigData(RemoteConfig::GetInstance().configData);
        Instance = this;
        eng::DontDestroyOnLoad(gameObject());
    } else if (Instance.Get() != this) {
        eng::Destroy(gameObject());
    }
}

void AdsManager::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void AdsManager::UpdateConfigData(const ConfigData& configData) {
    if (adsConfig_) adsConfig_->UpdateAdConfigData(configData);
}

void AdsManager::ShowRewarded(std::function<void()>, std::function<void()>, std::function<void()> notAvailable,
                              AdsType adsType, AdsSource adsSource, bool) {
    VantroEventTracker::GeneralGameEventTracker::LogRewardClickToShow(adsType, adsSource);
    eng::Debug::Log(std::string("vanlog: rewarded advertisement requested (") + VantroEventTracker::Name(adsType) +
                    ", " + VantroEventTracker::Name(adsSource) + "); no ad network in this build");
    if (notAvailable) notAvailable();
}

void AdsManager::ShowInterstitial(std::function<void()> after, bool shouldInvokeCallbackWhenNoAds,
                                  AdsSource adsSource) {
    VantroEventTracker::GeneralGameEventTracker::LogInterClickToShow(adsSource);
    if (shouldInvokeCallbackWhenNoAds && after) after();
}

}  // namespace tarvex
