/*
 * Turns the SDK's separate video events into one outcome for the requester. ShowRewarded stores
 * the actions and hands over to the SDK; the close event then starts IEDecideReward, which ends in
 * the completed or the skip path. The two sides meet in isRewardAds, raised by the reward event
 * and read by the routine, so InitAdCallback has to run before a video is shown.
 */
#include "ads/rewarded_ad_manager.h"

#include "economy/player_pref_x.h"
#include "platform/ads.h"
#include "services/tracker/general_game_event_tracker.h"
#include "util/tool_utils.h"

namespace tarvex {

using VantroEventTracker::GeneralGameEventTracker;

void RewardedAdManager::InitAdCallback() {
    eng::RewardedAdEvents& events = eng::Ads().rewarded;
    const eng::Ref<RewardedAdManager> self(this);
    events.onAdOpened += [self] {
        if (RewardedAdManager* m = self.Get()) GeneralGameEventTracker::LogRewardShow(m->adsType, m->adsSource);
    };
    events.onAdClicked += [self](const eng::AdPlacement&) {
        if (RewardedAdManager* m = self.Get()) GeneralGameEventTracker::LogRewardClick(m->adsType, m->adsSource);
    };
    events.onAdClosed += [self] {
        RewardedAdManager* m = self.Get();
        if (m && AdsManager::Instance) AdsManager::Instance->StartCoroutine(m->IEDecideReward());
    };
    events.onAdRewarded += [self](const eng::AdPlacement&) {
        if (RewardedAdManager* m = self.Get()) m->isRewardAds = true;
    };
    events.onAdShowFailed += [self](eng::AdError error) {
        RewardedAdManager* m = self.Get();
        if (!m) return;
        m->underWay_ = false;  // nothing more comes of the video that did not show
        GeneralGameEventTracker::LogRewardShowFail(m->adsType, m->adsSource, std::to_string(error.code));
    };
}

void RewardedAdManager::ShowRewarded(Action completed, Action skipped, Action notAvailable, AdsType type,
                                     AdsSource source) {
    adsType = type;
    adsSource = source;
    if (!adsConfig->EnableReward()) {
        if (notAvailable) notAvailable();
        return;
    }
    if (ToolUtils::IsInternetAvailable() && eng::Ads().IsRewardedVideoAvailable()) {
        OnRewardComplete = std::move(completed);
        OnRewardSkip = std::move(skipped);
        // Raised ahead of the SDK call, so a show failure reported from inside that call still
        // leaves the flag down.
        underWay_ = true;
        eng::Ads().ShowRewardedVideo();
        isRewardAds = false;
        return;
    }
    GeneralGameEventTracker::LogRewardShowFail(adsType, adsSource);
    if (notAvailable) notAvailable();
}

eng::Routine RewardedAdManager::IEDecideReward() {
    const eng::Ref<RewardedAdManager> self(this);
    int count = 0;
    for (;;) {
        co_await eng::WaitForSecondsRealtime(pollInterval);
        // The manager may have gone during the wait, so this test comes before its members are
        // read.
        if (!self) co_return;
        if (isRewardAds) {
            underWay_ = false;
            RewardedAdCompleted(true);
            co_return;
        }
        // A report 1.95 s after the close is still met by the twentieth test at about 2.0 s; one
        // at 2.1 s comes too late and the skip action runs.
        if (++count >= pollCount) {
            underWay_ = false;
            RewardedAdSkipped();
            co_return;
        }
    }
}

void RewardedAdManager::RewardedAdCompleted(bool isLogEvent) {
    // Stored before the action, so an interstitial requested from inside it already counts its
    // period from now; the skip path leaves this clock alone.
    PlayerPrefX::SetLong(AdsManager::LAST_TIME_SHOW_INTER_ADS_KEY, ToolUtils::GetCurrentUnixTimestampSeconds());
    if (OnRewardComplete) OnRewardComplete();
    if (isLogEvent) GeneralGameEventTracker::LogRewardComplete(adsType, adsSource);
}

void RewardedAdManager::RewardedAdSkipped() {
    if (OnRewardSkip) OnRewardSkip();
    GeneralGameEventTracker::LogRewardSkip(adsType, adsSource);
}

}  // namespace tarvex
