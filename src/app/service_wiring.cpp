#include "app/service_wiring.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "build_config.h"
#include "platform/local/ad_network.h"
#include "platform/local/fetch_settler.h"
#include "platform/local/local_analytics.h"
#include "platform/local/local_leaderboard.h"
#include "platform/local/local_notifications.h"
#include "platform/local/local_store_review.h"

namespace {

void StartAds(eng::Engine& engine, const Options& o) {
    eng::local::SimulatedAdOptions a = o.ads;
    a.seed = o.seed != 0 ? o.seed : static_cast<uint32_t>(std::random_device{}());
    auto network = std::make_shared<eng::local::SimulatedAdNetwork>(a);
    network->Attach(engine);
    eng::SetAds(network);
}

}  // namespace

std::shared_ptr<eng::local::LocalAnalytics> StartAnalytics(const Options& o) {
    eng::local::LocalAnalyticsOptions a;
    a.dataDir = o.dataDir;
    a.remoteConfigSource = o.remoteConfig;
    if (a.remoteConfigSource.empty()) {
        const std::filesystem::path shipped =
            std::filesystem::path(o.contentDir.empty() ? o.files.contentDir : o.contentDir) / "remote_config.json";
        std::error_code ec;
        if (std::filesystem::is_regular_file(shipped, ec)) a.remoteConfigSource = shipped.string();
    }
    a.uploadUrl = o.analyticsUrl;
    a.appVersion = TARVEX_VERSION;
    // The upload's credentials come from the environment only, never the command line.
    if (const char* user = std::getenv("TARVEX_ANALYTICS_USER")) a.upload.user = user;
    if (const char* password = std::getenv("TARVEX_ANALYTICS_PASSWORD")) a.upload.password = password;
    if (!o.analyticsFail.empty()) a.failStatus = eng::DependencyStatusFromName(o.analyticsFail);
    auto service = std::make_shared<eng::local::LocalAnalytics>(std::move(a));
    eng::SetAnalytics(service);
    return service;
}

void StartLocalServices(Options& o) {
    o.notifications = std::make_shared<eng::local::LocalNotifications>(o.dataDir);
    eng::SetNotifications(o.notifications);
    o.storeReview = std::make_shared<eng::local::LocalStoreReview>(o.dataDir);
    eng::SetStoreReview(o.storeReview);
    eng::local::LocalLeaderboardOptions l;
    l.dataDir = o.dataDir;
    l.failSetUp = o.leaderboardFail;
    o.leaderboard = std::make_shared<eng::local::LocalLeaderboard>(std::move(l));
    eng::SetLeaderboard(o.leaderboard);
}

void AttachServices(eng::Engine& engine, const Options& o) {
    StartAds(engine, o);
    // The local services deliver their callbacks and draw their screens in this engine's frames.
    for (std::shared_ptr<eng::local::FrameClient> client : {std::shared_ptr<eng::local::FrameClient>(o.notifications),
                                                            std::shared_ptr<eng::local::FrameClient>(o.storeReview),
                                                            std::shared_ptr<eng::local::FrameClient>(o.leaderboard)})
        if (client) eng::local::AttachFrameClient(engine, client);
}

std::shared_ptr<eng::local::FrameClient> AttachFetchSettler(eng::Engine& engine, const Options& o) {
    auto settler = std::make_shared<eng::local::FetchSettler>(o.analytics);
    eng::local::AttachFrameClient(engine, settler);
    return settler;
}
