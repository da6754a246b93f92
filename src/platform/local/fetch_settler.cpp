/*
 * Runs the base's frame start, then blocks up to kLongestWait while file fetches run; an expired
 * service is skipped.
 */
#include "platform/local/fetch_settler.h"

#include "platform/local/local_analytics.h"

namespace eng::local {

void FetchSettler::OnFrameBegin(Engine& engine) {
    FrameClient::OnFrameBegin(engine);
    std::shared_ptr<LocalAnalytics> analytics = analytics_.lock();
    if (analytics && analytics->fetchesRunning() > 0 && analytics->fetchesFromFile())
        analytics->WaitFetchesDone(kLongestWait);
}

}  // namespace eng::local
