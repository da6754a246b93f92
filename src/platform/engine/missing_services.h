// The services that are not there: what a service set answers with for a slot nobody filled.
// Each answers as the platform without that service would: nothing is ever ready, checks
// fail, requests go nowhere.
#pragma once

#include <memory>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/leaderboard.h"
#include "platform/notifications.h"
#include "platform/store_review.h"

namespace eng {

std::shared_ptr<AdSdk> MakeMissingAds();
std::shared_ptr<AnalyticsService> MakeMissingAnalytics();
std::shared_ptr<NotificationService> MakeMissingNotifications();
std::shared_ptr<StoreReviewService> MakeMissingStoreReview();
std::shared_ptr<LeaderboardService> MakeMissingLeaderboard();

}  // namespace eng
