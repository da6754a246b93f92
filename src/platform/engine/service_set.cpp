/*
 * Keeps one shared service in each of five slots and ties them to an engine. Until AttachTo
 * records an engine, filling a slot only stores the pointer; after that, Fill also detaches the
 * old service, attaches the new one and has the engine rebuild its hooks. DetachAll ends that
 * state but leaves the slots filled.
 */
#include "platform/engine/service_set.h"

#include "platform/engine/engine_context.h"
#include "platform/engine/missing_services.h"

namespace eng {

namespace {

// The service as a per-frame hook, when it is one.
template <class Face>
EngineSystem* SystemOf(const std::shared_ptr<Face>& service) {
    // Null when the service is not an EngineSystem. The pointer is borrowed: the slot's shared_ptr
    // keeps the object alive.
    return dynamic_cast<EngineSystem*>(service.get());
}

}  // namespace

ServiceSet::ServiceSet()
    : analytics_(MakeMissingAnalytics()),
      ads_(MakeMissingAds()),
      notifications_(MakeMissingNotifications()),
      storeReview_(MakeMissingStoreReview()),
      leaderboard_(MakeMissingLeaderboard()) {}

// Copies pointers, not services, so both sets share the same objects. engine_ keeps its default of
// null.
ServiceSet::ServiceSet(const ServiceSet& other)
    : analytics_(other.analytics_),
      ads_(other.ads_),
      notifications_(other.notifications_),
      storeReview_(other.storeReview_),
      leaderboard_(other.leaderboard_) {}

// Goes through the setters so that an attached set detaches and attaches service by service.
// engine_ is left alone: the target stays with its own engine.
ServiceSet& ServiceSet::operator=(const ServiceSet& other) {
    if (this == &other) return *this;
    SetAnalytics(other.analytics_);
    SetAds(other.ads_);
    SetNotifications(other.notifications_);
    SetStoreReview(other.storeReview_);
    SetLeaderboard(other.leaderboard_);
    return *this;
}

// Calls no OnDetached; that takes DetachAll, while the engine is still there.
ServiceSet::~ServiceSet() = default;

// Setting the service a slot already holds does nothing, so it is not detached and attached again.
template <class Face>
void ServiceSet::Fill(std::shared_ptr<Face>& slot, std::shared_ptr<Face> next) {
    if (next == slot) return;
    // Holds this reference to the old service until Fill returns, so the object outlives its
    // OnDetached call and the rebuilding of the hooks.
    std::shared_ptr<Face> previous = std::move(slot);
    slot = std::move(next);
    if (!engine_) return;
    if (EngineSystem* s = SystemOf(previous)) s->OnDetached();
    if (EngineSystem* s = SystemOf(slot)) s->OnAttached(*engine_);
    engine_->RebuildHooks();
}

// A null argument empties the slot by putting the missing service in it, so the slot does not
// become null through the setter.
void ServiceSet::SetAds(std::shared_ptr<AdSdk> service) { Fill(ads_, service ? std::move(service) : MakeMissingAds()); }
void ServiceSet::SetAnalytics(std::shared_ptr<AnalyticsService> service) {
    Fill(analytics_, service ? std::move(service) : MakeMissingAnalytics());
}
void ServiceSet::SetNotifications(std::shared_ptr<NotificationService> service) {
    Fill(notifications_, service ? std::move(service) : MakeMissingNotifications());
}
void ServiceSet::SetStoreReview(std::shared_ptr<StoreReviewService> service) {
    Fill(storeReview_, service ? std::move(service) : MakeMissingStoreReview());
}
void ServiceSet::SetLeaderboard(std::shared_ptr<LeaderboardService> service) {
    Fill(leaderboard_, service ? std::move(service) : MakeMissingLeaderboard());
}

// The order written here is the order in which AttachTo and DetachAll call the services.
std::vector<EngineSystem*> ServiceSet::Systems() const {
    std::vector<EngineSystem*> out;
    for (EngineSystem* s : {SystemOf(analytics_), SystemOf(ads_), SystemOf(notifications_), SystemOf(storeReview_),
                            SystemOf(leaderboard_)})
        if (s) out.push_back(s);
    return out;
}

// engine_ is set first, so a slot filled during an OnAttached call already counts as attached.
void ServiceSet::AttachTo(Engine& engine) {
    engine_ = &engine;
    for (EngineSystem* s : Systems()) s->OnAttached(engine);
}

// Does nothing on a set without an engine, so a second call has no effect.
void ServiceSet::DetachAll() {
    if (!engine_) return;
    for (EngineSystem* s : Systems()) s->OnDetached();
    engine_ = nullptr;
}

// ---- the faces' accessors: the current engine's services ------------------------------------

AdSdk& Ads() { return Engine::Get().services().ads(); }
// The current engine is looked up on each call; a kept reference would not follow a change of
// engine or a refilled slot.
AnalyticsService& Analytics() { return Engine::Get().services().analytics(); }
NotificationService& Notifications() { return Engine::Get().services().notifications(); }
StoreReviewService& StoreReview() { return Engine::Get().services().storeReview(); }
LeaderboardService& Leaderboard() { return Engine::Get().services().leaderboard(); }

}  // namespace eng
