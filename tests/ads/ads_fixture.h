// Test support for the ads: a stand-in ad SDK that records what the game asked and lets the
// test raise the network's events, and a headless engine with the real content, the toast
// and the AdsManager template (its waiting overlay and banner strip), a pinned wall clock and
// the debug log's lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "app/component_table.h"
#include "economy/player_pref_x.h"
#include "platform/ads.h"
#include "services/firebase_manager.h"
#include "support/engine_fixture.h"
#include "support/fake_analytics.h"
#include "util/do_on_main_thread.h"

namespace testing_support {

// Replaces the ad network with a recorder and builds a headless engine around it for the ad tests.
// SetUp hands the recorder to the engine's services, pins the wall clock and starts collecting log
// lines, but makes no facade. A test first stores its purchase flags, config and ad readiness,
// because the facade's set-up reads them, and then calls MakeFacade. After that it raises SDK
// events through the members inherited from eng::AdSdk and checks the recorded calls, analytics
// events and log lines.
class FakeAds : public eng::AdSdk {
  public:
    std::vector<std::string> calls;  // "init 7c1e4a09d", "load_interstitial", "show_interstitial" ...
    // Tests set these two by hand. Showing an ad does not clear them, so a test that needs the ad
    // used up must set them back to false.
    bool interstitialReady = false;
    bool rewardedAvailable = false;

    void Init(const std::string& key) override { calls.push_back("init " + key); }
    void OnApplicationPause(bool p) override { calls.push_back(p ? "pause" : "resume"); }
    bool IsInterstitialReady() override { return interstitialReady; }
    void LoadInterstitial() override { calls.push_back("load_interstitial"); }
    void ShowInterstitial() override { calls.push_back("show_interstitial"); }
    bool IsRewardedVideoAvailable() override { return rewardedAvailable; }
    void ShowRewardedVideo() override { calls.push_back("show_rewarded"); }
    void LoadBanner(eng::BannerSize, eng::BannerPosition p) override {
        // The size is not recorded, and a position other than Bottom counts as top.
        calls.push_back(p == eng::BannerPosition::Bottom ? "load_banner bottom" : "load_banner top");
    }
    void DisplayBanner() override { calls.push_back("display_banner"); }
    void HideBanner() override { calls.push_back("hide_banner"); }
    void DestroyBanner() override { calls.push_back("destroy_banner"); }

    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }
};

// Paths into the AdsManager template. Shown returns false for a path that is not found, so
// renaming an object there makes "not shown" checks pass without testing anything.
inline const char* kOverlay = "AdsManager/WaitLoadingAdsScreen/goContainer";
inline const char* kOverlayClose = "AdsManager/WaitLoadingAdsScreen/goContainer/btnClose";
inline const char* kStrip = "AdsManager/BgBanner/Strip";

constexpr int64_t kAdsNow = 1798108200;  // 2026-12-24, Unix seconds

class AdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services = std::make_unique<ServiceScope>();
        ads = std::make_shared<FakeAds>();
        // The override is static and outlives a test, so it is cleared before a facade can read
        // it.
        tarvex::AdsManager::appKeyOverride.clear();
        eng::HarnessOptions o;
        o.registerComponents = RegisterGameComponents;
        o.services = services->Services();
        o.services.SetAds(ads);
        harness = std::make_unique<eng::Harness>(o);
        engine().clock().Pin(kAdsNow);
        // Subscribed before a facade exists, so lines logged during its set-up are counted too.
        engine().log().Subscribe([this](eng::LogLevel, const std::string& text) { lines.push_back(text); });
        eng::GameObject::Create("MainThreadDispatcher")->AddComponent<tarvex::DoOnMainThread>();
        tarvex::FirebaseManager::GetInstance().CheckAndFixDependenciesAsync(nullptr, nullptr);
        harness->Step();
    }
    void TearDown() override {
        // The engine goes first because it was built on the services held by the scope.
        harness.reset();
        services.reset();
    }
    // The toast and the facade as start-up makes them; the facade's set-up runs now.
    tarvex::AdsManager* MakeFacade() {
        eng::DontDestroyOnLoad(eng::Instantiate(eng::Template::Load("ToastUI")));
        eng::Instantiate(eng::Template::Load("AdsManager"));
        return tarvex::AdsManager::Instance.Get();
    }
    eng::Engine& engine() { return harness->engine(); }
    void Step(int n = 1) { harness->Step(n); }
    void RunSeconds(double s) { harness->RunSeconds(s); }
    double RealNow() const { return harness->realtime(); }
    FakeAnalytics& analytics() { return *services->fake; }
    int CountEvents(const std::string& name) const {
        int n = 0;
        for (const auto& e : services->fake->events) n += e.name == name;
        return n;
    }
    static bool Shown(const std::string& path) {
        eng::GameObject* go = eng::GameObject::Find(path);
        // An active object under an inactive parent counts as not shown; tests that want the
        // object's own state ask activeSelf instead.
        return go && go->activeInHierarchy();
    }
    int CountLines(const std::string& text) const {
        int n = 0;
        for (const std::string& l : lines) n += l == text;
        return n;
    }

    std::unique_ptr<ServiceScope> services;
    std::shared_ptr<FakeAds> ads;
    std::unique_ptr<eng::Harness> harness;
    std::vector<std::string> lines;
};

}  // namespace testing_support
