// The ad SDK face (platform/ads.h): the key's form and the slot of the installed network.
#include "platform/ads.h"

#include <mutex>

namespace eng {

namespace {

// A network that is not there: nothing is ever ready or available, loads and shows do nothing.
class MissingAds : public AdSdk {
  public:
    void Init(const std::string&) override {}
    void OnApplicationPause(bool) override {}
    bool IsInterstitialReady() override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo() override {}
    void LoadBanner(BannerSize, BannerPosition) override {}
    void DisplayBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
};

std::mutex& SlotMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<AdSdk>& Slot() {
    static std::shared_ptr<AdSdk> slot = std::make_shared<MissingAds>();
    return slot;
}

}  // namespace

bool IsWellFormedAdKey(const std::string& key) {
    if (key.size() != 9) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

AdSdk& Ads() {
    std::lock_guard lock(SlotMutex());
    return *Slot();
}

void SetAds(std::shared_ptr<AdSdk> sdk) {
    std::lock_guard lock(SlotMutex());
    Slot() = sdk ? std::move(sdk) : std::make_shared<MissingAds>();
}

}  // namespace eng
