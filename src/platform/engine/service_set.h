// ServiceSet: the services of one engine (ad network, analytics and remote configuration,
// reminders, store review, leaderboard), each in its slot; a slot nobody filled holds the
// service that is not there (missing_services.h). The app or a test fills a set and hands it
// to the engine in its EngineConfig (or HarnessOptions); the engine owns it from then on and
// the game reaches it through the faces' accessors (eng::Ads(), eng::Analytics() ...), which
// read the current engine's set. Two engines side by side have their own services.
//
// A service that is also an EngineSystem takes part in its engine's frames: attached when the
// engine's services join its frames (Engine::AttachServices), or at once when a slot is filled
// again after that (between frames), detached when it is replaced or the engine ends. Services are called
// in this order: analytics, ads, reminders, store review, leaderboard. Opening a link
// (Application::OpenURL) goes to the engine's backend, which the engine owns as well.
#pragma once

#include <memory>
#include <vector>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/leaderboard.h"
#include "platform/notifications.h"
#include "platform/store_review.h"

namespace eng {

class Engine;
class EngineSystem;

class ServiceSet {
  public:
    ServiceSet();  // every slot holds the service that is not there
    // A copy holds the same services and belongs to no engine.
    ServiceSet(const ServiceSet& other);
    // Fills every slot as `other`'s (on an engine's set: attaching and detaching as Set* does).
    ServiceSet& operator=(const ServiceSet& other);
    ~ServiceSet();

    AdSdk& ads() const { return *ads_; }
    AnalyticsService& analytics() const { return *analytics_; }
    NotificationService& notifications() const { return *notifications_; }
    StoreReviewService& storeReview() const { return *storeReview_; }
    LeaderboardService& leaderboard() const { return *leaderboard_; }

    // Fills a slot; none: back to the service that is not there.
    void SetAds(std::shared_ptr<AdSdk> service);
    void SetAnalytics(std::shared_ptr<AnalyticsService> service);
    void SetNotifications(std::shared_ptr<NotificationService> service);
    void SetStoreReview(std::shared_ptr<StoreReviewService> service);
    void SetLeaderboard(std::shared_ptr<LeaderboardService> service);

    // The services that take part in the frame, in frame order.
    std::vector<EngineSystem*> Systems() const;

  private:
    friend class Engine;
    // Attaches every service that takes part in the frame to `engine`, whose set this is; a
    // slot filled from now on attaches its service at once.
    void AttachTo(Engine& engine);
    // Detaches them; the services stay in their slots.
    void DetachAll();
    template <class Face>
    void Fill(std::shared_ptr<Face>& slot, std::shared_ptr<Face> next);

    std::shared_ptr<AnalyticsService> analytics_;
    std::shared_ptr<AdSdk> ads_;
    std::shared_ptr<NotificationService> notifications_;
    std::shared_ptr<StoreReviewService> storeReview_;
    std::shared_ptr<LeaderboardService> leaderboard_;
    Engine* engine_ = nullptr;  // the engine whose set this is, once it took the set in
};

}  // namespace eng
