/*
 * Builds the local analytics, ad, notification, store-review and leaderboard services from the
 * run's options and gives shared ownership of each to o.services. Analytics and notifications also
 * leave a raw pointer in Options, good only while something still holds the service. UseHostClock
 * relies on StartAnalytics having set that pointer and otherwise does nothing.
 */
#include "app/service_wiring.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "build_config.h"
#include "platform/local/ad_network.h"
#include "platform/local/local_analytics.h"
#include "platform/local/local_leaderboard.h"
#include "platform/local/local_notifications.h"
#include "platform/local/local_store_review.h"

void StartAnalytics(Options& o) {
    eng::local::LocalAnalyticsOptions a;
    a.dataDir = o.dataDir;
    a.remoteConfigSource = o.remoteConfig;
    if (a.remoteConfigSource.empty()) {
        // A content folder given in the options wins over the default one.
        const std::filesystem::path shipped =
            std::filesystem::path(o.contentDir.empty() ? o.files.contentDir : o.contentDir) / "remote_config.json";
        std::error_code ec;
        // With an error_code a failed lookup gives false instead of throwing, so an absent file
        // just leaves the source empty.
        if (std::filesystem::is_regular_file(shipped, ec)) a.remoteConfigSource = shipped.string();
    }
    a.uploadUrl = o.analyticsUrl;
    a.appVersion = TARVEX_VERSION;
    // The upload's credentials come from the environment only, never the command line.
    if (const char* user = std::getenv("TARVEX_ANALYTICS_USER")) a.upload.user = user;
    if (const char* password = std::getenv("TARVEX_ANALYTICS_PASSWORD")) a.upload.password = password;
    if (!o.analyticsFail.empty()) a.failStatus = eng::DependencyStatusFromName(o.analyticsFail);
    auto service = std::make_shared<eng::local::LocalAnalytics>(std::move(a));
    // Taken before the move below, which leaves `service` null.
    o.analytics = service.get();
    o.services.SetAnalytics(std::move(service));
}

void StartLocalServices(Options& o) {
    eng::local::SimulatedAdOptions a = o.ads;
    // Seed 0 means none was chosen, so the ads get a random one; a nonzero seed is passed on as it
    // is.
    a.seed = o.seed != 0 ? o.seed : static_cast<uint32_t>(std::random_device{}());
    o.services.SetAds(std::make_shared<eng::local::SimulatedAdNetwork>(a));
    auto notifications = std::make_shared<eng::local::LocalNotifications>(o.dataDir);
    o.notifications = notifications.get();
    o.services.SetNotifications(std::move(notifications));
    o.services.SetStoreReview(std::make_shared<eng::local::LocalStoreReview>(o.dataDir));
    eng::local::LocalLeaderboardOptions l;
    l.dataDir = o.dataDir;
    l.failSetUp = o.leaderboardFail;
    o.services.SetLeaderboard(std::make_shared<eng::local::LocalLeaderboard>(std::move(l)));
}

void UseHostClock(eng::Engine& engine, const Options& o) {
    if (o.analytics) o.analytics->UseClockOf(engine.backend());
}
