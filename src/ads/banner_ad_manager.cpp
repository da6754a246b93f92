/*
 * Asks the ad SDK for the bottom banner and shows or drops the strip behind it to match. Loading,
 * displaying and holding all pass through RemovedOrOff first. The handlers set isBannerLoaded, by
 * which the facade chooses between requesting a banner and displaying one.
 */
#include "ads/banner_ad_manager.h"

#include "platform/ads.h"
#include "screens/widgets/ui_bg_banner.h"
#include "services/tracker/general_game_event_tracker.h"

namespace tarvex {

using VantroEventTracker::GeneralGameEventTracker;

// Call it once per wrapper and before the first load: a second call would add the handlers again
// and report each event twice.
void BannerAdManager::InitAdCallback() {
    if (eng::Application::inEditor()) return;
    eng::BannerAdEvents& events = eng::Ads().banner;
    const eng::Ref<BannerAdManager> self(this);
    events.onAdLoaded += [self] {
        BannerAdManager* m = self.Get();
        if (!m) return;
        m->isBannerLoaded = true;
        // The tracker's banner show is recorded on load, not when the screen presents it.
        GeneralGameEventTracker::LogBannerShow();
        eng::Debug::LogError("vanlog: BannerAdLoadedEvent");
    };
    events.onAdLoadFailed += [self](eng::AdError error) {
        if (!self) return;
        GeneralGameEventTracker::LogBannerShowFail(std::to_string(error.code));
        eng::Debug::LogError("vanlog: BannerAdLoadFailedEvent " + error.description);
    };
    events.onAdClicked += [self] {
        if (!self) return;
        GeneralGameEventTracker::LogBannerClick();
        eng::Debug::LogError("vanlog: BannerAdClickedEvent");
    };
    events.onAdScreenPresented += [self] {
        if (self) eng::Debug::LogError("vanlog: BannerAdScreenPresentedEvent");
    };
    events.onAdScreenDismissed += [self] {
        if (self) eng::Debug::LogError("vanlog: BannerAdScreenDismissedEvent");
    };
    events.onAdLeftApplication += [self] {
        if (self) eng::Debug::LogError("vanlog: BannerAdLeftApplicationEvent");
    };
}

// Without a facade, ads count as not removed. Premium is not considered here; the facade tests it
// before its own calls.
bool BannerAdManager::RemovedOrOff() const {
    return (adsManager && adsManager->isRemoveAds) || !adsConfig->EnableBanner();
}

void BannerAdManager::LoadAndShowBanner() {
    UIBgBanner* strip = adsManager ? adsManager->uiBgBanner.Get() : nullptr;
    if (RemovedOrOff()) {
        // Nothing will fill the strip, so it must not stay on screen.
        if (strip) strip->DisableBgBanner();
        return;
    }
    eng::Ads().LoadBanner(eng::BannerSize::Banner, eng::BannerPosition::Bottom);
    // Shown with the request, without waiting for the load event.
    if (strip) strip->ShowBgBanner();
}

void BannerAdManager::DisplayBanner() {
    if (!RemovedOrOff()) eng::Ads().DisplayBanner();
}

bool BannerAdManager::HoldBehindSplash(bool held) {
    if (RemovedOrOff()) return false;
    if (held)
        eng::Ads().HideBanner();
    else
        eng::Ads().DisplayBanner();
    return true;
}

void BannerAdManager::DestroyAllBanner() { eng::Ads().DestroyBanner(); }

}  // namespace tarvex
