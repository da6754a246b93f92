// The engine's service set: each engine owns its own services and the faces' accessors reach
// the current engine's; a slot nobody filled answers as the service that is not there; a
// service that takes part in the frame is attached, called and detached by its engine.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/headless/harness.h"
#include "platform/leaderboard.h"
#include "platform/notifications.h"
#include "platform/store_review.h"

namespace {

// An ad network that records the calls and the frame hooks it gets.
class RecordingAds final : public eng::AdSdk, public eng::EngineSystem {
  public:
    std::vector<std::string> calls;
    int frames = 0;
    int attached = 0;
    int detached = 0;
    // Starts at a value no test expects, so a later 0 proves that OnDetached ran and counted no
    // objects.
    size_t objectsWhenDetached = 99;
    // Not owned. It is set on attach and read on detach, so OnDetached relies on OnAttached having
    // run first.
    eng::Engine* engine = nullptr;

    void Init(const std::string& key) override { calls.push_back("init " + key); }
    void OnApplicationPause(bool) override {}
    // Answers true where the missing network answers false, so this one call tells which of the
    // two is in the slot.
    bool IsInterstitialReady() override { return true; }
    void LoadInterstitial() override { calls.push_back("load"); }
    void ShowInterstitial() override {}
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo() override {}
    void LoadBanner(eng::BannerSize, eng::BannerPosition) override {}
    void DisplayBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}

    void OnAttached(eng::Engine& e) override {
        ++attached;
        engine = &e;
    }
    void OnDetached() override {
        ++detached;
        // Reads the world during the detach, so the engine must still have its world when it lets
        // its services go.
        objectsWhenDetached = engine->world().ObjectCount();
    }
    void OnFrameBegin() override { ++frames; }
};

// The service goes in through the options, so it is there when the engine starts. Callers keep
// their own shared_ptr and can read the counters even after the harness is gone.
std::unique_ptr<eng::Harness> MakeHarness(std::shared_ptr<RecordingAds> ads) {
    eng::HarnessOptions o;
    o.services.SetAds(std::move(ads));
    return std::make_unique<eng::Harness>(std::move(o));
}

TEST(ServiceSet, TwoEnginesSideBySideHaveTheirOwnServices) {
    auto adsA = std::make_shared<RecordingAds>();
    auto adsB = std::make_shared<RecordingAds>();
    auto a = MakeHarness(adsA);
    auto b = MakeHarness(adsB);

    // eng::Ads() goes to whichever engine is current, so each call below depends on the last
    // MakeCurrent.
    a->engine().MakeCurrent();
    eng::Ads().Init("aaaaaaaaa");
    b->engine().MakeCurrent();
    eng::Ads().Init("bbbbbbbbb");
    eng::Ads().LoadInterstitial();
    EXPECT_EQ(adsA->calls, std::vector<std::string>({"init aaaaaaaaa"}));
    EXPECT_EQ(adsB->calls, std::vector<std::string>({"init bbbbbbbbb", "load"}));
    EXPECT_EQ(&a->engine().services().ads(), adsA.get());
    EXPECT_EQ(&b->engine().services().ads(), adsB.get());

    // Each engine's frames call its own service only, whichever engine is current.
    a->Step(3);
    // The engines run different numbers of frames, 3 and 1, so hooks sent to the wrong service
    // would show in the counts.
    b->Step(1);
    EXPECT_EQ(adsA->frames, 3);
    EXPECT_EQ(adsB->frames, 1);
    EXPECT_EQ(adsA->engine, &a->engine());
    EXPECT_EQ(adsB->engine, &b->engine());

    // A service filled into one engine's set reaches that engine only.
    b->engine().MakeCurrent();
    EXPECT_TRUE(eng::Ads().IsInterstitialReady());
    // Setting null does not leave an empty slot: the accessor still returns a service, which
    // answers that nothing is ready.
    b->engine().services().SetAds(nullptr);
    EXPECT_FALSE(eng::Ads().IsInterstitialReady()) << "back to the network that is not there";
    a->engine().MakeCurrent();
    EXPECT_TRUE(eng::Ads().IsInterstitialReady());
}

TEST(ServiceSet, AnEngineWithNoServicesAnswersAsTheMissingOnes) {
    eng::Harness h;
    EXPECT_FALSE(eng::Ads().IsInterstitialReady());
    EXPECT_FALSE(eng::Ads().IsRewardedVideoAvailable());
    EXPECT_FALSE(eng::Notifications().IsInitialized());
    // With no notification service the returned id is 0.
    EXPECT_EQ(eng::Notifications().ScheduleNotification({2, 0, 0}, {"t", "b"}, eng::NotificationRepeat::None), 0);
    EXPECT_FALSE(eng::Leaderboard().IsAuthenticated());
    // Unlike the calls above, which answer quietly, starting a missing leaderboard throws.
    EXPECT_THROW(eng::Leaderboard().Initialize({}), std::runtime_error);
    eng::StoreReview().RequestReview();

    // Continuations are collected here and not run, so the test can see that no callback fires
    // inside the call that asked for it.
    std::vector<eng::AnalyticsService::Continuation> queued;
    eng::Analytics().SetMainThreadExecutor([&](eng::AnalyticsService::Continuation c) { queued.push_back(c); });
    std::optional<eng::DependencyStatus> status;
    eng::Analytics().CheckAndFixDependenciesAsync([&](eng::DependencyStatus s) { status = s; });
    // Passes no callback, yet still queues a continuation. The queue therefore holds two, and
    // running this one must cope with the null.
    eng::Analytics().SetDefaultsAsync({{"level_gap", int64_t{3}}}, nullptr);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_FALSE(status) << "never inside the call";
    for (auto& c : queued) c();
    EXPECT_EQ(status, eng::DependencyStatus::UnavailableMissing);
    // Defaults work even without the service: the 3 set above is read back and marked as a
    // default.
    EXPECT_EQ(eng::Analytics().GetValue("level_gap").LongValue(), 3);
    EXPECT_EQ(eng::Analytics().GetValue("level_gap").source(), eng::ValueSource::Default);
}

TEST(ServiceSet, AServiceIsAttachedOnceCalledEachFrameAndDetachedWhenReplacedOrAfterTheObjects) {
    auto first = std::make_shared<RecordingAds>();
    auto h = MakeHarness(first);
    EXPECT_EQ(first->attached, 1) << "attached when the engine starts";
    // Nobody destroys this object, so the world is not empty when the harness goes. Without it,
    // the count of 0 at the end would prove nothing.
    eng::GameObject::Create("left over");
    h->Step(2);
    EXPECT_EQ(first->frames, 2);

    auto second = std::make_shared<RecordingAds>();
    // The swap happens inside this call: the old service is detached and the new one attached
    // before another frame runs.
    h->engine().services().SetAds(second);
    EXPECT_EQ(first->detached, 1);
    EXPECT_EQ(second->attached, 1);
    h->Step(1);
    EXPECT_EQ(first->frames, 2) << "a replaced service is no longer called";
    EXPECT_EQ(second->frames, 1);

    // Destroys the engine, while second stays alive through the test's own pointer.
    h.reset();
    EXPECT_EQ(second->detached, 1);
    EXPECT_EQ(second->objectsWhenDetached, 0u) << "the engine's objects go before its services";
    // Still 1: the service replaced earlier is not detached again at shutdown.
    EXPECT_EQ(first->detached, 1);
}

}  // namespace
