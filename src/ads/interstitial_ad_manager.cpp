/*
 * Shows an interstitial when the config, the stored purchase flag and the time since the last show
 * allow it, and otherwise settles the request at once. One request is held at a time, its callback
 * and source kept in members for the SDK handlers. Close and show failure both end in
 * CheckShowCallbackEnd, which also asks for the next ad.
 */
#include "ads/interstitial_ad_manager.h"

#include "economy/player_pref_x.h"
#include "platform/ads.h"
#include "services/tracker/general_game_event_tracker.h"
#include "util/tool_utils.h"

namespace tarvex {

using VantroEventTracker::GeneralGameEventTracker;

void InterstitialAdManager::InitAdCallback() {
    if (eng::Application::inEditor()) return;
    eng::InterstitialAdEvents& events = eng::Ads().interstitial;
    // The handlers outlive nothing: once this wrapper is gone they do nothing.
    const eng::Ref<InterstitialAdManager> self(this);
    // A failed load is not retried here; the next LoadInterstitial call tries again.
    events.onAdLoadFailed += [](eng::AdError) {};
    events.onAdShowSucceeded += [self] {
        if (InterstitialAdManager* m = self.Get()) GeneralGameEventTracker::LogInterShow(m->adsSource);
    };
    events.onAdShowFailed += [self](eng::AdError error) {
        InterstitialAdManager* m = self.Get();
        if (!m) return;
        GeneralGameEventTracker::LogInterShowFail(std::to_string(error.code), m->adsSource);
        // A failed show settles the request as a close does, so the caller is not left waiting.
        m->CheckShowCallbackEnd();
    };
    events.onAdClicked += [self] {
        if (InterstitialAdManager* m = self.Get()) GeneralGameEventTracker::LogInterClick(m->adsSource);
    };
    events.onAdOpened += [] {};
    events.onAdClosed += [self] {
        InterstitialAdManager* m = self.Get();
        if (!m) return;
        GeneralGameEventTracker::LogInterClose(m->adsSource);
        m->CheckShowCallbackEnd();
        m->LoadInterstitial();
    };
}

// Does nothing while an ad is ready, so it can be called at every step.
void InterstitialAdManager::LoadInterstitial() {
    if (!eng::Ads().IsInterstitialReady()) eng::Ads().LoadInterstitial();
}

void InterstitialAdManager::ShowInterstitial(Action callbackAfterShowInter, bool shouldInvokeCallbackWhenNoAds,
                                             AdsSource source) {
    // Replaces a callback still owed to an earlier request, which then does not run.
    callbackEndInter = std::move(callbackAfterShowInter);
    adsSource = source;
    if (adsConfig->EnableInter() && !PlayerPrefX::GetBool(AdsManager::IS_PURCHASED_REMOVE_ADS, false)) {
        // Comes before the period test, so an ad is fetched even when it is too early to show one.
        LoadInterstitial();
        const int64_t now = ToolUtils::GetCurrentUnixTimestampSeconds();
        const int64_t last = PlayerPrefX::GetLong(AdsManager::LAST_TIME_SHOW_INTER_ADS_KEY, 0);
        // Wrapping 64-bit subtraction, as the period test is defined on signed 64-bit values.
        const int64_t passed = static_cast<int64_t>(static_cast<uint64_t>(now) - static_cast<uint64_t>(last));
        if (passed > adsConfig->InterPeriod()) {
            GeneralGameEventTracker::LogInterCanShow(adsSource);
            if (eng::Ads().IsInterstitialReady()) {
                // Stored before the show, so a show that fails also restarts the period.
                PlayerPrefX::SetLong(AdsManager::LAST_TIME_SHOW_INTER_ADS_KEY,
                                     ToolUtils::GetCurrentUnixTimestampSeconds());
                eng::Ads().ShowInterstitial();
                return;  // the callback is owed until the close or a show failure
            }
            LoadInterstitial();
            // No error code exists, as the SDK was never asked to show.
            GeneralGameEventTracker::LogInterShowFail(std::nullopt, adsSource);
        }
    }
    // The flag matters only on this path; once an ad is shown, the callback runs whatever its
    // value.
    if (!shouldInvokeCallbackWhenNoAds) callbackEndInter = nullptr;
    CheckShowCallbackEnd();
}

void InterstitialAdManager::CheckShowCallbackEnd() {
    LoadInterstitial();
    if (callbackEndInter) {
        // Cleared before it runs, so that a request made inside it keeps its own callback.
        Action callback = std::move(callbackEndInter);
        callbackEndInter = nullptr;
        callback();
    }
}

}  // namespace tarvex
