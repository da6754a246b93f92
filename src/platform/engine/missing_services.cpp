/*
 * Implements the service interfaces with objects that accept calls but reach no network or device.
 * Most methods return false, 0 or an empty list, or do nothing. Analytics is the only one with
 * state: SetDefaultsAsync stores a map under a mutex and GetValue reads it back, while its
 * asynchronous calls still report an outcome through Continue, so a caller's start-up sequence can
 * move on. The leaderboard instead throws from Initialize and Activate. Each factory call makes a
 * new object, so stored defaults are not shared between two analytics services.
 */
#include "platform/engine/missing_services.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace eng {

namespace {

// A network that is not there: nothing is ever ready or available, loads and shows do nothing.
class MissingAds final : public AdSdk {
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

// Answers every call as a service that is not there: the dependency check fails, fetches
// fault, values are the defaults, events go nowhere.
class MissingAnalytics final : public AnalyticsService {
  public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        // The lambda keeps its own copy of done, since the parameter is gone once this method
        // returns. An empty done is accepted: the check inside skips the call.
        Continue([done] {
            if (done) done(DependencyStatus::UnavailableMissing);
        });
    }
    void ActivateService() override {}
    void SetDefaultsAsync(const std::map<std::string, ConfigBox>& defaults, std::function<void()> done) override {
        {
            // The lock ends with this block, before Continue, so a done that calls GetValue cannot
            // deadlock on the non-recursive mutex. The assignment replaces the whole map: setting
            // {a, b} and then {b} leaves a without a default.
            std::lock_guard lock(mutex_);
            defaults_ = defaults;
        }
        Continue([done] {
            if (done) done();
        });
    }
    void FetchAsync(int64_t, std::function<void(TaskState)> done) override {
        Continue([done] {
            if (done) done(TaskState::Faulted);
        });
    }
    ConfigInfo Info() const override {
        // Reports a failed fetch even when FetchAsync was never called.
        ConfigInfo info;
        info.lastFetchStatus = LastFetchStatus::Failure;
        info.lastFetchFailureReason = FetchFailureReason::Error;
        return info;
    }
    void ActivateAsync(std::function<void(bool)> done) override {
        Continue([done] {
            if (done) done(false);
        });
    }
    ConfigValue GetValue(const std::string& key) const override {
        // Held until the return value is built, because the iterator would dangle if
        // SetDefaultsAsync replaced the map meanwhile. A key without a default yields a
        // default-constructed ConfigValue, not an error.
        std::lock_guard lock(mutex_);
        auto it = defaults_.find(key);
        return it == defaults_.end() ? ConfigValue() : ConfigValue(it->second, ValueSource::Default);
    }
    void LogEvent(const std::string&) override {}
    void LogEvent(const std::string&, const std::vector<EventParameter>&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}

  private:
    // Guards defaults_; mutable so that the const GetValue can lock it.
    mutable std::mutex mutex_;
    std::map<std::string, ConfigBox> defaults_;
};

class MissingNotifications final : public NotificationService {
  public:
    void Initialize() override {}
    bool IsInitialized() const override { return false; }
    // Drops the handler, so it is never called; every subscriber gets the same id 0.
    int SubscribeOpened(OpenedHandler) override { return 0; }
    void UnsubscribeOpened(int) override {}
    void CancelAllScheduledNotifications() override {}
    int64_t ScheduleNotification(NotificationDelay, const NotificationContent&, NotificationRepeat) override {
        return 0;
    }
    std::vector<ScheduledNotification> PendingNotifications() const override { return {}; }
};

class MissingStoreReview final : public StoreReviewService {
  public:
    void RequestReview() override {}
};

class MissingLeaderboard final : public LeaderboardService {
  public:
    void Initialize(const LeaderboardClientConfig&) override {
        // Callers must be ready to catch this: it is thrown synchronously, whatever the
        // configuration holds.
        throw std::runtime_error("No leaderboard service is installed");
    }
    void Activate() override { throw std::runtime_error("No leaderboard service is installed"); }
    // Done is dropped uncalled here and in ReportScore, so no flow may depend on it arriving.
    void Authenticate(Done) override {}
    bool IsAuthenticated() const override { return false; }
    void ReportScore(int64_t, const std::string&, Done) override {}
    void ShowLeaderboardUI() override {}
};

}  // namespace

std::shared_ptr<AdSdk> MakeMissingAds() { return std::make_shared<MissingAds>(); }
std::shared_ptr<AnalyticsService> MakeMissingAnalytics() { return std::make_shared<MissingAnalytics>(); }
std::shared_ptr<NotificationService> MakeMissingNotifications() { return std::make_shared<MissingNotifications>(); }
std::shared_ptr<StoreReviewService> MakeMissingStoreReview() { return std::make_shared<MissingStoreReview>(); }
std::shared_ptr<LeaderboardService> MakeMissingLeaderboard() { return std::make_shared<MissingLeaderboard>(); }

}  // namespace eng
