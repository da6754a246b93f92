// Ad SDK: the game's face of the advertisement network, three formats.
//
//   eng::Ads().Init("0123abcde");                       // once, with the application key
//   eng::Ads().interstitial.onAdClosed += [] { ... };   // handlers, registered once
//   if (eng::Ads().IsInterstitialReady()) eng::Ads().ShowInterstitial();
//
// Interstitial: load, ask whether one is ready, show; events load failed, show succeeded,
// show failed (with a code), clicked, opened, closed. Rewarded video: the network keeps one
// loaded by itself; ask whether one is available, show; events opened, clicked, closed,
// reward earned (the reward may come before or after the close), show failed (with a code).
// Banner: load with a size preset and a position (it shows when it arrives), display, hide,
// destroy; events loaded, load failed (code and text), clicked, screen presented, screen
// dismissed, left application.
//
// Threads: every call is made on the main thread and every event is raised there, never
// inside the call that caused it (a show's events come on later frames).
//
// The network is the engine's (its service set, platform/engine/service_set.h, filled by the
// host); the embedded default is platform/local's simulated ad network. With none installed
// nothing is ever ready and nothing loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/callback.h"

namespace eng {

struct AdError {
    int code = 0;
    std::string description;
};

// What a rewarded placement pays; carried by the clicked and reward events.
struct AdPlacement {
    std::string name = "rewarded_video";
    std::string rewardName = "reward";
    int rewardAmount = 1;
};

// The standard banner, 320 x 50 density-independent units (the preset "BANNER").
enum class BannerSize { Banner };
enum class BannerPosition { Top, Bottom };

// A list of handlers raised together, in the order they were added. Raising one copies
// nothing: the handlers get the arguments by reference.
template <class... Args>
class AdEvent {
  public:
    using Handler = Callback<void(const Args&...)>;
    AdEvent& operator+=(Handler h) {
        if (h) (raising_ > 0 ? joining_ : handlers_).push_back(std::move(h));
        return *this;
    }
    // Raises the event; a handler added while it runs is called from the next raise on.
    void Invoke(const Args&... args) const {
        ++raising_;
        try {
            for (size_t i = 0, n = handlers_.size(); i < n; ++i) handlers_[i](args...);
        } catch (...) {
            --raising_;
            throw;
        }
        if (--raising_ == 0 && !joining_.empty()) {
            for (Handler& h : joining_) handlers_.push_back(std::move(h));
            joining_.clear();
        }
    }
    size_t size() const { return handlers_.size() + joining_.size(); }

  private:
    mutable std::vector<Handler> handlers_;
    mutable std::vector<Handler> joining_;  // added while the event is raised
    mutable int raising_ = 0;               // raises under way (a handler may raise it again)
};

struct InterstitialAdEvents {
    AdEvent<AdError> onAdLoadFailed;
    AdEvent<> onAdReady;
    AdEvent<> onAdShowSucceeded;
    AdEvent<AdError> onAdShowFailed;
    AdEvent<> onAdClicked;
    AdEvent<> onAdOpened;
    AdEvent<> onAdClosed;
};

struct RewardedAdEvents {
    AdEvent<> onAdOpened;
    AdEvent<AdPlacement> onAdClicked;
    AdEvent<> onAdClosed;
    AdEvent<AdPlacement> onAdRewarded;
    AdEvent<AdError> onAdShowFailed;
};

struct BannerAdEvents {
    AdEvent<> onAdLoaded;
    AdEvent<AdError> onAdLoadFailed;
    AdEvent<> onAdClicked;
    AdEvent<> onAdScreenPresented;
    AdEvent<> onAdScreenDismissed;
    AdEvent<> onAdLeftApplication;
};

class AdSdk {
  public:
    virtual ~AdSdk() = default;

    // Starts the network with the application key (9 lower-case hexadecimal digits); a key
    // of another form leaves it stopped: nothing loads.
    virtual void Init(const std::string& appKey) = 0;
    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool isPaused) = 0;

    virtual bool IsInterstitialReady() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    InterstitialAdEvents interstitial;
    RewardedAdEvents rewarded;
    BannerAdEvents banner;
};

// The key's form: exactly 9 characters, each 0-9 or a-f.
bool IsWellFormedAdKey(const std::string& key);

// The current engine's network.
AdSdk& Ads();

}  // namespace eng
