// The slots of the notification, store-review and leaderboard faces, each with the service
// that answers as one that is not there until the host installs another.
#include <stdexcept>

#include "platform/leaderboard.h"
#include "platform/notifications.h"
#include "platform/store_review.h"

namespace eng {

namespace {

// IsInitialized stays false, so code that waits for it before scheduling never gets that far.
// Handlers are dropped at once, and the 0 given as token needs no unsubscribing.
class MissingNotifications final : public NotificationService {
  public:
    void Initialize() override {}
    bool IsInitialized() const override { return false; }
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

// Set-up calls throw, while later calls are quiet. Authenticate and ReportScore discard their Done
// without calling it, so a caller must not depend on the callback to go on.
class MissingLeaderboard final : public LeaderboardService {
  public:
    void Initialize(const LeaderboardClientConfig&) override {
        throw std::runtime_error("No leaderboard service is installed");
    }
    void Activate() override { throw std::runtime_error("No leaderboard service is installed"); }
    void Authenticate(Done) override {}
    bool IsAuthenticated() const override { return false; }
    void ReportScore(int64_t, const std::string&, Done) override {}
    void ShowLeaderboardUI() override {}
};

// Holds one static pointer for each pair of types, made on first use, which avoids any order of
// initialisation between source files. A getter and its setter must name the same pair, or they
// would work on two separate slots.
template <class Face, class Missing>
std::shared_ptr<Face>& Slot() {
    static std::shared_ptr<Face> slot = std::make_shared<Missing>();
    return slot;
}

}  // namespace

NotificationService& Notifications() { return *Slot<NotificationService, MissingNotifications>(); }
// A null service puts a new missing one in the slot, so the getter can always dereference it. The
// old service loses the slot's share: a reference taken earlier from Notifications() stays valid
// only while something else owns that service.
void SetNotifications(std::shared_ptr<NotificationService> service) {
    Slot<NotificationService, MissingNotifications>() =
        service ? std::move(service) : std::make_shared<MissingNotifications>();
}

StoreReviewService& StoreReview() { return *Slot<StoreReviewService, MissingStoreReview>(); }
void SetStoreReview(std::shared_ptr<StoreReviewService> service) {
    Slot<StoreReviewService, MissingStoreReview>() =
        service ? std::move(service) : std::make_shared<MissingStoreReview>();
}

LeaderboardService& Leaderboard() { return *Slot<LeaderboardService, MissingLeaderboard>(); }
void SetLeaderboard(std::shared_ptr<LeaderboardService> service) {
    Slot<LeaderboardService, MissingLeaderboard>() =
        service ? std::move(service) : std::make_shared<MissingLeaderboard>();
}

}  // namespace eng
